// Shared state of the platform layer's files. Nothing outside src/platform
// includes this.
#pragma once

#include <SDL.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/headless.h"

namespace kit {

struct State {
    // start-up
    bool windowed = true;
    bool windowModeSwitched = false;   // by the player's key, not yet taken by the game
    std::string caption = "Vantrel";
    bool started = false;
    bool shutDown = false;
    bool closed = false;          // the window was closed
    uint32_t startSeed = 0;       // what the game seeds its generator with, fixed at start-up

    // headless
    bool headless = false;
    HeadlessConfig config;
    long pass = 0;
    bool endReported = false;
    uint32_t virtualClock = 0;
    uint32_t frameClock = 0;      // in a window: 17 ms per present plus the waits asked for
    std::vector<std::string> log;

    // input, sampled once per ProcessMessage
    bool keys[256] = {};
    bool modeKeysDown = false;    // the full-screen key (or Alt+Enter) as last sampled, headless
    uint32_t controllerPad = 0;   // bits from the first game controller
    bool controllerButton = false;
    bool mouseButton = false;

    int nextHandle = 1;           // only grows: handles are never reused
    std::unordered_set<std::string> namedFiles;   // game paths said unusable since start-up
};

// Read several times in every pass: a plain global, reached without a call.
extern State globalState;
inline State& S() { return globalState; }

int NewHandle();

// The real clock under the kit's (a window's) and its sleep; tests put a fake in its place.
struct ClockSource {
    uint64_t (*micros)();
    void (*sleep)(uint64_t micros);
};
extern ClockSource clockSource;

uint32_t Now();                   // the kit clock (virtual when headless)
void AdvanceVirtualClock(uint32_t ms);
// The clock clips are timed on: 17 ms per presented frame and the waits asked
// for, in a window as headless (where it is the virtual clock), so whether a
// clip still sounds depends on passes only, never on how long they took.
uint32_t FrameClock();
void AdvanceFrameClock(uint32_t ms);
void Log(const std::string& line);
// A line of the headless log, formatted only when the log is kept.
void Logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline bool Logging() { return S().headless && S().config.log; }

// A file the game cannot use, named on stderr with the reason, once a run
// (from StartUpKit on) for each path as the game wrote it.
void NameUnusableFile(const char* gamePath, const std::string& why);
// The reason a check refuses a file, put where `why` points (when it does);
// false, so that a check reads `return Unusable(why, "over 16 MB")`.
bool Unusable(std::string* why, std::string reason);
// Whether `path` (ResolvePath's answer) is a regular file, its `info` filled
// in; otherwise false with the reason ("missing", "a folder", ...).
bool RegularFileAt(const std::string& path, struct stat& info, std::string* why);

// The game's path ("img\\a.bmp") as a file on disk: backslashes become '/',
// and a missing component is matched case-insensitively. Empty when absent.
std::string ResolvePath(const char* gamePath);

// graphics.cpp
bool StartGraphics();             // window (or none when headless) and the 640x480 frame
void StopGraphics();
void ShowFrame();                 // the back buffer to the window / shot files
bool WindowMinimised();
// Window <-> full screen (desktop resolution), at once; the game learns of it
// through TakeWindowModeSwitch.
void SwitchWindowMode();
void HandleWindowEvent(const SDL_Event& event);

// sound.cpp
bool StartSound();
void StopSound();

// input.cpp
void StartInput();
void StopInput();
void HandleInputEvent(const SDL_Event& event);
void SampleInput();               // once per pass, after events were pumped

}  // namespace kit
