/*
 * Puts every system play carries between battles back to its start, first the pause, the stage
 * frame and the pending flag, then each system's own reset in a fixed order.
 */
#include "flow/play_reset.h"

#include "battle/animation.h"
#include "battle/enemies/bosses.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/enemies/enemy_waves.h"
#include "battle/enemy_bullets.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/locks.h"
#include "battle/heroine/metamorphosis.h"
#include "battle/heroine/shots.h"
#include "battle/pickups.h"
#include "battle/shells.h"
#include "battle/stages/backgrounds.h"
#include "battle/status_display.h"
#include "battle/voices.h"
#include "frame/demo.h"
#include "frame/input.h"
#include "frame/scene.h"

void ResetPlayToStart() {
    Paused = 0;
    StageFrame = 0;
    // Clearing the flag marks the reset as done, so the flow does not run it a second time for the
    // same demo.
    DemoPlayResetPending = 0;
    ResetInputToStart();
    ResetHeroineToStart();
    ResetLocksToStart();
    ResetPowersToStart();
    ResetShellsToStart();
    ResetShotsToStart();
    ResetFairyToStart();
    ResetEnemyPoolToStart();
    ResetWavesToStart();
    ResetBulletPatternsToStart();
    ResetBossesToStart();
    ResetPickupsToStart();
    ResetBackgroundsToStart();
    ResetStatusToStart();
    ResetVoicesToStart();
    ResetAnimationToStart();
}
