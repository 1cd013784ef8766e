// The monkey's choices: random keys shaped by the scene the game is in, and a
// watchdog that tells a scene that cannot be left.
#pragma once

#include <cstdint>
#include <random>
#include <string>

class MonkeyPolicy {
public:
    explicit MonkeyPolicy(uint32_t seed);
    // The keys to hold in `pass` (bits in KeyScript order), from the state the
    // previous pass left.
    uint16_t Choose(long pass);
    // "" while the game moves on; else what is stuck.
    std::string Watchdog(long pass);
    std::string Summary() const;

private:
    bool Chance(int inThousand);
    int Pick(int count);
    uint16_t Press(uint16_t keys);   // a short press, released before the next
    uint16_t Menu(long pass);
    uint16_t Battle(long pass);
    uint16_t Play(long pass);

    std::mt19937 random_;
    uint16_t pressing_ = 0;
    int pressLeft_ = 0;
    int gapLeft_ = 0;
    // Per scene visit
    int sceneKey_ = -1;
    long sceneSince_ = 0;
    long pauseSince_ = 0;
    int target_ = 0;   // the menu entry this visit aims for
    // Play
    uint16_t moving_ = 0;
    int moveLeft_ = 0;
    bool shooting_ = true;
    // Watchdog
    long playSince_ = 0;
    uint64_t playPrint_ = 0;
    // Summary
    int highestStage_ = 0, stageLoads_ = 0, pauses_ = 0, continues_ = 0, optionVisits_ = 0, freeVisits_ = 0;
};
