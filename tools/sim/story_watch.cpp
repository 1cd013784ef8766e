/*
 * Called once per pass, Observe reads the game's global scene, battle, heroine and continue state.
 * It finds each event as an edge, by comparing that state with what it kept from the last story
 * pass, so each event is told once.
 */
#include "story_watch.h"

#include <cstdio>

#include "battle/heroine/heroine.h"
#include "battle/stages/stage_loaders.h"
#include "frame/demo.h"
#include "frame/scene.h"

void StoryWatch::Tell(long pass, const std::string& what) const {
    if (log_) std::fprintf(stderr, "story: pass %ld: %s\n", pass, what.c_str());
}

void StoryWatch::Observe(long pass) {
    const bool inStory = TopScene == SceneBattle && FreeMode == 0 && TutorialPending == 0 && DemoActive == 0;
    if (!inStory) {
        if (inRun_ && TopScene == SceneTitle) runOver_ = true;
        // Forgetting the battle state means a later stage start is told only if a load is seen
        // first.
        lastBattleState_ = -1;
        return;
    }
    if (!inRun_) {
        inRun_ = true;
        // Seeding with the current count means continues taken before the run are not counted.
        lastContinues_ = ContinueCount;
    }
    auto where = [] { return "stage " + std::to_string(StageIndex + 1) + " frame " + std::to_string(StageFrame); };
    if (BattleState == BattlePlay && lastBattleState_ == BattleStageLoad) {
        Tell(pass, "stage " + std::to_string(StageIndex + 1) + " starts");
        lastDead_ = false;
        lastClearShown_ = false;
    }
    if (BattleState == BattlePlay) {
        const bool dead = Heroine.stats.dead != 0;
        // A death leaves her 1 hit point for the slide: she fell to none.
        const int hp = dead ? 0 : Heroine.stats.hitPoints;
        // -1 means nothing is recorded yet, so the first hp seen always becomes the lowest.
        if (lowest_ < 0 || hp < lowest_) lowest_ = hp;
        if (dead && !lastDead_) {
            // Only a pilot watches the blows; without one nothing is known of them.
            const std::string cause = hitBy_();
            Tell(pass, "death at " + where() + (cause.empty() ? "" : ", hit by " + cause));
        }
        lastDead_ = dead;
        const bool shown = StageClearShown != 0;
        if (shown && !lastClearShown_) {
            Tell(pass, "clear at " + where() + ", hit points " + std::to_string(hp) + ", lowest of the run " +
                           std::to_string(lowest_));
        }
        lastClearShown_ = shown;
    }
    // Each change counts as one continue, so a jump from 0 to 2 between passes counts once.
    if (ContinueCount != lastContinues_) {
        lastContinues_ = ContinueCount;
        ++continues_;
        Tell(pass, "continue " + std::to_string(ContinueCount) + " at stage " + std::to_string(StageIndex + 1));
    }
    // The run is won only when the run end is entered with the stage index past the last stage.
    if (BattleState == BattleRunEnd && lastBattleState_ != BattleRunEnd && StageIndex >= StageCount) {
        runWon_ = true;
        Tell(pass, "the ending: the run is won with " + std::to_string(continues_) +
                       (continues_ == 1 ? " continue" : " continues"));
    }
    lastBattleState_ = BattleState;
}
