// The program entry: everything starts in WinMain, which the tools and tests
// also call, so this only turns its answer into the process's exit status.
#include "flow/main_loop.h"

// 1 when the game could not start (it has said why on stderr).
int main() { return WinMain(nullptr, nullptr, nullptr, 0) == 0 ? 0 : 1; }
