#include "demo_watch.h"

#include <cerrno>
#include <cinttypes>

#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine.h"
#include "battle/shells.h"
#include "frame/demo.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "output_file.h"

DemoWatch::~DemoWatch() {
    if (trace_) std::fclose(trace_);
}

bool DemoWatch::OpenTrace(const std::string& path) {
    trace_ = std::fopen(path.c_str(), "w");
    return trace_ != nullptr;
}

std::string DemoWatch::CloseTrace() {
    if (!trace_) return "";
    const std::string why = CloseWritten(trace_, traceError_);
    trace_ = nullptr;
    return why;
}

void DemoWatch::Observe(long pass) {
    if (DemoActive == 0) {
        demoStart_ = 0;
    } else if (demoStart_ == 0) {
        // The demo began in the last pass, which made no draw before it did.
        demoStart_ = pass - 1;
        ++demoCount_;
        wordsAtStart_ = wordsBefore_;
    }
    WriteDigest();
    wordsBefore_ = RandomWordsUsed();
}

void DemoWatch::WriteDigest() {
    if (!trace_ || DemoActive == 0 || demoStart_ == 0) return;
    int enemies = CountActiveEnemies(), bullets = 0, shots = 0;
    for (const Shell& b : EnemyBulletPool) bullets += b.active ? 1 : 0;
    for (const Shell& s : ShotPool) shots += s.active ? 1 : 0;
    // Passes run since the demo began: the log's length or the playback position.
    const int demoPass = DemoMode == 0 ? DemoLength : DemoPosition;
    // The demo's number in this process, then the record it plays or makes.
    const int written = std::fprintf(
        trace_,
        "demo %d record %d pass %d: frame %d at %d,%d hp %d score %d enemies %d bullets %d shots %d words %" PRIu64
        "\n",
        demoCount_, DemoId, demoPass, StageFrame, Heroine.x, Heroine.y, Heroine.stats.hitPoints, Heroine.stats.score,
        enemies, bullets, shots, RandomWordsUsed() - wordsAtStart_);
    if (written < 0 && traceError_ == 0) traceError_ = errno;
}

bool DemoWatch::RecordingEndsWithThisPass() {
    if (DemoActive == 0 || DemoMode != 0) return false;
    if (DemoLength >= DemoLogCapacity - 1) return true;
    // The death countdown returns to the title in the pass after the one that takes it below 0.
    return Heroine.stats.dead && BattleLeft != 0 && DeathCountdown <= 0;
}
