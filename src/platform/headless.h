// Headless mode: chosen by a harness (tests, vantrel-sim) before StartUpKit,
// never by the game. No window (unless a benchmark asks for one), no sound
// device (unless a test of the mixer asks for one), a virtual clock, scripted
// input, a readable log of loads, draws and sounds, and frame capture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct HeadlessInput {
    bool keys[256] = {};   // held keys by kit key code (KIT_KEY_*)
    uint32_t pad = 0;      // bits of a virtual game controller, merged like a real one
};

struct HeadlessConfig {
    bool draw = true;                 // false: skip rasterising (pixels stay black)
    bool log = true;                  // keep the event log
    // Show every frame in a real window as well (benchmarks): what a window
    // costs, with the input still scripted and the clock still virtual.
    bool window = false;
    // Mix sounds and music on SDL's dummy device (tests of the mixer itself).
    // Otherwise whether a sound plays is the same bookkeeping without any
    // device, and the run is spared the device's drain at its end.
    bool sound = false;
    long maxPasses = -1;              // ProcessMessage reports the end after this many passes; <0 never
    bool seedSet = false;             // start-up seeds the generator with `seed` instead of the clock
    uint32_t seed = 0;
    uint32_t clockStart = 0;          // virtual clock at start-up
    // Called once per pass (from ProcessMessage), 1-based pass number.
    std::function<void(long pass, HeadlessInput& input)> input;
    std::vector<std::pair<long, std::string>> shots;  // pass -> PNG written at that pass's present
    // Called once, when ProcessMessage first reports the end of the run, so a
    // harness sees the state as the last pass left it.
    std::function<void()> atEnd;
};

void EnableHeadless(const HeadlessConfig& config);
// Back to a windowed kit as a program starts one: the harness's settings,
// log and passes forgotten. Call with the kit shut down.
void LeaveHeadless();
bool IsHeadless();
HeadlessConfig& HeadlessSettings();   // may be changed while running (tests)

long HeadlessPass();                  // passes begun so far
const std::vector<std::string>& HeadlessLog();
void ClearHeadlessLog();

void SetVirtualClock(uint32_t ms);
// The renderer that shows the frame in the window as SDL names it ("opengl",
// "software", ...); empty without a window.
std::string WindowRendererName();
void RequestWindowClose();            // as if the player closed the window

uint32_t ReadBackBufferPixel(int x, int y);   // 0xRRGGBB of the back buffer now
bool SaveBackBufferPng(const char* path);
// The shots of the last start-up that could not be written.
const std::vector<std::string>& HeadlessFailedShots();
