// A piloted run that stands still: nothing moves on (scene, state, stage
// frame, conversation line, boss damage, score) for minutes of game time. A
// long boss fight holds its stage frame, but the boss's hit points or the
// score move. The title and its attract demos count as standing still.
#pragma once

#include <string>

class StallWatch {
public:
    // Three minutes of game time, at 17 ms a pass.
    static constexpr long kStillPasses = 3 * 60 * 1000 / 17;

    // Called at the start of every pass it watches; true once nothing has
    // moved on for kStillPasses.
    bool Observe(long pass);
    // The line that stops the run: how long, since when and where it stands.
    std::string Report() const { return report_; }

private:
    struct Print {
        int scene = 0, titleState = 0, battleState = 0, selectState = 0, prologueStep = 0, stage = 0, frame = 0,
            talk = 0, talkState = 0, line = 0, bossDamage = 0, score = 0;
        bool operator==(const Print&) const = default;
    };
    static Print Now();

    bool watching_ = false;
    Print last_{};
    long since_ = 0;
    std::string report_;
};
