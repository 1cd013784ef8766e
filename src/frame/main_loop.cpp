#include "frame/main_loop.h"

#include "platform/kit.h"

// Provisional: a black window captioned as the game that runs frames until closed.
int WinMain(void*, void*, char*, int) {
    ChangeWindowMode(1);
    SetWindowCaption("Vantrel ver.3.00");
    if (StartUpKit() == -1) return -1;
    SelectDrawTarget(-2);
    RunMainLoop();
    ShutDownKit();
    return 0;
}

int RunMainLoop() {
    int result;
    while ((result = ProcessMessage()) == 0) {
        const unsigned start = static_cast<unsigned>(GetCurrentTimeMs(0));
        ClearDrawTarget();
        PresentFrame();
        while (static_cast<int>(static_cast<unsigned>(GetCurrentTimeMs(0)) - start) < 17) {
        }
    }
    return result;
}
