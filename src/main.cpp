// The program entry: the game starts in WinMain, as it always has.
#include "frame/main_loop.h"

int main() { return WinMain(nullptr, nullptr, nullptr, 0); }
