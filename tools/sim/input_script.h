// The held-keys script of vantrel-sim --input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/printable.h"
#include "platform/headless.h"

class InputScript {
public:
    // Reads lines "PASSES KEY..." (PASSES "N" or "A-B", 1-based, inclusive;
    // keys left right up down z x c a s d q w esc space; '#' starts a comment).
    // On failure `error` names the line and what is wrong with it.
    bool Load(const std::string& path, std::string& error);

    // The keys held in `pass`. Passes must be asked for in increasing order.
    void Fill(long pass, HeadlessInput& input);

    // The last pass that holds a key; 0 for a script without keys.
    long LastKeyPass() const { return lastKeyPass_; }

private:
    struct Change {
        long pass;
        int key;
        int delta;   // +1 the span starts, -1 the pass after it ends
    };
    std::vector<Change> changes_;   // sorted by pass
    size_t nextChange_ = 0;
    int held_[256] = {};
    long lastKeyPass_ = 0;
};
