/*
 * Runs one frame of battle: draws the stage background (or the tutorial and its script), then,
 * unless a conversation holds the battle, steps the special, the enemies, the heroine and the
 * fairy, and draws the foreground, the evasion mark and the status display. Each part's name goes
 * to the optional trace hook just before the part runs. Both background and foreground read the
 * stage table at StageSetIndex and draw nothing when it is out of range.
 */
#include "battle/battle_frame.h"

#include "battle/enemies/enemy_pool.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/metamorphosis.h"
#include "battle/stages/backgrounds.h"
#include "battle/stages/stage_table.h"
#include "battle/stages/tutorial.h"
#include "battle/status_display.h"
#include "frame/demo.h"
#include "frame/scene.h"
#include "talk/talk.h"

void (*BattleFrameTrace)(const char* part);

namespace {

void Trace(const char* part) {
    // The hook stays null unless set, so the frame runs the same with or without a listener.
    if (BattleFrameTrace != nullptr) BattleFrameTrace(part);
}

void DrawBackground() {
    // The tutorial takes the stage background's place only outside a demo; on those frames the
    // stage background is not drawn at all.
    if (TutorialPending != 0 && DemoActive == 0) {
        Trace("DrawTutorialBackground");
        DrawTutorialBackground();
        Trace("RunTutorialScript");
        RunTutorialScript();
        return;
    }
    // An index outside the table draws no background rather than reading past StageTable.
    if (StageSetIndex < 0 || StageSetIndex >= StageCount) return;
    Trace("StageBackground");
    StageTable[StageSetIndex].background();
}

void DrawForeground() {
    if (StageSetIndex < 0 || StageSetIndex >= StageCount) return;
    const StageRow& stage = StageTable[StageSetIndex];
    // A stage row with no foreground draws nothing and sends no trace name.
    if (stage.foreground == nullptr) return;
    Trace(stage.foregroundName);
    stage.foreground();
}

}  // namespace

int RunBattleFrame() {
    const HeroineStats& s = Heroine.stats;
    DrawBackground();
    // A conversation holds the battle: only the background and the talk show.
    if (s.dead == 0 && TalkRequest != 0) {
        // While paused the talk is not stepped, yet the frame still returns here, so no battle
        // part moves or draws until the talk ends.
        if (Paused == 0) {
            Trace("RunTalk");
            RunTalk(TalkIndex);
        }
        return 0;
    }
    // The special steps before the enemies, so anything it changes is seen by this frame's enemy
    // update.
    if (Paused == 0 && s.dead == 0 && s.specialActive != 0) {
        Trace("UpdateSpecial");
        UpdateSpecial();
    }
    Trace("UpdateEnemies");
    UpdateEnemies();
    Trace("UpdateHeroine");
    UpdateHeroine(0);
    Trace("UpdateFairy");
    UpdateFairy();
    DrawForeground();
    Trace("DrawEvasionMark");
    DrawEvasionMark();
    Trace("DrawStatusDisplay");
    DrawStatusDisplay();
    return 0;
}
