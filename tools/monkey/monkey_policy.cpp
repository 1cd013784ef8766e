/*
 * Turns game state into random key bits, one scene visit at a time. Choose records each new scene
 * and asks Menu or Battle (and through it Play) for keys. It merges in the single short press that
 * Press queued, held one or two passes and then followed by two to five released ones. Menus steer
 * a cursor toward a target_ picked once per visit, while play holds random directions and shoots.
 * Watchdog reads the sceneKey_ and sceneSince_ that Choose keeps, and fingerprints play state.
 */
#include "monkey_policy.h"

#include "battle/heroine/heroine.h"
#include "battle/status_display.h"
#include "flow/battle_flow.h"
#include "flow/pause_menu.h"
#include "frame/demo.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "menus/options.h"
#include "menus/select.h"
#include "menus/title.h"
#include "talk/talk.h"

namespace {

// Key bits in KeyScript order; the eight buttons share the pad's bits 0x10-0x800.
constexpr uint16_t kLeft = 1 << 0, kRight = 1 << 1, kUp = 1 << 2, kDown = 1 << 3;
constexpr uint16_t kButtons = 0xFF0, kEsc = 1 << 12;
constexpr uint16_t kDirections[] = {kLeft, kRight, kUp, kDown};

// Keeps only the button bits of KeyMasks[role]; any direction or Esc bit in it is dropped.
uint16_t Role(int role) { return static_cast<uint16_t>(KeyMasks[role] & kButtons); }

// A scene that cannot be left shows as the same key for this long.
constexpr long kSceneLimit = 8000;
// In play, the stage, the talk, the boss and the heroine all stand still this long.
constexpr long kPlayLimit = 20000;

// One number per scene: title states give 100 plus the state, battle states give 200 plus ten
// times the state, and on the select screen its SelectState is added. So BattleState 2 with
// SelectState 1 gives 221, and each select step is its own visit.
int SceneKey() {
    if (TopScene == SceneTitle) return 100 + TitleState;
    if (TopScene == SceneBattle) return 200 + 10 * BattleState + (BattleState == BattleSelect ? SelectState : 0);
    return TopScene;
}

bool InPlay() { return TopScene == SceneBattle && (BattleState == BattlePlay || BattleState == BattleStageClear); }

}  // namespace

MonkeyPolicy::MonkeyPolicy(uint32_t seed) : random_(seed ^ 0x5eedu) {}

bool MonkeyPolicy::Chance(int inThousand) { return static_cast<int>(random_() % 1000) < inThousand; }
// Yields 0 to count-1; count must be positive.
int MonkeyPolicy::Pick(int count) { return static_cast<int>(random_() % static_cast<uint32_t>(count)); }

uint16_t MonkeyPolicy::Press(uint16_t keys) {
    // Refused during a press, during its gap, or for no keys. A queued press is held by Choose
    // from this very pass on, for 1 or 2 passes.
    if (pressing_ != 0 || gapLeft_ > 0 || keys == 0) return 0;
    pressing_ = keys;
    pressLeft_ = 1 + Pick(2);
    return 0;
}

uint16_t MonkeyPolicy::Choose(long pass) {
    const int key = SceneKey();
    // A new scene starts a visit: its timer restarts and target_ goes to -1, so the menus pick
    // afresh.
    if (key != sceneKey_) {
        sceneKey_ = key;
        sceneSince_ = pass;
        target_ = -1;
        if (key == 100 + TitleStateOptions) ++optionVisits_;
        if (key == 100 + TitleStateFreeMode) ++freeVisits_;
        if (TopScene == SceneBattle && BattleState == BattleStageLoad) ++stageLoads_;
        if (TopScene == SceneBattle && BattleState == BattleContinue) ++continues_;
    }
    if (InPlay() && StageIndex + 1 > highestStage_) highestStage_ = StageIndex + 1;

    uint16_t held = 0;
    if (TopScene == SceneTitle) held = Menu(pass);
    if (TopScene == SceneBattle && !DemoActive) held = Battle(pass);

    // A press is held a pass or two, then released a few passes, so each one
    // is a fresh press edge.
    if (pressing_ != 0) {
        held |= pressing_;
        // With pressLeft_ 2, this pass and the next hold the keys. The release then sets a gap of
        // 2 to 5 passes in which Press refuses.
        if (--pressLeft_ <= 0) {
            pressing_ = 0;
            gapLeft_ = 2 + Pick(4);
        }
    } else if (gapLeft_ > 0) {
        --gapLeft_;
    }
    return held;
}

uint16_t MonkeyPolicy::Menu(long pass) {
    const long here = pass - sceneSince_;
    const uint16_t decide = Role(0), cancel = Role(1);
    switch (TitleState) {
        case TitleStateMenu: {
            if (TitleMenuFading) return 0;
            if (target_ < 0) {
                const int roll = Pick(10);   // start, free mode or options; never quit
                target_ = roll < 6 ? TitleItemStart : (roll < 8 ? TitleItemFreeMode : TitleItemOptions);
            }
            // Decide only on the target and never on the quit entry; otherwise step the cursor
            // toward it.
            if (TitleMenuCursor == target_ && TitleMenuCursor != TitleItemQuit) return Press(decide);
            return Press(TitleMenuCursor < target_ ? kDown : kUp);
        }
        case TitleStateFreeMode:
            if (here > 900) return Press(cancel);
            // 70% a direction, else 80% decide: overall 24% decide and 6% cancel.
            return Press(Chance(700) ? kDirections[Pick(4)] : (Chance(800) ? decide : cancel));
        case TitleStateOptions:
            if (KeyAssignStep >= 1) return Press(static_cast<uint16_t>(0x10 << Pick(8)));   // one button per role
            if (here > 1200) return Press(cancel);
            return Press(Chance(700) ? kDirections[Pick(4)] : (Chance(750) ? decide : cancel));
        default:
            return 0;
    }
}

uint16_t MonkeyPolicy::Battle(long pass) {
    const uint16_t decide = Role(0);
    switch (BattleState) {
        case BattleSelect:
            if (Chance(15)) return Press(Role(1));
            return Press(Chance(800) ? decide : kDirections[Pick(4)]);
        case BattleContinue:
            // Entry 0 is the aim 85% of the time; the cursor is only ever moved down.
            if (target_ < 0) target_ = Chance(850) ? 0 : 1;
            if (ContinueCursor != target_) return Press(kDown);
            return Press(decide);
        case BattlePlay:
        case BattleStageClear:
            return Play(pass);
        default:
            return 0;
    }
}

uint16_t MonkeyPolicy::Play(long pass) {
    if (Paused) {
        if (target_ < 0) {
            target_ = Chance(900) ? 0 : 1;   // resume or back to the title; never quit
            pauseSince_ = pass;
            ++pauses_;
        }
        if (pass - pauseSince_ < 20) return 0;
        // From entry 2 the cursor always steps up, so it never decides there.
        if (PauseCursor == 2) return Press(kUp);
        if (PauseCursor != target_) return Press(PauseCursor < target_ ? kDown : kUp);
        return Press(target_ == 0 && Chance(300) ? kEsc : Role(0));
    }
    target_ = -1;
    if (TalkRequest) return Press(Role(0));

    // moveLeft_ starts at 0, so the first call rolls. For the next 8 to 47 passes each direction
    // is held on its own 30% chance, so opposite ones may be held together, and shooting is on 90%
    // of the time.
    if (--moveLeft_ <= 0) {
        moveLeft_ = 8 + Pick(40);
        moving_ = 0;
        for (uint16_t d : kDirections)
            if (Chance(300)) moving_ |= d;
        shooting_ = Chance(900);
    }
    // Rare presses of roles 1 to 3; Press drops them while another press or its gap runs.
    if (Chance(5)) Press(Role(1));
    if (Chance(3)) Press(Role(2));
    if (Chance(2)) Press(Role(3));
    if (random_() % 4000 == 0) Press(kEsc);   // rare enough that most runs reach their boss
    return static_cast<uint16_t>(moving_ | (shooting_ ? Role(0) : 0));
}

std::string MonkeyPolicy::Watchdog(long pass) {
    if (InPlay() && !DemoActive) {
        // Any change in stage, frame, talk, boss damage, hit points or pause restarts the timer.
        const uint64_t print = (uint64_t(uint32_t(StageIndex)) << 56) ^ (uint64_t(uint32_t(StageFrame)) << 24) ^
                               (uint64_t(uint32_t(TalkIndex)) << 16) ^ (uint64_t(uint32_t(TalkState)) << 12) ^
                               (uint64_t(uint32_t(BossDamageTotal)) << 32) ^
                               uint64_t(uint32_t(Heroine.stats.hitPoints)) ^ (uint64_t(Paused) << 63);
        if (print != playPrint_) {
            playPrint_ = print;
            playSince_ = pass;
        }
        if (pass - playSince_ > kPlayLimit) {
            return "stage " + std::to_string(StageIndex + 1) + " stood still at frame " + std::to_string(StageFrame) +
                   " since pass " + std::to_string(playSince_);
        }
        return "";
    }
    // Outside play the timer follows the pass, so play counts from zero on its return.
    playSince_ = pass;
    // Only the scene key Choose last recorded is timed. Play never reaches this line, so a long
    // stage is judged by its fingerprint alone.
    if (SceneKey() == sceneKey_ && pass - sceneSince_ > kSceneLimit) {
        const int state = TopScene == SceneTitle ? static_cast<int>(TitleState) : static_cast<int>(BattleState);
        return "scene " + std::to_string(TopScene) + "/" + std::to_string(state) + " was never left since pass " +
               std::to_string(sceneSince_);
    }
    return "";
}

std::string MonkeyPolicy::Summary() const {
    return "highest stage " + std::to_string(highestStage_) + ", " + std::to_string(stageLoads_) + " stage loads, " +
           std::to_string(pauses_) + " pauses, " + std::to_string(continues_) + " continue screens, " +
           std::to_string(optionVisits_) + " options visits, " + std::to_string(freeVisits_) + " free-mode visits";
}
