// STUB: replaced by the real start-up, clock, events and headless harness.
#include "platform/internal.h"
#include "platform/kit.h"

namespace kit {
State& S() { static State s; return s; }
int NewHandle() { return S().nextHandle++; }
uint32_t Now() { return S().virtualClock; }
void AdvanceVirtualClock(uint32_t ms) { S().virtualClock += ms; }
void Log(const std::string& line) { if (Logging()) S().log.push_back(line); }
std::string ResolvePath(const char* p) { return p ? p : ""; }
}  // namespace kit

using kit::S;
int SetLogFileOutput(int) { return 0; }
int SetArchiveLookup(int) { return 0; }
int ChangeWindowMode(int w) { S().windowed = w != 0; return 0; }
int SetWindowCaption(const char* c) { S().caption = c ? c : ""; return 0; }
int StartUpKit() { S().started = true; return 0; }
int ShutDownKit() { S().shutDown = true; return 0; }
int ProcessMessage() {
    if (S().shutDown || S().closed) return -1;
    if (S().config.maxPasses >= 0 && S().pass >= S().config.maxPasses) return -1;
    ++S().pass;
    return 0;
}
int GetCurrentTimeMs(int) { return static_cast<int>(kit::Now()); }
int WaitMilliseconds(int ms) { kit::AdvanceVirtualClock(ms); return 0; }

void EnableHeadless(const HeadlessConfig& c) { S().headless = true; S().config = c; S().virtualClock = c.clockStart; }
bool IsHeadless() { return S().headless; }
HeadlessConfig& HeadlessSettings() { return S().config; }
long HeadlessPass() { return S().pass; }
const std::vector<std::string>& HeadlessLog() { return S().log; }
void ClearHeadlessLog() { S().log.clear(); }
void SetVirtualClock(uint32_t ms) { S().virtualClock = ms; }
void RequestWindowClose() { S().closed = true; }
