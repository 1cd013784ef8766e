// libFuzzer target for the recorded-play decoder: every input is checked with
// the independent reading of the format; a difference stops the run.
#include <cstdio>
#include <cstdlib>

#include "fuzz/demo_record_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string wrong = demo_record_oracle::CheckInMemory(data, size);
    if (!wrong.empty()) {
        std::fprintf(stderr, "record check failed: %s\n", wrong.c_str());
        std::abort();
    }
    return 0;
}
