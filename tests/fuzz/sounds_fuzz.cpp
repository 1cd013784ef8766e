// libFuzzer target for sound and music files: any bytes load or give -1,
// play and stop, in bounded time and without a fault.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/sounds_driver.h"

namespace {
// The files go here; the working directory stays, where libFuzzer finds its corpus.
std::string folder;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char made[] = "/tmp/vantrel-sounds-fuzz-XXXXXX";
    if (!mkdtemp(made)) return 1;
    folder = made;
    std::atexit([] { std::filesystem::remove_all(folder); });
    EnableHeadless(sounds_driver::KitConfig());
    StartUpKit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sounds_driver::LoadAndPlay(data, size, folder);
    return 0;
}
