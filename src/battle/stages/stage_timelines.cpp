/*
 * Holds each stage's script as a constant array of frame-stamped events and plays it one battle
 * frame at a time. RunStageTimeline picks the stage's row in StageTable, and that row's timeline
 * entry calls RunScript with the stage's script. RunScript updates the pickups and then, unless
 * paused, fires every event whose frame equals StageFrame. The events spawn waves, request talk,
 * set the gauge drain tier, spawn the boss, raise BossHold and finally set the stage-clear battle
 * state. ReleaseBossHoldWithoutBoss lowers the hold and the boss bar once no boss is left active
 * in the enemy pool.
 */
#include "battle/stages/stage_timelines.h"

#include <cstdint>

#include "battle/enemies/enemy_kinds.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/enemies/enemy_waves.h"
#include "battle/pickups.h"
#include "battle/stages/stage_table.h"
#include "battle/status_display.h"
#include "frame/demo.h"
#include "frame/scene.h"
#include "frame/settings.h"

namespace {

// What an event does when its frame comes. RunScript's switch has one case per action and no
// default, so an action added here without its own case fires nothing.
enum class StageAction : uint8_t {
    Wave,        // SpawnWave(type, count, kind, c, d)
    EasyWave,    // a wave that comes only at Difficulty 0
    Talk,        // TalkRequest = 1
    DrainTier,   // GaugeDrainTier = value
    Boss,        // SpawnWave(type, 1, 0, 0, 0), type 10-14
    Hold,        // BossHold = 1
    Clear,       // BattleState = stage clear
};

// One scripted step. The helpers below build every event, so the fields an action does not use
// stay 0.
struct StageEvent {
    // Compared for equality with StageFrame; the event fires on that one frame and no other.
    int frame;
    StageAction action;
    // Passed to SpawnWave in this order for Wave, EasyWave and Boss events; Talk, Hold and Clear
    // read none of the five.
    int type, count, kind, c, d;   // a wave's arguments; a drain tier's value is in c
};

// Each stage's script in firing order: the easy-only waves first, then the
// rest by frame.
struct StageScript {
    // Points into one of the constant script arrays below, which last for the whole program.
    const StageEvent* events;
    // ScriptOf sets this from the array's own type, so it always matches the array.
    int size;
};

// Waves by family, one letter each so a script reads as a column of waves:
// R row, C column, S scattered.
constexpr StageEvent R(int frame, int count, int kind, int c, int d) {
    // Row wave of type WaveType::row. Count, kind, c and d go to SpawnWave unchanged, so their
    // meaning is whatever SpawnWave gives them.
    return {frame, StageAction::Wave, WaveType::row, count, kind, c, d};
}
constexpr StageEvent C(int frame, int count, int kind, int c, int d) {
    // Column wave. For example, C(6300, 6, EnemySaucer, 20, 1) asks SpawnWave for a column of 6
    // saucers.
    return {frame, StageAction::Wave, WaveType::column, count, kind, c, d};
}
constexpr StageEvent S(int frame, int count, int kind, int c, int d) {
    // Scattered wave. Stage 5's script uses S for every wave except its owl rows.
    return {frame, StageAction::Wave, WaveType::scattered, count, kind, c, d};
}
// One chest carrying a heal, for easy play only.
constexpr StageEvent Easy(int frame) {
    // Built like S(frame, 1, EnemyChest, 2, 0), except that its EasyWave action makes RunScript
    // fire it only at Difficulty 0. Stage 5's script has no Easy events.
    return {frame, StageAction::EasyWave, WaveType::scattered, 1, EnemyChest, 2, 0};
}
// Every script opens with Talk(200) and talks again just before the boss and 10 frames after Hold.
// In stage 4 the sky empties at background frame 11980, 20 frames before the Talk at 12000.
constexpr StageEvent Talk(int frame) { return {frame, StageAction::Talk, 0, 0, 0, 0, 0}; }
// The tier goes in c because that is the field RunScript reads. For example, Tier(9100, 1) sets
// GaugeDrainTier to 1 before stage 3's boss, and Tier(9210, 0) sets it back.
constexpr StageEvent Tier(int frame, int tier) { return {frame, StageAction::DrainTier, 0, 0, 0, tier, 0}; }
// A one-enemy wave of the boss's own type with kind 0. The type also selects the boss step:
// Boss(8510, 10) gives SpawnWave(10, 1, 0, 0, 0), and 10 - 10 = 0 picks UpdateBoss1's row.
constexpr StageEvent Boss(int frame, int type) { return {frame, StageAction::Boss, type, 1, 0, 0, 0}; }
// In every script Hold comes 90 frames after the Boss event, for example 8510 then 8600 in stage
// 1.
constexpr StageEvent Hold(int frame) { return {frame, StageAction::Hold, 0, 0, 0, 0, 0}; }
// Always the last event of a script: 190 frames after the second Talk in stages 1 and 2, and 90
// frames after it in stages 3-5.
constexpr StageEvent Clear(int frame) { return {frame, StageAction::Clear, 0, 0, 0, 0, 0}; }

// Stage 1: 124 waves of 552 enemies, frames 400-8000; boss frame 8500.
constexpr StageEvent kStage1Script[] = {
    Easy(4000), Easy(6000),
    Talk(200),
    R(400, 4, EnemySaucer, 70, 0), R(500, 4, EnemySaucer, 330, 0), R(600, 4, EnemySaucer, 200, 0),
    R(800, 4, EnemySaucer, 70, 0), R(800, 4, EnemySaucer, 330, 0), R(820, 4, EnemySaucer, 200, 0),
    C(1100, 4, EnemySaucer, 80, 1), C(1120, 4, EnemySaucer, 80, 1), S(1250, 5, EnemyBat, 0, 0),
    R(1400, 4, EnemySaucer, 70, 1), R(1400, 4, EnemySaucer, 330, 2), S(1450, 5, EnemyBat, 0, 0),
    C(1600, 3, EnemySaucer, 40, 0), S(1600, 5, EnemyBat, 0, 1), C(1700, 3, EnemySaucer, 280, 0),
    S(1800, 5, EnemyBat, 0, 1), S(1900, 5, EnemyBat, 0, 0), S(2000, 1, EnemyChest, 3, 0),
    S(2000, 2, EnemyBat, 0, 3), S(2040, 2, EnemyBat, 0, 3), S(2080, 2, EnemyBat, 0, 3),
    C(2100, 4, EnemySaucer, 80, 0), C(2100, 4, EnemySaucer, 80, 0), S(2120, 1, EnemyWasp, 0, 3),
    S(2160, 2, EnemyBat, 0, 3), S(2200, 4, EnemyBat, 0, 3), C(2400, 4, EnemySaucer, 80, 0),
    S(2400, 1, EnemyBat, 2, 3), S(2450, 1, EnemyBat, 2, 3), S(2500, 2, EnemyWasp, 2, 3),
    S(2600, 1, EnemyChest, 1, 0), S(2650, 5, EnemyBat, 0, 1), C(2700, 4, EnemySaucer, 80, 1),
    C(2800, 6, EnemySaucer, 40, 0), R(2850, 4, EnemySaucer, 330, 0), S(2900, 5, EnemyBat, 0, 0),
    C(3100, 3, EnemySaucer, 230, 0), R(3100, 4, EnemySaucer, 70, 1), S(3200, 5, EnemyBat, 0, 1),
    S(3300, 5, EnemyBat, 0, 1), C(3300, 4, EnemySaucer, 80, 1), C(3320, 4, EnemySaucer, 80, 1),
    S(3350, 5, EnemyBat, 0, 1), R(3400, 4, EnemySaucer, 70, 4), R(3400, 4, EnemySaucer, 330, 5),
    S(3550, 5, EnemyBat, 0, 3), S(3700, 5, EnemyBat, 0, 0), S(3700, 10, EnemyBat, 0, 1),
    C(3850, 4, EnemySaucer, 80, 1), R(3900, 4, EnemySaucer, 70, 3), R(3900, 4, EnemySaucer, 200, 3),
    R(3900, 4, EnemySaucer, 330, 3), C(4100, 4, EnemySaucer, 80, 1), R(4200, 1, EnemyEye, 200, 0),
    R(4350, 1, EnemyEye, 70, 0), R(4350, 1, EnemyEye, 330, 0), S(4400, 1, EnemyChest, 3, 0),
    C(4450, 4, EnemyEye, 80, 0), S(4500, 10, EnemyBat, 0, 1), C(4600, 3, EnemyEye, 100, 0),
    S(4600, 5, EnemyBat, 0, 3), S(4800, 10, EnemyBat, 0, 1), R(4900, 4, EnemySaucer, 70, 0),
    R(4940, 4, EnemySaucer, 200, 0), R(4980, 4, EnemySaucer, 330, 0), S(5000, 3, EnemyBat, 0, 2),
    S(5000, 3, EnemyBat, 0, 1), S(5000, 3, EnemyBat, 0, 3), R(5020, 4, EnemySaucer, 70, 1),
    R(5060, 4, EnemySaucer, 330, 2), S(5080, 3, EnemyBat, 0, 2), S(5100, 5, EnemyBat, 0, 0),
    R(5100, 4, EnemySaucer, 70, 4), S(5120, 3, EnemyBat, 0, 1), R(5140, 4, EnemySaucer, 200, 0),
    R(5180, 4, EnemySaucer, 330, 5), S(5200, 1, EnemyChest, 2, 0), S(5200, 5, EnemyBat, 0, 1),
    R(5220, 4, EnemySaucer, 70, 0), R(5260, 4, EnemySaucer, 200, 3), S(5280, 3, EnemyBat, 0, 0),
    R(5300, 4, EnemySaucer, 330, 0), S(5350, 1, EnemyEye, 0, 4), S(5400, 2, EnemyWasp, 0, 3),
    S(5450, 1, EnemyEye, 0, 4), S(5550, 1, EnemyEye, 0, 4), S(5650, 1, EnemyEye, 0, 4),
    S(5750, 3, EnemyEye, 0, 4), C(5800, 4, EnemySaucer, 80, 1), S(5900, 5, EnemyBat, 0, 0),
    R(5900, 1, EnemyEye, 200, 0), C(6050, 4, EnemySaucer, 80, 1), C(6100, 4, EnemySaucer, 80, 1),
    S(6200, 5, EnemyBat, 0, 0), C(6300, 6, EnemySaucer, 20, 1), C(6320, 6, EnemySaucer, 20, 1),
    C(6340, 6, EnemySaucer, 20, 1), C(6360, 6, EnemySaucer, 20, 1), C(6380, 6, EnemySaucer, 20, 1),
    C(6400, 6, EnemySaucer, 20, 1), S(6500, 1, EnemyChest, 1, 2), S(6650, 5, EnemyBat, 0, 0),
    C(6850, 6, EnemySaucer, 40, 0), S(6900, 8, EnemyBat, 0, 1), S(7100, 10, EnemyBat, 0, 0),
    S(7250, 10, EnemyBat, 0, 1), S(7250, 3, EnemyWasp, 0, 3), S(7300, 2, EnemyEye, 0, 4),
    C(7400, 6, EnemySaucer, 40, 0), C(7430, 6, EnemySaucer, 40, 0), S(7500, 10, EnemyBat, 0, 0),
    S(7500, 5, EnemyBat, 0, 3), S(7600, 5, EnemyBat, 0, 0), S(7600, 5, EnemyBat, 0, 1),
    S(7700, 8, EnemyWasp, 0, 3), S(7800, 10, EnemyBat, 0, 3), S(7800, 5, EnemyWasp, 0, 1),
    S(7800, 8, EnemyWasp, 0, 3), S(7800, 3, EnemyWasp, 0, 0), S(7900, 15, EnemyBat, 0, 0),
    S(7900, 5, EnemyWasp, 0, 3), S(7950, 10, EnemyBat, 0, 0), S(7950, 10, EnemyBat, 0, 3),
    S(8000, 15, EnemyBat, 0, 0), Talk(8500), Tier(8500, 0), Boss(8510, 10), Hold(8600), Talk(8610),
    Tier(8610, 0), Clear(8800),
};

// Stage 2: 121 waves of 427 enemies, frames 450-9400; boss frame 10000.
constexpr StageEvent kStage2Script[] = {
    Easy(2400), Easy(4800), Easy(7200),
    Talk(200),
    R(450, 3, EnemyJelly, 0, 6), R(600, 4, EnemyJelly, 0, 6), C(800, 4, EnemySaucer, 80, 1),
    C(900, 4, EnemySaucer, 80, 1), S(900, 5, EnemyBat, 0, 0), R(900, 3, EnemyJelly, 0, 6),
    S(1000, 5, EnemyBat, 0, 0), C(1100, 4, EnemySaucer, 80, 1), R(1200, 3, EnemyJelly, 0, 6),
    R(1300, 4, EnemySaucer, 70, 0), R(1300, 4, EnemySaucer, 330, 0), R(1300, 4, EnemySaucer, 200, 0),
    R(1350, 3, EnemyJelly, 0, 6), S(1400, 5, EnemyBat, 0, 0), S(1450, 5, EnemyBat, 0, 1),
    S(1500, 1, EnemyChest, 3, 0), R(1600, 6, EnemySpikeball, 70, 0), S(1600, 3, EnemyWasp, 0, 0),
    C(1700, 4, EnemySaucer, 80, 1), R(1750, 6, EnemySpikeball, 370, 0), C(1800, 4, EnemySaucer, 80, 1),
    R(1800, 3, EnemyJelly, 0, 6), S(1900, 2, EnemyEye, 0, 0), S(1950, 3, EnemyWasp, 0, 0),
    R(2000, 6, EnemySpikeball, 370, 0), C(2100, 4, EnemyEye, 100, 0), R(2200, 6, EnemySpikeball, 70, 0),
    S(2200, 2, EnemyEye, 0, 4), S(2200, 5, EnemyBat, 0, 1), S(2350, 2, EnemyWasp, 0, 3),
    S(2380, 2, EnemyWasp, 0, 3), R(2400, 6, EnemySpikeball, 200, 0), R(2400, 3, EnemyJelly, 0, 6),
    S(2410, 2, EnemyWasp, 0, 3), S(2500, 1, EnemySquid, 0, 2), S(2650, 1, EnemySquid, 0, 2),
    S(2800, 1, EnemySquid, 0, 2), C(3000, 4, EnemySaucer, 80, 1), S(3050, 2, EnemyEye, 0, 4),
    S(3100, 3, EnemyBat, 0, 0), S(3150, 3, EnemyBat, 0, 3), R(3200, 3, EnemyJelly, 0, 6),
    S(3200, 3, EnemyBat, 0, 0), S(3250, 3, EnemyBat, 0, 1), S(3300, 1, EnemyChest, 1, 0),
    C(3300, 4, EnemySaucer, 80, 1), S(3300, 3, EnemyBat, 0, 0), S(3350, 3, EnemyBat, 0, 3),
    R(3400, 6, EnemySpikeball, 70, 0), S(3400, 3, EnemyBat, 0, 1), S(3450, 3, EnemyBat, 0, 0),
    S(3500, 3, EnemyBat, 0, 0), S(3550, 3, EnemyBat, 0, 0), C(3600, 4, EnemySaucer, 80, 1),
    S(3600, 3, EnemyBat, 0, 1), C(3700, 4, EnemySaucer, 80, 1), C(3800, 4, EnemyEye, 100, 0),
    C(3900, 4, EnemySaucer, 80, 1), C(4000, 4, EnemySaucer, 80, 1), R(4000, 6, EnemySpikeball, 370, 0),
    S(4100, 1, EnemyChest, 3, 0), S(4100, 1, EnemySquid, 0, 2), S(4200, 2, EnemyEye, 0, 4),
    R(4400, 3, EnemyJelly, 0, 6), S(4500, 2, EnemySquid, 0, 2), S(4500, 1, EnemyEye, 0, 4),
    S(4750, 2, EnemySquid, 0, 2), S(4800, 1, EnemyChest, 2, 0), R(4800, 3, EnemyJelly, 0, 6),
    S(5000, 2, EnemySquid, 0, 2), S(5000, 1, EnemyEye, 0, 4), R(5200, 3, EnemyJelly, 0, 6),
    S(5250, 2, EnemySquid, 0, 2), S(5500, 1, EnemyEye, 0, 4), S(5500, 2, EnemySquid, 0, 2),
    S(5600, 1, EnemyChest, 1, 2), R(5700, 5, EnemyJelly, 0, 6), S(5900, 3, EnemyEye, 0, 0),
    R(6000, 6, EnemySpikeball, 200, 0), S(6200, 5, EnemyWasp, 0, 1), S(6300, 1, EnemySquid, 0, 2),
    R(6400, 6, EnemySpikeball, 200, 0), S(6500, 5, EnemyWasp, 0, 0), S(6700, 3, EnemyEye, 0, 0),
    S(6700, 5, EnemyWasp, 0, 3), S(6700, 1, EnemySquid, 0, 2), R(6700, 3, EnemyJelly, 0, 6),
    R(6800, 6, EnemySpikeball, 70, 0), R(6800, 6, EnemySpikeball, 370, 0), S(6900, 5, EnemyWasp, 0, 0),
    C(7000, 2, EnemyEye, 60, 0), S(7000, 2, EnemySquid, 0, 2), C(7200, 2, EnemyEye, 300, 0),
    R(7300, 3, EnemyJelly, 0, 6), S(7400, 10, EnemyBat, 0, 0), R(7400, 6, EnemySpikeball, 370, 0),
    S(7450, 5, EnemyBat, 0, 3), R(7500, 5, EnemyJelly, 0, 6), S(7600, 1, EnemyChest, 1, 2),
    R(7600, 6, EnemySpikeball, 370, 0), S(7700, 2, EnemySquid, 0, 2), R(7800, 5, EnemyJelly, 0, 6),
    R(7900, 6, EnemySpikeball, 70, 0), R(8100, 5, EnemyJelly, 0, 6), S(8200, 2, EnemyEye, 0, 1),
    S(8400, 2, EnemySquid, 0, 2), R(8400, 5, EnemyJelly, 0, 6), S(8500, 2, EnemyEye, 0, 1),
    R(8500, 6, EnemySpikeball, 70, 0), S(8500, 1, EnemyChest, 3, 0), R(8700, 5, EnemyJelly, 0, 6),
    R(8700, 6, EnemySpikeball, 200, 0), S(8800, 3, EnemySquid, 0, 2), S(8800, 2, EnemyEye, 0, 1),
    R(8900, 6, EnemySpikeball, 370, 0), R(9000, 5, EnemyJelly, 0, 6), S(9100, 2, EnemyEye, 0, 1),
    R(9200, 6, EnemySpikeball, 200, 0), S(9300, 3, EnemySquid, 0, 2), R(9300, 5, EnemyJelly, 0, 6),
    R(9400, 6, EnemySpikeball, 200, 0), Talk(10000), Tier(10000, 0), Boss(10010, 11), Hold(10100),
    Talk(10110), Tier(10110, 0), Clear(10300),
};

// Stage 3: 118 waves of 307 enemies, frames 400-8600; boss frame 9100.
constexpr StageEvent kStage3Script[] = {
    Easy(2100), Easy(4200), Easy(6300),
    Talk(200),
    C(400, 4, EnemySaucer, 80, 1), S(500, 1, EnemyGhost, 1, 6), S(500, 1, EnemyGhost, 2, 6),
    C(600, 4, EnemyCrab, 80, 1), R(750, 4, EnemySaucer, 60, 1), R(750, 4, EnemySaucer, 360, 2),
    R(750, 4, EnemyCrab, 200, 0), S(900, 5, EnemyWasp, 0, 0), S(1000, 3, EnemyWasp, 0, 0),
    S(1000, 1, EnemyStar, 0, 5), S(1000, 1, EnemyGhost, 1, 6), S(1000, 1, EnemyGhost, 2, 6),
    S(1100, 3, EnemyWasp, 0, 0), C(1200, 4, EnemyCrab, 80, 1), S(1350, 3, EnemyWasp, 0, 0),
    R(1400, 4, EnemyCrab, 60, 4), R(1400, 4, EnemyCrab, 360, 5), S(1450, 3, EnemyWasp, 0, 0),
    S(1550, 3, EnemyWasp, 0, 0), R(1600, 4, EnemyGear, 100, 7), S(1650, 3, EnemyWasp, 0, 0),
    S(1650, 1, EnemyStar, 0, 5), S(1850, 2, EnemyEye, 0, 0), S(1900, 3, EnemyWasp, 0, 0),
    C(2000, 4, EnemyEye, 110, 0), S(2000, 1, EnemyChest, 3, 0), S(2100, 1, EnemyGhost, 1, 6),
    S(2100, 1, EnemyGhost, 2, 6), S(2100, 1, EnemySquid, 0, 2), S(2200, 2, EnemyEye, 0, 0),
    C(2300, 4, EnemySaucer, 80, 1), C(2330, 4, EnemyCrab, 80, 1), S(2500, 1, EnemyStar, 0, 5),
    S(2600, 1, EnemyGhost, 1, 6), S(2600, 1, EnemyGhost, 2, 6), S(2700, 2, EnemyEye, 0, 0),
    R(2800, 4, EnemyGear, 340, 7), R(3000, 4, EnemyGear, 100, 7), S(3000, 1, EnemyChest, 1, 0),
    S(3100, 3, EnemyWasp, 0, 0), R(3200, 4, EnemyGear, 340, 7), S(3300, 3, EnemyWasp, 0, 0),
    R(3400, 4, EnemyGear, 100, 7), S(3500, 1, EnemyGhost, 1, 6), S(3500, 1, EnemyGhost, 2, 6),
    R(3600, 4, EnemyGear, 340, 7), S(3700, 1, EnemyStar, 0, 5), R(3800, 4, EnemyGear, 100, 7),
    S(3900, 5, EnemyWasp, 0, 0), S(4050, 1, EnemyStar, 0, 5), S(4100, 1, EnemyChest, 3, 0),
    S(4100, 2, EnemySquid, 0, 2), C(4200, 4, EnemyEye, 110, 0), S(4350, 1, EnemyStar, 0, 5),
    S(4400, 4, EnemyEye, 0, 4), S(4650, 1, EnemyGhost, 1, 6), S(4650, 1, EnemyGhost, 2, 6),
    S(4750, 2, EnemySquid, 0, 2), R(5000, 4, EnemyGear, 200, 7), S(5000, 1, EnemyChest, 1, 2),
    R(5250, 4, EnemyCrab, 130, 4), R(5250, 4, EnemyCrab, 210, 5), S(5300, 1, EnemyGhost, 1, 6),
    S(5300, 1, EnemyGhost, 2, 6), R(5400, 4, EnemyGear, 200, 7), S(5450, 5, EnemyWasp, 0, 0),
    S(5600, 1, EnemyChest, 2, 0), S(5600, 1, EnemySquid, 0, 2), R(5700, 4, EnemyCrab, 90, 0),
    S(5800, 1, EnemyStar, 0, 5), S(5900, 1, EnemySquid, 0, 2), R(6000, 4, EnemyCrab, 360, 0),
    S(6100, 1, EnemyStar, 0, 5), S(6100, 1, EnemyGhost, 1, 6), S(6100, 1, EnemyGhost, 2, 6),
    S(6200, 2, EnemySquid, 0, 2), S(6300, 1, EnemyChest, 3, 0), R(6300, 4, EnemyCrab, 200, 0),
    S(6400, 1, EnemyStar, 0, 5), S(6500, 2, EnemyEye, 0, 4), R(6650, 4, EnemyGear, 100, 7),
    S(6800, 2, EnemySquid, 0, 2), R(6950, 4, EnemyGear, 340, 7), S(7000, 1, EnemyChest, 1, 2),
    S(7100, 3, EnemyWasp, 0, 0), S(7100, 1, EnemyStar, 0, 5), S(7200, 1, EnemyGhost, 1, 6),
    S(7200, 1, EnemyGhost, 2, 6), S(7200, 3, EnemyWasp, 0, 0), C(7300, 4, EnemyCrab, 80, 1),
    S(7300, 1, EnemyStar, 0, 5), S(7300, 3, EnemyWasp, 0, 0), S(7400, 3, EnemyWasp, 0, 0),
    S(7500, 1, EnemyGhost, 1, 6), S(7500, 1, EnemyGhost, 2, 6), S(7500, 3, EnemyWasp, 0, 0),
    C(7600, 4, EnemyCrab, 80, 1), S(7600, 1, EnemyStar, 0, 5), S(7600, 3, EnemyWasp, 0, 0),
    S(7700, 5, EnemyWasp, 0, 0), S(7800, 1, EnemyGhost, 1, 6), S(7800, 1, EnemyGhost, 2, 6),
    S(7800, 5, EnemyWasp, 0, 0), S(7800, 1, EnemyChest, 3, 0), C(7900, 4, EnemyCrab, 80, 1),
    S(7900, 1, EnemyStar, 0, 5), S(8000, 5, EnemyWasp, 0, 0), S(8100, 5, EnemyWasp, 0, 0),
    R(8100, 4, EnemyGear, 100, 7), R(8100, 4, EnemyGear, 340, 7), S(8200, 5, EnemyWasp, 0, 0),
    R(8300, 4, EnemyCrab, 200, 0), S(8400, 5, EnemyWasp, 0, 0), S(8500, 5, EnemyWasp, 0, 0),
    S(8500, 1, EnemyGhost, 1, 6), S(8500, 1, EnemyGhost, 2, 6), R(8600, 4, EnemyGear, 100, 7),
    R(8600, 4, EnemyGear, 340, 7), Talk(9100), Tier(9100, 1), Boss(9110, 12), Hold(9200), Talk(9210),
    Tier(9210, 0), Clear(9300),
};

// Stage 4: 136 waves of 318 enemies, frames 400-11500; boss frame 12000.
constexpr StageEvent kStage4Script[] = {
    Easy(2800), Easy(5600), Easy(8600),
    Talk(200),
    S(400, 2, EnemyImp, 0, 1), S(550, 2, EnemyImp, 0, 1), S(700, 2, EnemyImp, 0, 1),
    S(850, 3, EnemyImp, 0, 1), S(1000, 3, EnemyImp, 0, 1), S(1150, 3, EnemyImp, 0, 1),
    S(1300, 4, EnemyImp, 0, 1), S(1350, 1, EnemyCannon, 0, 7), S(1500, 1, EnemyStar, 0, 5),
    S(1600, 1, EnemyStar, 0, 5), R(1800, 4, EnemyGear, 100, 7), R(1950, 4, EnemyGear, 340, 7),
    S(2200, 2, EnemyImp, 0, 1), S(2300, 1, EnemyGhost, 1, 6), S(2300, 1, EnemyGhost, 2, 6),
    R(2400, 4, EnemyGear, 200, 7), S(2600, 1, EnemyGhost, 1, 6), S(2600, 1, EnemyGhost, 2, 6),
    S(2700, 1, EnemyChest, 3, 0), R(2750, 6, EnemySpikeball, 370, 0), S(2900, 2, EnemyImp, 0, 1),
    S(3000, 1, EnemyGhost, 1, 6), S(3000, 1, EnemyGhost, 2, 6), R(3150, 6, EnemySpikeball, 80, 0),
    S(3200, 1, EnemyCannon, 0, 7), S(3400, 2, EnemyImp, 0, 1), R(3600, 4, EnemyGear, 100, 7),
    R(3800, 6, EnemySpikeball, 370, 0), R(3900, 4, EnemyGear, 340, 7), S(4000, 1, EnemyChest, 1, 0),
    R(4100, 6, EnemySpikeball, 80, 0), S(4200, 1, EnemyStar, 0, 5), S(4300, 1, EnemyGhost, 1, 6),
    S(4300, 1, EnemyGhost, 2, 6), S(4400, 1, EnemyStar, 0, 5), S(4600, 2, EnemyImp, 0, 1),
    S(4750, 3, EnemyImp, 0, 1), S(4800, 1, EnemyStar, 0, 5), S(4900, 1, EnemyChest, 2, 0),
    R(4900, 6, EnemySpikeball, 220, 0), S(5000, 1, EnemyStar, 0, 5), R(5200, 6, EnemySpikeball, 60, 0),
    R(5200, 6, EnemySpikeball, 150, 0), R(5200, 6, EnemySpikeball, 280, 0),
    R(5200, 6, EnemySpikeball, 370, 0), S(5300, 1, EnemyCannon, 0, 7), S(5400, 1, EnemyGhost, 1, 6),
    S(5400, 1, EnemyGhost, 2, 6), S(5650, 3, EnemyImp, 0, 1), S(5700, 1, EnemyGhost, 1, 6),
    S(5700, 1, EnemyGhost, 2, 6), S(5800, 1, EnemyChest, 3, 0), R(5800, 6, EnemySpikeball, 60, 0),
    R(5800, 6, EnemySpikeball, 370, 0), R(5900, 4, EnemyGear, 200, 7), S(6000, 2, EnemyImp, 0, 1),
    S(6100, 1, EnemyCannon, 0, 7), S(6200, 2, EnemyImp, 0, 1), S(6300, 2, EnemyImp, 0, 1),
    S(6500, 1, EnemyStar, 0, 5), S(6600, 1, EnemyChest, 1, 2), S(6600, 2, EnemyImp, 0, 1),
    S(6700, 1, EnemyStar, 0, 5), S(6800, 2, EnemyImp, 0, 1), S(6900, 1, EnemyStar, 0, 5),
    S(6900, 1, EnemyCannon, 0, 7), R(7300, 3, EnemyKnight, 0, 8), R(7400, 3, EnemyKnight, 0, 8),
    R(7500, 3, EnemyKnight, 0, 8), R(7600, 3, EnemyKnight, 0, 8), S(7700, 1, EnemyChest, 2, 2),
    S(7700, 1, EnemyCannon, 0, 7), R(7800, 3, EnemyKnight, 0, 8), R(7900, 3, EnemyKnight, 0, 8),
    S(8100, 1, EnemyGhost, 1, 6), R(8100, 4, EnemyGear, 340, 7), S(8200, 2, EnemyImp, 0, 1),
    S(8400, 1, EnemyChest, 3, 0), S(8400, 1, EnemyGhost, 2, 6), R(8400, 4, EnemyGear, 100, 7),
    S(8500, 2, EnemyImp, 0, 1), S(8700, 1, EnemyCannon, 0, 7), R(8700, 6, EnemySpikeball, 80, 0),
    R(8700, 6, EnemySpikeball, 370, 0), S(8900, 2, EnemyImp, 0, 1), S(9100, 1, EnemyStar, 0, 5),
    S(9200, 1, EnemyChest, 1, 2), S(9200, 3, EnemyImp, 0, 1), R(9300, 4, EnemyGear, 200, 7),
    R(9500, 5, EnemyKnight, 0, 8), R(9550, 2, EnemyKnight, 0, 8), R(9600, 2, EnemyKnight, 0, 8),
    R(9650, 2, EnemyKnight, 0, 8), R(9700, 2, EnemyKnight, 0, 8), R(9750, 2, EnemyKnight, 0, 8),
    R(9800, 2, EnemyKnight, 0, 8), R(9850, 2, EnemyKnight, 0, 8), R(9900, 2, EnemyKnight, 0, 8),
    R(9950, 2, EnemyKnight, 0, 8), R(10000, 2, EnemyKnight, 0, 8), S(10000, 1, EnemyGhost, 1, 6),
    S(10000, 1, EnemyGhost, 2, 6), R(10050, 2, EnemyKnight, 0, 8), R(10050, 2, EnemyKnight, 0, 8),
    R(10100, 2, EnemyKnight, 0, 8), R(10150, 2, EnemyKnight, 0, 8), R(10200, 2, EnemyKnight, 0, 8),
    R(10250, 2, EnemyKnight, 0, 8), R(10300, 2, EnemyKnight, 0, 8), R(10350, 2, EnemyKnight, 0, 8),
    R(10400, 2, EnemyKnight, 0, 8), R(10450, 2, EnemyKnight, 0, 8), S(10500, 4, EnemyImp, 0, 1),
    R(10500, 2, EnemyKnight, 0, 8), R(10550, 2, EnemyKnight, 0, 8), R(10600, 2, EnemyKnight, 0, 8),
    R(10650, 2, EnemyKnight, 0, 8), R(10700, 2, EnemyKnight, 0, 8), R(10750, 2, EnemyKnight, 0, 8),
    R(10800, 2, EnemyKnight, 0, 8), R(10850, 2, EnemyKnight, 0, 8), S(10900, 1, EnemyChest, 3, 0),
    R(10900, 2, EnemyKnight, 0, 8), R(10950, 2, EnemyKnight, 0, 8), S(11000, 1, EnemyCannon, 0, 7),
    R(11000, 2, EnemyKnight, 0, 8), R(11050, 2, EnemyKnight, 0, 8), R(11100, 2, EnemyKnight, 0, 8),
    R(11150, 2, EnemyKnight, 0, 8), R(11200, 2, EnemyKnight, 0, 8), R(11250, 2, EnemyKnight, 0, 8),
    R(11300, 2, EnemyKnight, 0, 8), R(11350, 2, EnemyKnight, 0, 8), R(11400, 2, EnemyKnight, 0, 8),
    R(11450, 2, EnemyKnight, 0, 8), R(11500, 2, EnemyKnight, 0, 8), Talk(12000), Tier(12000, 2),
    Boss(12010, 13), Hold(12100), Talk(12110), Tier(12110, 0), Clear(12200),
};

// Stage 5: 127 waves of 244 enemies, frames 400-10900; boss frame 11400.
constexpr StageEvent kStage5Script[] = {
    Talk(200),
    S(400, 1, EnemyTower, 0, 10), S(500, 1, EnemyTower, 0, 10), R(600, 3, EnemyOwl, 0, 8),
    R(750, 3, EnemyOwl, 0, 8), R(900, 3, EnemyOwl, 0, 8), R(1050, 3, EnemyOwl, 0, 8),
    S(1300, 2, EnemyEye, 0, 4), S(1400, 1, EnemyTower, 0, 10), R(1500, 3, EnemyOwl, 0, 8),
    S(1700, 2, EnemyImp, 0, 1), S(1850, 2, EnemyImp, 0, 1), S(2000, 3, EnemyImp, 0, 1),
    S(2050, 2, EnemyShip, 0, 8), S(2150, 2, EnemyImp, 0, 1), S(2200, 2, EnemyShip, 0, 8),
    S(2300, 2, EnemyEye, 0, 4), S(2450, 3, EnemyImp, 0, 1), S(2600, 3, EnemyImp, 0, 1),
    S(2700, 1, EnemyTower, 0, 10), S(2800, 1, EnemyChest, 3, 0), S(2800, 2, EnemyManta, 0, 9),
    S(3000, 2, EnemyEye, 0, 4), S(3100, 2, EnemyManta, 0, 9), S(3200, 2, EnemyImp, 0, 1),
    R(3350, 3, EnemyOwl, 0, 8), R(3500, 3, EnemyOwl, 0, 8), S(3600, 2, EnemyManta, 0, 9),
    S(3650, 2, EnemyImp, 0, 1), S(3700, 2, EnemyShip, 0, 8), S(3800, 1, EnemyChest, 1, 0),
    S(3800, 1, EnemyGhost, 1, 6), S(3800, 1, EnemyGhost, 2, 6), S(3950, 2, EnemyImp, 0, 1),
    S(4000, 2, EnemyShip, 0, 8), S(4100, 2, EnemyManta, 0, 9), S(4200, 1, EnemyBeetle, 0, 11),
    S(4400, 2, EnemyImp, 0, 1), R(4500, 3, EnemyOwl, 0, 8), S(4600, 2, EnemyManta, 0, 9),
    S(4700, 1, EnemyTower, 0, 10), S(4800, 2, EnemyManta, 0, 9), S(4900, 1, EnemyBeetle, 0, 11),
    R(5000, 3, EnemyOwl, 0, 8), R(5100, 3, EnemyOwl, 0, 8), S(5300, 2, EnemyManta, 0, 9),
    S(5300, 1, EnemyBeetle, 0, 11), S(5400, 1, EnemyGhost, 1, 6), S(5400, 1, EnemyGhost, 2, 6),
    R(5500, 3, EnemyOwl, 0, 8), S(5600, 2, EnemyImp, 0, 1), S(5700, 1, EnemyChest, 2, 0),
    S(5700, 1, EnemyChest, 3, 0), S(5700, 1, EnemyTower, 0, 10), S(5800, 2, EnemyImp, 0, 1),
    S(5900, 2, EnemyShip, 0, 8), S(6000, 1, EnemyTower, 0, 10), S(6100, 1, EnemyBeetle, 0, 11),
    S(6200, 2, EnemyShip, 0, 8), S(6300, 1, EnemyChest, 1, 2), S(6300, 1, EnemyTower, 0, 10),
    S(6400, 4, EnemyImp, 0, 1), S(6500, 2, EnemyEye, 0, 4), S(6600, 1, EnemyGhost, 1, 6),
    S(6700, 1, EnemyGhost, 2, 6), S(6800, 2, EnemyShip, 0, 8), S(6900, 2, EnemyManta, 0, 9),
    S(7000, 4, EnemyImp, 0, 1), S(7100, 1, EnemyChest, 3, 0), S(7150, 4, EnemyImp, 0, 1),
    S(7300, 2, EnemyEye, 0, 4), S(7500, 3, EnemyEye, 0, 4), S(7700, 4, EnemyEye, 0, 4),
    S(7900, 1, EnemyChest, 2, 2), S(7900, 1, EnemyTower, 0, 10), S(8000, 1, EnemyTower, 0, 10),
    R(8100, 3, EnemyOwl, 0, 8), R(8250, 3, EnemyOwl, 0, 8), R(8400, 3, EnemyOwl, 0, 8),
    R(8550, 3, EnemyOwl, 0, 8), S(8700, 2, EnemyEye, 0, 4), S(8800, 1, EnemyChest, 1, 2),
    S(8800, 1, EnemyTower, 0, 10), S(8900, 1, EnemyBeetle, 0, 11), S(9000, 2, EnemyManta, 0, 9),
    R(9000, 3, EnemyOwl, 0, 8), S(9100, 1, EnemyTower, 0, 10), S(9200, 2, EnemyShip, 0, 8),
    S(9200, 2, EnemyManta, 0, 9), S(9300, 1, EnemyTower, 0, 10), S(9300, 1, EnemyGhost, 1, 6),
    S(9400, 1, EnemyGhost, 2, 6), S(9400, 1, EnemyBeetle, 0, 11), S(9400, 2, EnemyManta, 0, 9),
    S(9500, 2, EnemyShip, 0, 8), R(9500, 3, EnemyOwl, 0, 8), S(9600, 1, EnemyChest, 3, 0),
    S(9600, 1, EnemyTower, 0, 10), S(9600, 2, EnemyManta, 0, 9), S(9600, 1, EnemyGhost, 1, 6),
    S(9700, 1, EnemyGhost, 2, 6), S(9700, 2, EnemyShip, 0, 8), S(9700, 1, EnemyBeetle, 0, 11),
    S(9800, 2, EnemyShip, 0, 8), S(9800, 2, EnemyManta, 0, 9), S(9900, 2, EnemyShip, 0, 8),
    S(9900, 1, EnemyTower, 0, 10), S(9900, 1, EnemyGhost, 1, 6), S(10000, 1, EnemyGhost, 2, 6),
    S(10000, 1, EnemyManta, 0, 9), S(10100, 4, EnemyImp, 0, 1), S(10200, 1, EnemyGhost, 1, 6),
    S(10200, 2, EnemyEye, 0, 4), S(10200, 1, EnemyManta, 0, 9), S(10250, 4, EnemyImp, 0, 1),
    S(10300, 1, EnemyGhost, 2, 6), S(10300, 1, EnemyManta, 0, 9), S(10400, 1, EnemyManta, 0, 9),
    S(10400, 4, EnemyImp, 0, 1), S(10500, 1, EnemyManta, 0, 9), S(10500, 3, EnemyTower, 0, 10),
    S(10550, 4, EnemyImp, 0, 1), S(10600, 1, EnemyManta, 0, 9), S(10650, 3, EnemyTower, 0, 10),
    S(10700, 1, EnemyManta, 0, 9), S(10700, 4, EnemyImp, 0, 1), S(10800, 1, EnemyManta, 0, 9),
    S(10900, 4, EnemyManta, 0, 9), Talk(11400), Tier(11400, 3), Boss(11410, 14), Hold(11500), Talk(11510),
    Tier(11510, 0), Clear(11600),
};

// Pairs an array with its length, taking N from the array's type.
template <int N>
constexpr StageScript ScriptOf(const StageEvent (&events)[N]) {
    return {events, N};
}

// Plays one frame of a script. It scans every event on every frame because the arrays are not
// sorted by frame: the Easy events sit at the front with late frames, so stopping at the first
// event past StageFrame would skip waves.
void RunScript(const StageScript& script) {
    // Called before the pause test, so the pickups get their update call on paused frames as well.
    UpdatePickups();
    // Paused: the counter stands, and this frame's events already fired.
    if (Paused != 0) return;
    for (int i = 0; i < script.size; ++i) {
        // Events are read-only and carry no fired flag. Only the frame match keeps an event from
        // firing twice, and that holds as long as StageFrame passes each value once.
        const StageEvent& e = script.events[i];
        // Events that share a frame all fire, in array order, duplicates included. Stage 1's two
        // identical C(2100, 4, EnemySaucer, 80, 0) waves each spawn a column. A frame value that
        // StageFrame skips fires nothing.
        if (e.frame != StageFrame) continue;
        switch (e.action) {
            // At any other Difficulty the event is dropped, not delayed; the break leaves only the
            // switch, so the scan goes on.
            case StageAction::EasyWave:
                if (Difficulty != 0) break;
                SpawnWave(e.type, e.count, e.kind, e.c, e.d);
                break;
            // Boss shares the wave path; only its argument values differ.
            case StageAction::Wave:
            case StageAction::Boss:
                SpawnWave(e.type, e.count, e.kind, e.c, e.d);
                break;
            // Only raises the request; the talk itself is driven by whatever reads TalkRequest.
            case StageAction::Talk:
                TalkRequest = 1;
                break;
            // Per stage the boss fight opens with tier 0, 0, 1, 2, 3 for stages 1-5, and the Tier
            // event after Hold sets it back to 0.
            case StageAction::DrainTier:
                GaugeDrainTier = e.c;
                break;
            // ReleaseBossHoldWithoutBoss clears this again once no boss is active.
            case StageAction::Hold:
                BossHold = 1;
                break;
            // Sets the battle state; the loop still fires any later events that share this frame.
            case StageAction::Clear:
                BattleState = BattleStageClear;
                break;
        }
    }
}

// By StageIndex.
constexpr StageScript kStageScripts[5] = {
    ScriptOf(kStage1Script), ScriptOf(kStage2Script), ScriptOf(kStage3Script),
    ScriptOf(kStage4Script), ScriptOf(kStage5Script),
};

}  // namespace

// StageTable's rows point at these wrappers, so each stage's timeline is a plain void() call into
// RunScript with that stage's script. Each script's last wave frame (8000, 9400, 8600, 11500,
// 10900) equals that stage's entry in kChatterLastFrame.
void RunStage1Timeline() { RunScript(kStageScripts[0]); }
void RunStage2Timeline() { RunScript(kStageScripts[1]); }
void RunStage3Timeline() { RunScript(kStageScripts[2]); }
void RunStage4Timeline() { RunScript(kStageScripts[3]); }
void RunStage5Timeline() { RunScript(kStageScripts[4]); }

// Runs the current stage's script for one battle frame.
void RunStageTimeline() {
    // The tutorial runs instead, but an attract demo plays its stage.
    if (TutorialPending != 0 && DemoActive == 0) return;
    // An index outside 0-4 runs no timeline instead of reading past StageTable.
    if (StageIndex < 0 || StageIndex >= StageCount) return;
    // The timeline is chosen by StageIndex, while the same table's loader and backgrounds are
    // chosen by StageSetIndex.
    StageTable[StageIndex].timeline();
}

// Clears BossHold and BossBarShown unless some active enemy in the pool has a wave type from boss1
// through boss5. With no active boss, including an all-idle pool, both flags clear on this call.
void ReleaseBossHoldWithoutBoss() {
    for (const Enemy& e : EnemyPool) {
        // Both tests must pass: an idle slot whose stored type is a boss type does not keep the
        // hold. The first active boss found ends the call with both flags untouched.
        if (e.active != 0 && e.type >= WaveType::boss1 && e.type <= WaveType::boss5) return;
    }
    BossHold = 0;
    BossBarShown = 0;
}
