// libFuzzer target for sound and music files: any bytes load or give -1,
// play and stop, in bounded time and without a fault. Mixed on SDL's dummy
// device, so every file that passes the kit's checks reaches the sound
// library, as a sound and as music.
#include "fuzz/scratch_folder.h"
#include "fuzz/sounds_driver.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ScratchFolder();
    EnableHeadless(sounds_driver::KitConfig(true));
    StartUpKit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sounds_driver::LoadAndPlay(data, size, ScratchFolder());
    return 0;
}
