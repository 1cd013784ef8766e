// libFuzzer target for the picture loader (BMP and PNG): any bytes load as a
// picture or give -1, and draw, in bounded time and without a fault.
#include "fuzz/pictures_driver.h"
#include "fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ScratchFolder();
    EnableHeadless(pictures_driver::KitConfig());
    StartUpKit();
    SelectDrawTarget(-2);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pictures_driver::LoadAndDraw(data, size, ScratchFolder());
    return 0;
}
