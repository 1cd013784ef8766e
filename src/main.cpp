// The program entry: everything starts in WinMain, which the tools and tests
// also call, so this only checks the folder and turns WinMain's answer into
// the process's exit status.
#include <cstdio>

#include "flow/data_set.h"
#include "flow/main_loop.h"
#include "platform/kit.h"

// 1 when the game could not start (it has said why on stderr).
int main() {
    if (!DataSetHere("vantrel")) return 1;
    const int result = WinMain(nullptr, nullptr, nullptr, 0);
    if (const char* signal = EndingSignalName()) std::fprintf(stderr, "vantrel: ended by %s\n", signal);
    return result == 0 ? 0 : 1;
}
