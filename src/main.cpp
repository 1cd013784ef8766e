// The program entry: the game starts in WinMain, as it always has.
#include "frame/main_loop.h"

// 1 when the game could not start (it has said why on stderr).
int main() { return WinMain(nullptr, nullptr, nullptr, 0) == 0 ? 0 : 1; }
