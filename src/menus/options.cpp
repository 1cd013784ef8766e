#include "menus/options.h"

#include "frame/scene.h"
#include "menus/title.h"
#include "platform/kit.h"

int OptionsLoaded;

// Stand-in until the options are built: leaves the way its cancel does,
// straight back to the title menu, at full brightness as the scene draws.
void RunOptions() {
    SetDrawTint(255, 255, 255);
    TitleState = TitleStateMenu;
}
