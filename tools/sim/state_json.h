// The end-of-run state that vantrel-sim --state writes.
#pragma once

#include <cstdint>
#include <string>

#include "story_watch.h"

struct SimState {
    long passes = 0;
    long topScene = 0;
    long battleState = 0;
    long titleState = 0;
    long stageIndex = 0;
    long stageFrame = 0;
    long talkIndex = 0;
    long heroineX = 0;
    long heroineY = 0;
    long heroineHitPoints = 0;
    long heroineScore = 0;
    long enemies = 0;        // active records of the enemy pool
    long enemyBullets = 0;   // active records of the enemy bullet pool
    long shots = 0;          // active records of the heroine's shot pool
    uint64_t randomWords = 0;
    long spGauge = 0;
    long skillActive = 0;
    long selectedSkillSlot = 0;
    long fairyX = 0;
    long fairyY = 0;
    long demoActive = 0;
    long demoId = 0;
    long demoPosition = 0;
    long demoLength = 0;
    long continueCount = 0;
    long runWon = 0;            // the story run reached its ending
    long lowestHitPoints = -1;  // hers in play since the run began (0 once she died); -1 before any play
};

// The game's state now, after `passes` main-loop passes, with the story
// run's own figures as `story` saw them.
SimState ReadState(long passes, const StoryWatch& story);
// Writes it as JSON: why the file could not be written, or "" when it was.
std::string WriteStateJson(const std::string& path, const SimState& s);
