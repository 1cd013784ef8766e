// Runs a piece of work that may hang (a decoder looping for ever) so that it
// fails the test run instead of holding up the suite.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

template <typename F>
auto WithinSeconds(int seconds, const std::string& what, F work) {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        std::fprintf(stderr, "%s: still loading after %d s\n", what.c_str(), seconds);
        std::_Exit(1);
    }
    return done.get();
}
