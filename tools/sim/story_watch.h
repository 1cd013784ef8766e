// What vantrel-sim sees of a story run: stage starts, deaths, continues and
// clears (told on stderr with --story-log), whether the run reached its
// ending, her lowest hit points, and when the run is over.
#pragma once

#include <functional>
#include <string>

class StoryWatch {
public:
    // `hitBy` names what dealt her the last blow, for the death's line; ""
    // when that is not known.
    StoryWatch(bool log, std::function<std::string()> hitBy) : log_(log), hitBy_(std::move(hitBy)) {}

    // Called at the start of every pass with the state the last pass left.
    void Observe(long pass);

    bool RunWon() const { return runWon_; }
    // Continues taken in the run (the title forgets the game's own count).
    int Continues() const { return continues_; }
    // Her lowest hit points in play since the run began, 0 once she died; -1
    // before any play.
    int LowestHitPoints() const { return lowest_; }
    bool RunBegan() const { return inRun_; }
    // The story run began and has since gone back to the title.
    bool RunOver() const { return runOver_; }

private:
    void Tell(long pass, const std::string& what) const;

    bool log_;
    std::function<std::string()> hitBy_;
    bool inRun_ = false;
    bool runWon_ = false;
    bool runOver_ = false;
    int lowest_ = -1;
    int lastBattleState_ = -1;
    int lastContinues_ = 0;
    int continues_ = 0;
    bool lastDead_ = false;
    bool lastClearShown_ = false;
};
