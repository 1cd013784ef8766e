/*
 * Stops the music, frees pictures and sounds, saves the settings and points TopScene at a new run;
 * a running demo gets its next record prepared and is cleared.
 */
#include "frame/title_return.h"

#include "frame/demo.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "platform/kit.h"

void ReturnToTitle() {
    StopMusicPlayback();
    DeleteAllImages(0);
    DeleteAllSounds(0);
    RestorePlayerSettings();   // the player's own are what is saved
    SaveSettings();
    TopScene = SceneNewRun;
    if (DemoActive != 0) {
        PrepareDemo();
        DemoActive = 0;
    }
}
