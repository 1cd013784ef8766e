// libFuzzer target for the picture loader (BMP and PNG): any bytes load as a
// picture or give -1, and draw, in bounded time and without a fault.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/pictures_driver.h"

namespace {
// The files go here; the working directory stays, where libFuzzer finds its corpus.
std::string folder;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char made[] = "/tmp/vantrel-pictures-fuzz-XXXXXX";
    if (!mkdtemp(made)) return 1;
    folder = made;
    std::atexit([] { std::filesystem::remove_all(folder); });
    EnableHeadless(pictures_driver::KitConfig());
    StartUpKit();
    SelectDrawTarget(-2);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pictures_driver::LoadAndDraw(data, size, folder);
    return 0;
}
