// What vantrel-sim sees of the recorded plays: when a demo starts, the
// digest of every pass it runs (--trace), and where a recording must stop.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class DemoWatch {
public:
    ~DemoWatch();
    // Digest lines go to `path`; false when it cannot be created.
    bool OpenTrace(const std::string& path);
    // Ends the trace: why not every line reached the file, or "".
    std::string CloseTrace();

    // Called at the start of every pass with the state the last pass left.
    void Observe(long pass);

    // The pass within the running demo, 1 being the pass it started in
    // (known from the next pass on); 0 while no demo runs.
    long DemoPass(long pass) const { return demoStart_ > 0 ? pass - demoStart_ + 1 : 0; }

    // A recording that would lose its play in the next pass (a full log, or
    // the death's return to the title) makes this pass the last one.
    static bool RecordingEndsWithThisPass();

private:
    void WriteDigest();

    std::FILE* trace_ = nullptr;
    int traceError_ = 0;   // errno of the first digest line that could not be written
    long demoStart_ = 0;
    int demoCount_ = 0;
    uint64_t wordsAtStart_ = 0;
    uint64_t wordsBefore_ = 0;   // as the pass before this one began
};
