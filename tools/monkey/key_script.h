// What the monkey pressed, written as it goes as a vantrel-sim input script
// ("A-B key..." lines), so a run that crashes still leaves its replay behind.
#pragma once

#include <cstdint>
#include <string>

// Writes the run still open, from a dying process (signal-safe).
void WritePendingRun();

class KeyScript {
public:
    static constexpr int kKeyCount = 14;   // left right up down z x c a s d q w esc space
    static int Code(int key);              // the kit key code of key bit `key`
    static const char* Name(int key);

    // How the run replays, from the folder the monkey was started in.
    struct Replay {
        std::string sim;   // the vantrel-sim to run
        std::string dir;   // --dir as given
        uint32_t seed = 0;
        bool draw = true;
    };
    // Starts the script (and keeps DIR's "init.dat" beside it, as the replay
    // needs it). Its head is the command line that replays the run; the
    // passes to replay are filled in when the run ends (or dies).
    bool Open(const std::string& path, const Replay& replay);
    // The replay's command line, for a run of `passes`.
    std::string ReplayLine(long passes) const { return replay_ + std::to_string(passes); }
    void Hold(long pass, uint16_t keys);   // the keys held in `pass`; passes in order
    // Ends the script, with the run's `passes` in its head: why not all of it
    // reached the file, or "".
    std::string Close(long passes);

private:
    void FormatRun(long last);   // the pending run into pending_
    void WritePending();   // the pending run; signal-safe
    void WriteText(const char* text, size_t length);
    void WritePasses(long passes);   // into the head's replay line; signal-safe

    int file_ = -1;
    int error_ = 0;   // errno of the first write that failed
    uint16_t keys_ = 0;
    long runStart_ = 0;
    long lastPass_ = 0;
    char pending_[160] = {};
    size_t pendingLength_ = 0;
    long passesAt_ = -1;   // where the head's --frames number goes, -1 for nowhere
    std::string replay_;   // the replay's command line up to its --frames number

    friend void WritePendingRun();
};
