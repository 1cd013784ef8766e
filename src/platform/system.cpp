// Start-up and shutdown, the message pump, the clock, paths, and the headless
// harness that tests and vantrel-sim drive the kit with.
#include <dirent.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <thread>
#include <utility>

#include "platform/internal.h"
#include "platform/kit.h"

const char* MessagePrefix = "vantrel";

namespace kit {

State globalState;

int NewHandle() { return S().nextHandle++; }

namespace {

// Not SDL_GetTicks: the game reads the clock after ShutDownKit has quit SDL.
uint64_t SteadyMicros() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

void SleepMicros(uint64_t micros) { std::this_thread::sleep_for(std::chrono::microseconds(micros)); }

// A sleep ends a little late; this much of the frame's wait is left to the
// caller's polling so that the next pass still starts on its millisecond.
constexpr uint64_t kWakeEarlyMicros = 500;

}  // namespace

ClockSource clockSource{SteadyMicros, SleepMicros};

uint32_t Now() {
    if (S().headless) return S().virtualClock;
    return static_cast<uint32_t>(clockSource.micros() / 1000);
}

void AdvanceVirtualClock(uint32_t ms) { S().virtualClock += ms; }

uint32_t FrameClock() { return S().headless ? S().virtualClock : S().frameClock; }

void AdvanceFrameClock(uint32_t ms) {
    if (S().headless) {
        AdvanceVirtualClock(ms);
    } else {
        S().frameClock += ms;
    }
}

void Log(const std::string& line) {
    if (Logging()) S().log.push_back(line);
}

void Logf(const char* format, ...) {
    if (!Logging()) return;
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    Log(line);
}

void NameUnusableFile(const char* gamePath, const std::string& why) {
    if (gamePath && S().namedFiles.insert(gamePath).second)
        std::fprintf(stderr, "%s: cannot use %s: %s\n", MessagePrefix, gamePath, why.c_str());
}

bool Unusable(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

bool RegularFileAt(const std::string& path, struct stat& info, std::string* why) {
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return Unusable(why, "missing");
    if (!S_ISREG(info.st_mode)) return Unusable(why, S_ISDIR(info.st_mode) ? "a folder" : "not a regular file");
    return true;
}

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` ignoring ASCII case; the first in
// byte order when several do, so the choice never depends on the directory's order.
std::string FindIgnoringCase(const std::string& dir, const std::string& name) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string best;
    while (const dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) != 0) continue;
        if (best.empty() || std::string(e->d_name) < best) best = e->d_name;
    }
    ::closedir(d);
    return best;
}

}  // namespace

std::string ResolvePath(const char* gamePath) {
    if (!gamePath || !*gamePath) return {};
    std::string path(gamePath);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (Exists(path)) return path;

    // Files made on a case-blind system name "IMG\\Title.BMP" for "img/title.bmp".
    const bool absolute = path[0] == '/';
    std::string resolved = absolute ? "/" : "";
    size_t start = absolute ? 1 : 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        const bool atRoot = resolved.empty() || resolved == "/";
        const std::string joined = atRoot ? resolved + part : resolved + "/" + part;
        if (part == ".." || Exists(joined)) {
            resolved = joined;
            continue;
        }
        const std::string dir = resolved.empty() ? "." : resolved;
        const std::string match = FindIgnoringCase(dir, part);
        if (match.empty()) return {};
        resolved = atRoot ? resolved + match : resolved + "/" + match;
    }
    return Exists(resolved) ? resolved : std::string();
}

namespace {

// The signals that end the game as a close of its window does. Caught only
// while the kit runs; the handler puts the default back, so a second one of
// them still ends a game that no longer pumps its loop.
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previousActions[std::size(kEndingSignals)];
volatile sig_atomic_t endingSignal = 0;

void NoteEndingSignal(int signal) { endingSignal = signal; }

void CatchEndingSignals() {
    endingSignal = 0;
    struct sigaction action {};
    action.sa_handler = NoteEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) ::sigaction(kEndingSignals[i], &action, &previousActions[i]);
}

void ReleaseEndingSignals() {
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) ::sigaction(kEndingSignals[i], &previousActions[i], nullptr);
}

// A caught signal closes the window: from here on the run ends as a close ends it.
bool Closed() {
    if (endingSignal != 0) S().closed = true;
    return S().closed;
}

void PumpEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) S().closed = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) S().closed = true;
    HandleWindowEvent(event);
    HandleInputEvent(event);
}

void PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) PumpEvent(event);
}

}  // namespace

}  // namespace kit

using kit::S;

int GameFileExists(const char* file) {
    const std::string path = kit::ResolvePath(file);
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? 1 : 0;
}

int SetLogFileOutput(int) { return 0; }
int SetArchiveLookup(int) { return 0; }

int ChangeWindowMode(int windowed) {
    S().windowed = windowed != 0;
    return 0;
}

int TakeWindowModeSwitch() {
    kit::State& s = S();
    if (!s.windowModeSwitched) return -1;
    s.windowModeSwitched = false;
    return s.windowed ? 1 : 0;
}

int SetWindowCaption(const char* caption) {
    S().caption = caption ? caption : "";
    return 0;
}

int StartUpKit() {
    kit::State& s = S();
    if (s.started) return 0;
    if (s.headless) {
        // A headless run never touches a real device, whatever the environment says.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    // SDL's own handlers would close the window for two of the signals and
    // not say which; ours close it for all three, headless too.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) return -1;
    s.closed = false;
    s.shutDown = false;
    s.windowModeSwitched = false;
    s.namedFiles.clear();   // a new run names its files again
    if (!kit::StartGraphics()) {
        SDL_Quit();
        return -1;
    }
    kit::StartSound();   // a run without sound is still a run
    kit::StartInput();
    kit::CatchEndingSignals();
    s.started = true;
    s.startSeed = s.headless && s.config.seedSet ? s.config.seed : kit::Now();
    return 0;
}

uint32_t StartSeed() { return S().startSeed; }

const char* EndingSignalName() {
    switch (kit::endingSignal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        default: return nullptr;
    }
}

int ShutDownKit() {
    kit::State& s = S();
    if (!s.started) return 0;
    kit::ReleaseEndingSignals();
    kit::StopInput();
    kit::StopSound();
    kit::StopGraphics();
    SDL_Quit();
    s.started = false;
    s.shutDown = true;
    return 0;
}

namespace {

int ReportEnd(kit::State& s) {
    if (s.headless && !s.endReported && s.config.atEnd) {
        s.endReported = true;
        s.config.atEnd();
    }
    return -1;
}

}  // namespace

int ProcessMessage() {
    kit::State& s = S();
    if (!s.started || kit::Closed()) return ReportEnd(s);
    if (s.headless) {
        if (s.config.window) {
            kit::PumpEvents();
            if (kit::Closed()) return ReportEnd(s);
        }
        if (s.config.maxPasses >= 0 && s.pass >= s.config.maxPasses) return ReportEnd(s);
        ++s.pass;
        HeadlessInput input;
        if (s.config.input) s.config.input(s.pass, input);
        std::copy(std::begin(input.keys), std::end(input.keys), std::begin(s.keys));
        s.controllerPad = input.pad;
        kit::SampleInput();
        return 0;
    }
    kit::PumpEvents();
    // A minimised window holds the game still until it is restored or closed.
    while (!kit::Closed() && kit::WindowMinimised()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100)) kit::PumpEvent(event);
    }
    if (kit::Closed()) return -1;
    kit::SampleInput();
    return 0;
}

int WindowClosed() { return kit::Closed() ? 1 : 0; }

int GetCurrentTimeMs(int) { return static_cast<int>(kit::Now()); }

int SleepUntilShortlyBefore(int deadline) {
    // Headless time moves only with the passes: there is nothing to wait for.
    if (S().headless) return 0;
    const uint64_t now = kit::clockSource.micros();
    const int32_t left = static_cast<int32_t>(static_cast<uint32_t>(deadline) - static_cast<uint32_t>(now / 1000));
    if (left <= 0) return 0;
    const uint64_t due = (now / 1000 + static_cast<uint64_t>(left)) * 1000;   // when the clock shows `deadline`
    if (due - now > kit::kWakeEarlyMicros) kit::clockSource.sleep(due - now - kit::kWakeEarlyMicros);
    return 0;
}

int WaitMilliseconds(int ms) {
    kit::State& s = S();
    if (kit::Closed()) return -1;
    if (ms <= 0) return 0;
    if (s.headless) {
        kit::AdvanceVirtualClock(static_cast<uint32_t>(ms));
        return 0;
    }
    const uint32_t start = kit::Now();
    for (;;) {
        if (s.started) {
            kit::PumpEvents();
            if (kit::Closed()) return -1;
        }
        const uint32_t elapsed = kit::Now() - start;
        if (elapsed >= static_cast<uint32_t>(ms)) {
            kit::AdvanceFrameClock(static_cast<uint32_t>(ms));
            return 0;
        }
        const uint32_t left = static_cast<uint32_t>(ms) - elapsed;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint32_t>(left, 5)));
    }
}

// --- headless harness ------------------------------------------------------------

void EnableHeadless(const HeadlessConfig& config) {
    kit::State& s = S();
    s.headless = true;
    s.config = config;
    s.virtualClock = config.clockStart;
    s.pass = 0;
    s.endReported = false;
}

void LeaveHeadless() {
    kit::State& s = S();
    s.headless = false;
    s.closed = false;   // a close the harness asked for ends that run only
    s.config = HeadlessConfig{};
    s.virtualClock = 0;
    s.pass = 0;
    s.log.clear();
}

bool IsHeadless() { return S().headless; }
HeadlessConfig& HeadlessSettings() { return S().config; }
long HeadlessPass() { return S().pass; }
const std::vector<std::string>& HeadlessLog() { return S().log; }
void ClearHeadlessLog() { S().log.clear(); }
void SetVirtualClock(uint32_t ms) { S().virtualClock = ms; }
void RequestWindowClose() { S().closed = true; }
