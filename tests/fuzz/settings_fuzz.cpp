// libFuzzer target for the "init.dat" decoder: every input is checked with
// the independent reading of the format; a difference stops the run.
#include <cstdio>
#include <cstdlib>

#include "fuzz/settings_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string wrong = settings_oracle::CheckInMemory(data, size);
    if (!wrong.empty()) {
        std::fprintf(stderr, "init.dat check failed: %s\n", wrong.c_str());
        std::abort();
    }
    return 0;
}
