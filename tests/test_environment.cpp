// Every test runs headless: no window system, no sound device.
#include <cstdlib>

namespace {
const int kHeadlessDrivers = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return 0;
}();
}  // namespace
