// libFuzzer target for the picture loader (BMP and PNG): any bytes load as a
// picture or give -1, the same way with drawing and without, and draw, in
// bounded time and without a fault.
#include <cstdio>
#include <cstdlib>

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
    const auto [drawn, sized] = pictures_driver::LoadAndDraw(data, size, ScratchFolder());
    // The corpus test holds every kept input to this.
    if (!(drawn == sized)) {
        std::fprintf(stderr, "pictures: drawn %d %dx%d, sized %d %dx%d\n", drawn.loaded, drawn.width, drawn.height,
                     sized.loaded, sized.width, sized.height);
        std::abort();
    }
    return 0;
}
