// Runs a piece of work that may hang (a decoder looping for ever) so that it
// fails the test run instead of holding up the suite. The work runs on the
// calling thread, where the kit and SDL expect to be called; a second thread
// only watches the time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

template <typename F>
auto WithinSeconds(int seconds, const std::string& what, F work) {
    struct Watchdog {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::thread thread;
        Watchdog(int seconds, const std::string& what)
            : thread([this, seconds, what] {
                  std::unique_lock lock(mutex);
                  if (!finished.wait_for(lock, std::chrono::seconds(seconds), [this] { return done; })) {
                      // On both: a test may be holding the standard error.
                      for (std::FILE* out : {stdout, stderr}) {
                          std::fprintf(out, "%s: still loading after %d s\n", what.c_str(), seconds);
                          std::fflush(out);
                      }
                      std::_Exit(1);
                  }
              }) {}
        ~Watchdog() {
            {
                std::lock_guard lock(mutex);
                done = true;
            }
            finished.notify_one();
            thread.join();
        }
    } watchdog(seconds, what);
    return work();
}
