#include "battle/stages/tutorial.h"

#include "frame/main_loop.h"
#include "frame/scene.h"
#include "frame/settings.h"

// Stand-ins until the tutorial is built: it loads and draws nothing and ends
// in its first frame as if skipped, so a first start is never stuck in an
// empty stage.
void LoadTutorialResources() {}
void DrawTutorialBackground() {}

void RunTutorialScript() {
    TutorialPending = 0;
    if (FreeMode != 0) {
        ReturnToTitle();
    } else {
        BattleState = BattleSelectStart;
    }
    SaveSettings();
}
