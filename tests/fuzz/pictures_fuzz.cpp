// libFuzzer target for the picture loader (BMP and PNG): any bytes load as a
// picture or give -1, and draw, in bounded time and without a fault.
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "fuzz/pictures_driver.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/vantrel-pictures-fuzz-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) return 1;
    EnableHeadless(pictures_driver::KitConfig());
    StartUpKit();
    SelectDrawTarget(-2);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pictures_driver::LoadAndDraw(data, size);
    return 0;
}
