// STUB: replaced by the headless runner.
#include "frame/main_loop.h"
#include "platform/headless.h"
int main() { HeadlessConfig c; c.maxPasses = 10; EnableHeadless(c); return WinMain(nullptr, nullptr, nullptr, 0) == 0 ? 0 : 1; }
