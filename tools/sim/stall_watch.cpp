/*
 * Decides whether a piloted story run has stopped moving. On each pass it takes a print of the
 * scene, states and progress counters, restarts its count on any change, and after kStillPasses
 * unchanged passes it builds a report that says where the game stands.
 */
#include "stall_watch.h"

#include "battle/heroine/heroine.h"
#include "battle/status_display.h"
#include "frame/demo.h"
#include "frame/scene.h"
#include "menus/select.h"
#include "talk/talk.h"

namespace {

// The number, with its name when it lies inside the table: Named(kScenes, 3) gives '3 (battle)',
// while 7 or -1 gives just the number.
template <size_t N>
std::string Named(const char* const (&names)[N], int value) {
    const std::string number = std::to_string(value);
    return value >= 0 && static_cast<size_t>(value) < N ? number + " (" + names[value] + ")" : number;
}

constexpr const char* kScenes[] = {"new run", "quit", "title", "battle"};
constexpr const char* kTitleStates[] = {"logo", "menu", "start", "free mode", "options", "fade-in", "load", "quit"};
constexpr const char* kBattleStates[] = {"select start", "select", "stage load", "play",
                                         "stage clear", "continue", "run end"};
constexpr const char* kSelectSteps[] = {"fade-in", "heroine", "fairy", "skills",
                                        "item", "fade-out", "prologue", "stage fade-in"};

// Where the game stands now, in words.
std::string Where() {
    std::string where = std::string(DemoActive != 0 ? "an attract demo, " : "") + "scene " + Named(kScenes, TopScene);
    if (TopScene == SceneTitle) return where + ", title state " + Named(kTitleStates, TitleState);
    if (TopScene != SceneBattle) return where;
    where += ", battle state " + Named(kBattleStates, BattleState);
    if (BattleState == BattleSelect) where += ", select step " + Named(kSelectSteps, SelectState);
    // The stage index is shown 1-based.
    return where + ", stage " + std::to_string(StageIndex + 1) + ", frame " + std::to_string(StageFrame) +
           ", conversation " + std::to_string(TalkIndex) + " line " + std::to_string(TalkLineIndex) +
           ", boss damage " + std::to_string(BossDamageTotal) + ", score " + std::to_string(Heroine.stats.score);
}

}  // namespace

StallWatch::Print StallWatch::Now() {
    // Outside a battle (the title, and the scene between) and in the attract
    // demos the title shows when nobody starts, nothing is on the way: the
    // pilot starts a run from the menu or is held there.
    if (TopScene != SceneBattle || DemoActive != 0) return Print{.scene = -1};
    return {TopScene,   TitleState,   BattleState,   SelectState,     PrologueStep,
            StageIndex, StageFrame,   TalkIndex,     TalkState,       TalkLineIndex,
            BossDamageTotal, Heroine.stats.score};
}

bool StallWatch::Observe(long pass) {
    const Print now = Now();
    // The first pass watched, or any change in the print, restarts the count from this pass.
    if (!watching_ || !(now == last_)) {
        watching_ = true;
        last_ = now;
        since_ = pass;
        return false;
    }
    // kStillPasses is 180000 / 17 = 10588 passes; the report is built only when this returns true.
    if (pass - since_ < kStillPasses) return false;
    report_ = "the game stood still from pass " + std::to_string(since_) + " to " + std::to_string(pass) +
              " (three minutes of game time): " + Where();
    return true;
}
