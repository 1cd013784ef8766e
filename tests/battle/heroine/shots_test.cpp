/*
 * Exercises the heroine's shots through the HeroineKit fixture. FireHeroineShots and
 * SpawnHeroineShot are called directly and their results read back from the global ShotPool.
 * UpdateHeroineShots and the sub-shot updaters are stepped on hand-built shells. Whole frames are
 * run with Frame and Frames to check auto-repeat, poses, the guard and the support unit. Cases
 * share the pool, animation slots, limits, random counter and headless log as globals, so most
 * start with SetUpAs and ClearPool. ApplyPowerUp is checked for power, score, the pictures it
 * reloads (read from the log) and its per-heroine side effects.
 */
#include "battle/heroine/shots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/animation.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/heroine_kit.h"
#include "frame/random.h"
#include "platform/headless_screen.h"

namespace {

using HeroineShots = HeroineKit;

// The shell fields a pattern case checks; the defaulted equality lets a whole vector of them be
// compared with one EXPECT_EQ.
struct Made {
    int dx, dy, variant, damage, y;
    bool subShot;
    bool operator==(const Made&) const = default;
};

// Printer used by gtest on a mismatch, so a failing case shows each shell as, for example, "{16,0
// v1 d10 y200 sub}".
std::ostream& operator<<(std::ostream& out, const Made& m) {
    return out << "{" << m.dx << "," << m.dy << " v" << m.variant << " d" << m.damage << " y" << m.y
               << (m.subShot ? " sub" : "") << "}";
}

// Snapshots active shells in pool order, so each expected vector lists shots in the slots
// FireHeroineShots filled, main shot first.
std::vector<Made> ActiveShells() {
    std::vector<Made> out;
    for (const Shell& s : ShotPool)
        if (s.active) out.push_back({s.dx, s.dy, s.variant, s.damage, s.y, s.subShot != 0});
    return out;
}

// Value-initialises every record, so a case sees only the shells it makes itself.
void ClearPool() {
    for (Shell& s : ShotPool) s = Shell{};
}

// One firing from (100, 200) per case; the table fixes motion, variant and damage per heroine and
// power, e.g. mikoto's damage is her attack 10 at power 0 and 12 from power 1 on.
TEST_F(HeroineShots, PatternsByHeroineAndPower) {
    struct PatternCase {
        int heroine, power;
        std::vector<Made> made;
    };
    // Attack: tukino 10, mikoto 10, sayo 6, hikari 15 (citrine adds none). Fired from y 200.
    const PatternCase cases[] = {
        {0, 0, {{16, 0, 0, 10, 200, false}}},
        {0, 1, {{16, 0, 1, 12, 200, false}}},
        {0, 2, {{16, 0, 1, 10, 200, false}, {15, -3, 1, 10, 200, false}, {15, 3, 1, 10, 200, false}}},
        {0, 3, {{16, 0, 1, 10, 200, false}, {15, -3, 1, 10, 200, false}, {15, 3, 1, 10, 200, false}}},
        {1, 0, {{16, 0, 4, 10, 200, false}}},
        {1, 1, {{16, 0, 4, 12, 200, false}}},
        {1, 2, {{16, 0, 4, 12, 200, false}}},
        {1, 3, {{16, 0, 4, 12, 200, false}}},
        {2, 0, {{16, 0, 2, 6, 200, false}}},
        {2, 1, {{16, 0, 2, 8, 200, false}}},
        {2, 2, {{16, 0, 2, 8, 200, false}, {0, 0, 3, 11, 200, true}}},
        {2, 3, {{16, 0, 2, 8, 200, false}, {0, 0, 3, 11, 200, true}}},
        {3, 0, {{16, 0, 6, 15, 200, false}}},
        {3, 1, {{16, 0, 6, 17, 200, false}}},
        {3, 2, {{18, 0, 6, 19, 200, false}}},
        {3, 3, {{20, 0, 6, 21, 195, false}}},   // hikari's shots start 5 higher at power 3
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE("heroine " + std::to_string(c.heroine) + " power " + std::to_string(c.power));
        SetUpAs(c.heroine);
        ClearPool();
        Heroine.ShotPower = c.power;
        // Sayo's homing shot depends on SubShotLimit, set here as ApplyPowerUp leaves it (5 at
        // power 3, 2 at power 2); powers 0 and 1 make no sub-shot, so their value does not matter.
        SubShotLimit = c.power == 3 ? 5 : 2;
        FireHeroineShots(100, 200);
        EXPECT_EQ(ActiveShells(), c.made);
        // Every shot, main or sub, is kind 1 and uses animation set 200 with the sequence equal to
        // its variant.
        for (const Shell& s : ShotPool) {
            if (!s.active) continue;
            EXPECT_EQ(s.kind, 1);
            EXPECT_EQ(AnimationSlots.slotSet[s.animSlot], 200);
            EXPECT_EQ(AnimationSlots.slotSequence[s.animSlot], s.variant);
        }
    }
}

// With specialActive set, each case must leave exactly one counted homing shot, whatever the
// power.
TEST_F(HeroineShots, SayoDuringHerSpecialFiresHomingShotsAtEveryPower) {
    struct PowerCase {
        int power;
        std::vector<Made> made;
    };
    // Attack 6. Below power 2 the special adds a main shot and a homing shot
    // to the one she fires anyway, all with the low-power motion; from power 2
    // she fires her usual pair.
    const PowerCase cases[] = {
        {0, {{16, 0, 2, 6, 200, false}, {16, 0, 2, 6, 200, false}, {16, 0, 2, 6, 200, true}}},
        {1, {{16, 0, 2, 8, 200, false}, {16, 0, 2, 8, 200, false}, {16, 0, 2, 8, 200, true}}},
        {2, {{16, 0, 2, 8, 200, false}, {0, 0, 3, 11, 200, true}}},
        {3, {{16, 0, 2, 8, 200, false}, {0, 0, 3, 11, 200, true}}},
    };
    for (const PowerCase& c : cases) {
        SCOPED_TRACE("power " + std::to_string(c.power));
        SetUpAs(2);
        ClearPool();
        Heroine.ShotPower = c.power;
        Heroine.stats.specialActive = 1;
        // The special raises the limit by 3, as special_test shows; here it is set directly.
        SubShotLimit = 3;
        FireHeroineShots(100, 200);
        EXPECT_EQ(ActiveShells(), c.made);
        EXPECT_EQ(Heroine.liveSubShots, 1);
        for (const Shell& s : ShotPool) {
            if (s.active && s.subShot) {
                // 1.570796 rad is a quarter turn; with y growing downward that points straight
                // down.
                EXPECT_DOUBLE_EQ(s.heading, 1.570796);   // straight down
            }
        }
    }
}

// Six firings at power 2 would make six homing shots, but with the limit at 2 only two exist and
// liveSubShots stops at 2; ApplyPowerUp(0) sets the limit without raising the power.
TEST_F(HeroineShots, SayoNeverHasMoreHomingShotsThanHerLimit) {
    SetUpAs(2);
    Heroine.ShotPower = 2;
    ApplyPowerUp(0);
    EXPECT_EQ(SubShotLimit, 2);
    for (int i = 0; i < 6; ++i) FireHeroineShots(100, 200);
    EXPECT_EQ(ActiveShots(true), 2);
    EXPECT_EQ(Heroine.liveSubShots, 2);

    // A full pool drops the homing shot but counts it all the same.
    SetUpAs(2);
    Heroine.ShotPower = 2;
    ClearPool();
    // Only slot 0 is free, so the main shot takes it and the homing shot finds no room, yet
    // liveSubShots still goes to 1.
    for (Shell& s : ShotPool) s.active = 1;
    ShotPool[0].active = 0;
    FireHeroineShots(100, 200);
    EXPECT_EQ(ActiveShots(true), 0);
    EXPECT_EQ(Heroine.liveSubShots, 1);
}

// Holding the shot key fires on the first held frame and then every 9 frames; the pose string
// records the heroine's animation set (slot 0) after each frame.
TEST_F(HeroineShots, AutoRepeatEveryIntervalPlusOneAndThePoses) {
    SetUpAs(0);
    // An idle frame first, so the press starts from a released key.
    Frame();
    std::string fired, pose;
    for (int i = 0; i < 20; ++i) {
        const int before = ActiveShots(false);
        Frame(kShotKey);
        fired += ActiveShots(false) > before ? 'F' : '.';
        pose += static_cast<char>('0' + AnimationSlots.slotSet[0]);
    }
    EXPECT_EQ(fired, "F........F........F.");
    // The firing pose starts on the second frame without a shot after the press.
    EXPECT_EQ(pose, "00222222222222222222");
    EXPECT_EQ(ShotFiring, 1);
    // After release ShotFiring stays 1 for one frame and the firing set 2 remains; only the second
    // released frame returns to the idle set 0.
    Frame();   // released: the first look clears the hold
    EXPECT_EQ(ShotFiring, 1);
    EXPECT_EQ(AnimationSlots.slotSet[0], 2);
    Frame();   // the next look starts the idle pose
    EXPECT_EQ(ShotFiring, 0);
    EXPECT_EQ(AnimationSlots.slotSet[0], 0);
}

// Each case gives the firing set and sequence after three held frames and the idle set two frames
// after release, where the sequence is the heroine's index. A metamorphosis moves set 2 to 11 and
// set 0 to 10; hikari uses set 13 at power 2 and set 14 at power 3 in a metamorphosis.
TEST_F(HeroineShots, FiringPosesInAMetamorphosisAndForHikariAtHighPower) {
    struct PoseCase {
        int heroine, power;
        bool metamorphosis;
        int set, sequence, idleSet;
    };
    const PoseCase cases[] = {
        {1, 0, false, 2, 1, 0}, {1, 0, true, 11, 1, 10}, {3, 1, false, 2, 3, 0},
        {3, 2, false, 13, 0, 0}, {3, 3, true, 14, 1, 10},
    };
    for (const PoseCase& c : cases) {
        SCOPED_TRACE("heroine " + std::to_string(c.heroine) + " power " + std::to_string(c.power));
        SetUpAs(c.heroine);
        Heroine.ShotPower = c.power;
        Heroine.stats.metamorphosisActive = c.metamorphosis ? 1 : 0;
        // Three idle frames, three held frames (long enough for the firing pose), then two
        // released frames, which the auto-repeat test shows is when the idle pose starts.
        Frames(3);
        Frames(3, kShotKey);
        EXPECT_EQ(AnimationSlots.slotSet[0], c.set);
        EXPECT_EQ(AnimationSlots.slotSequence[0], c.sequence);
        Frames(2);
        EXPECT_EQ(AnimationSlots.slotSet[0], c.idleSet);
        EXPECT_EQ(AnimationSlots.slotSequence[0], c.heroine);
    }
}

// The shot is placed at the heroine's x + 50, y + 19 and moved once in the frame it is made: 40 +
// 50 + 16 = 106 and 150 + 19 = 169.
TEST_F(HeroineShots, AShotMovesInTheFrameItIsMadeAndIsDrawnInTheFrameItLeaves) {
    // A white 20 by 20 bitmap on disk gives the shot picture the width 20 checked below.
    std::filesystem::create_directories("img/shell");
    WriteSolid("img/shell/tuki_nor20.bmp", 20, 20, 0xffffff);
    SetUpAs(0);
    Frame();
    Frame(kShotKey);
    ASSERT_EQ(ActiveShots(false), 1);
    EXPECT_EQ(ShotPool[0].x, 40 + 50 + 16);
    EXPECT_EQ(ShotPool[0].y, 150 + 19);
    EXPECT_EQ(ShotPool[0].width, 20);

    // From the right edge: x 580 + 50 + 16 = 646 is past 620, yet tested and drawn.
    SetUpAs(0);
    ClearPool();
    for (Enemy& e : EnemyPool) e = Enemy{};
    // Hit box 650 to 690 by 160 to 200; the shot at (646, 169), 20 wide, overlaps it only in the
    // frame it leaves the screen.
    Enemy& beyond = EnemyPool[0];   // just past the edge, where only a leaving shot reaches
    beyond.active = 1;
    beyond.hitX = 650;
    beyond.hitY = 160;
    beyond.hitWidth = beyond.hitHeight = 40;
    beyond.hitPoints = 100;
    Heroine.x = 580;
    Frame();
    Frame(kShotKey);
    // The shot is already inactive after this frame, yet it was drawn at (646, 169) and hit the
    // enemy for tukino's attack 10.
    EXPECT_EQ(ActiveShots(false), 0);
    EXPECT_TRUE(Logged(DrawAt(ShotPictures[0], 646, 169)));
    EXPECT_EQ(beyond.hitPoints, 100 - 10);
}

// Picture 0 gives shots a 0 by 0 size, so the bounds test only the moved position: a shot stays
// while 0 <= x <= 640 and 0 <= y <= 480, e.g. 624 + 16 = 640 stays and 625 + 16 = 641 leaves.
TEST_F(HeroineShots, ShotsLeaveByEveryEdge) {
    SetUpAs(0);
    ShotPictures[0] = 0;   // no picture: 0 x 0
    struct EdgeCase {
        int x, y, dx, dy;
        bool staysActive;
    };
    const EdgeCase cases[] = {
        {624, 100, 16, 0, true}, {625, 100, 16, 0, false}, {100, 2, 0, -2, true}, {100, 1, 0, -2, false},
        {100, 478, 0, 2, true},  {100, 479, 0, 2, false},  {1, 100, -1, 0, true}, {0, 100, -1, 0, false},
    };
    for (const EdgeCase& c : cases) {
        ClearPool();
        Shell& s = ShotPool[0];
        s.active = 1;
        s.kind = 1;
        s.x = c.x;
        s.y = c.y;
        s.dx = c.dx;
        s.dy = c.dy;
        UpdateHeroineShots();
        EXPECT_EQ(s.active, c.staysActive ? 1 : 0) << c.x << "," << c.y;
    }
    // Bullets and skill shells in the pool are not the shot loop's.
    ClearPool();
    for (int i = 0; i < 2; ++i) {
        ShotPool[i].active = 1;
        ShotPool[i].x = 10;
        ShotPool[i].dx = 5;
    }
    ShotPool[0].kind = 2;
    ShotPool[1].kind = 1;
    ShotPool[1].skillMade = 1;
    UpdateHeroineShots();
    EXPECT_EQ(ShotPool[0].x, 10);
    EXPECT_EQ(ShotPool[1].x, 10);
}

// A power-up raises ShotPower up to 3 and adds 100 to the score once it is there; in a
// metamorphosis savedShotPower is raised instead, scoring 100 once it is at 3.
TEST_F(HeroineShots, PowerUpRaisesToThreeThenScores) {
    struct PowerCase {
        bool metamorphosis;
        int power, saved;
        int powerAfter, savedAfter, scoreAfter;
    };
    const PowerCase cases[] = {
        {false, 0, 0, 1, 0, 0},
        {false, 2, 0, 3, 0, 0},
        {false, 3, 0, 3, 0, 100},
        {true, 3, 1, 3, 2, 0},
        {true, 3, 3, 3, 3, 100},
    };
    for (const PowerCase& c : cases) {
        SetUpAs(1);
        Heroine.stats.score = 0;
        Heroine.stats.metamorphosisActive = c.metamorphosis ? 1 : 0;
        Heroine.ShotPower = c.power;
        Heroine.savedShotPower = c.saved;
        ApplyPowerUp(1);
        EXPECT_EQ(Heroine.ShotPower, c.powerAfter);
        EXPECT_EQ(Heroine.savedShotPower, c.savedAfter);
        EXPECT_EQ(Heroine.stats.score, c.scoreAfter);
    }
}

// Keeps the "load ..." lines of the headless log, cut before " -> ", so the expectations name the
// files and not what each load returned.
std::vector<std::string> LoadedPictures() {
    std::vector<std::string> out;
    for (const std::string& line : HeadlessLog())
        if (line.rfind("load ", 0) == 0) out.push_back(line.substr(0, line.find(" -> ")));
    return out;
}

// ApplyPowerUp(0) keeps the power and reloads that power's pictures; paths are written with
// backslashes, and powers that share pictures load the same files.
TEST_F(HeroineShots, PowerUpReloadsThePicturesOfThePower) {
    struct ReloadCase {
        int heroine, power;
        std::vector<std::string> files;
    };
    const ReloadCase cases[] = {
        {0, 0, {"load divided img\\shell\\tuki_nor20.bmp 1"}},
        {0, 2, {"load divided img\\shell\\tuki_nor25.bmp 3"}},
        {0, 3, {"load divided img\\shell\\tuki_nor25.bmp 3", "load divided img\\shell\\tuki_sub01.bmp 2"}},
        {1, 1, {"load divided img\\shell\\miko_nor25.bmp 4"}},
        {1, 2,
         {"load divided img\\shell\\miko_nor25.bmp 4", "load divided img\\shell\\miko_sub02.bmp 1",
          "load divided img\\shell\\miko_sub03.png 3", "load image img\\shell\\miko_sub01.bmp"}},
        {2, 0, {"load divided img\\shell\\sayo_nor20.bmp 2"}},
        {2, 3, {"load divided img\\shell\\sayo_nor25.bmp 2", "load divided img\\shell\\sayo_sub01.bmp 3"}},
        {3, 1, {"load divided img\\shell\\hika_nor25_1.bmp 1"}},
        {3, 2, {"load divided img\\shell\\hika_nor25_2.bmp 1"}},
        {3, 3, {"load divided img\\shell\\hika_nor30.bmp 1"}},
    };
    for (const ReloadCase& c : cases) {
        SCOPED_TRACE("heroine " + std::to_string(c.heroine) + " power " + std::to_string(c.power));
        SetUpAs(c.heroine);
        Heroine.ShotPower = c.power;
        ApplyPowerUp(0);
        EXPECT_EQ(LoadedPictures(), c.files);
    }
}

// Each of the three calls ends at power 3, so each adds a guard record, the first parked at (-100,
// -100); only the call made at power 3 with a raise scores 100.
TEST_F(HeroineShots, PowerUpSideEffectsGuardIntervalAndLimit) {
    // Tukino: one more guard record at every call at power 3.
    SetUpAs(0);
    Heroine.ShotPower = 2;
    ApplyPowerUp(1);
    ApplyPowerUp(1);
    ApplyPowerUp(0);
    EXPECT_EQ(ActiveShots(true), 3);
    EXPECT_EQ(ShotPool[0].x, -100);
    EXPECT_EQ(ShotPool[0].y, -100);
    EXPECT_EQ(Heroine.stats.score, 100);

    // Hikari: interval 6 from power 3.
    SetUpAs(3);
    Heroine.ShotPower = 2;
    ApplyPowerUp(1);
    EXPECT_EQ(Heroine.ShotInterval, 6);

    // Sayo: the limit follows the power unless her special runs.
    SetUpAs(2);
    Heroine.ShotPower = 1;
    ApplyPowerUp(1);
    EXPECT_EQ(SubShotLimit, 2);
    ApplyPowerUp(1);
    EXPECT_EQ(SubShotLimit, 5);
    Heroine.stats.specialActive = 1;
    SubShotLimit = 8;
    ApplyPowerUp(0);
    EXPECT_EQ(SubShotLimit, 8);

    // In a metamorphosis the pictures stay those of power 3.
    SetUpAs(1);
    Heroine.stats.metamorphosisActive = 1;
    Heroine.ShotPower = 3;
    Heroine.savedShotPower = 0;
    ClearHeadlessLog();
    ApplyPowerUp(1);
    EXPECT_EQ(LoadedPictures()[0], "load divided img\\shell\\miko_nor25.bmp 4");
}

// A hit leaves the gauge unchanged for five frames and raises it on the sixth: by 5 per guard, by
// 2 in a metamorphosis, never past 148. SpUnits then becomes the new gauge divided by 18, e.g. 105
// / 18 = 5; starting at 148 nothing changes and SpUnits stays 0. A hit refills only once.
TEST_F(HeroineShots, TukinoGuardRefillsTheGaugeOnTheSixthFrameOfAHit) {
    struct GuardCase {
        int guards;
        bool metamorphosis;
        int gauge, after;
    };
    const GuardCase cases[] = {
        {1, false, 100, 105}, {1, false, 146, 148}, {2, false, 100, 110}, {2, false, 146, 148},
        {1, true, 100, 102},  {1, false, 148, 148},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.guards) + " guards at " + std::to_string(c.gauge));
        SetUpAs(0);
        ClearPool();
        Heroine.ShotPower = 3;
        for (int i = 0; i < c.guards; ++i) ApplyPowerUp(0);
        Heroine.stats.metamorphosisActive = c.metamorphosis ? 1 : 0;
        Heroine.stats.hitPoints = 100;
        SpGauge = c.gauge;
        SpUnits = 0;
        // Setting the invincible frames stands for a hit taken in this frame.
        Heroine.stats.invincibleFrames = 60;   // hit in this frame's enemy phase
        Frames(5);
        EXPECT_EQ(SpGauge, c.gauge);
        Frame();
        EXPECT_EQ(SpGauge, c.after);
        EXPECT_EQ(SpUnits, c.gauge < 148 ? c.after / 18 : 0);
        Frames(20);
        EXPECT_EQ(SpGauge, c.after);
    }
}

// The guard picture alternates between 601 and 602 at hitX + 36, hitY - 18 only while invincible;
// with GuardTimer at 0 the first switch comes on the second frame, then every 10 frames.
TEST_F(HeroineShots, TukinoGuardShowsOnlyWhileInvincibleAtPowerThree) {
    SetUpAs(0);
    Heroine.ShotPower = 3;
    ApplyPowerUp(0);
    SubShotPictures[0] = 601;
    SubShotPictures[1] = 602;
    GuardTimer = 0;
    GuardFrame = 0;
    Frame();
    // The prefix "draw 60" matches draws of both 601 and 602.
    EXPECT_TRUE(Lines("draw 60").empty());   // not invincible
    Heroine.stats.invincibleFrames = 60;
    std::string frames;
    for (int i = 0; i < 21; ++i) {
        ClearHeadlessLog();
        Frame();
        frames += Logged(DrawAt(601, Heroine.hitX + 36, Heroine.hitY - 18)) ? 'a' : 'b';
    }
    // The timer starts at 0: the first switch on the second frame, then every 10 frames.
    EXPECT_EQ(frames, "abbbbbbbbbbaaaaaaaaaa");
}

// Over 330 frames the unit draws five random words: its launch x on frame 1 and one heading per
// shot. It waits until frame 242, fires four shots from frame 265 on, 17 frames apart, and ends
// sinking in state 3 with ready cleared. Its x stays between 0 and 100, and it is ready again 7
// frames later.
TEST_F(HeroineShots, MikotoSupportUnitAtPowerTwo) {
    SetUpAs(1);
    Heroine.ShotPower = 2;
    SupportUnit = SupportUnitState{};
    SupportUnit.ready = 1;
    const uint64_t words = RandomWordsUsed();
    std::vector<int> drawFrames;   // frames in which a number was drawn
    int risingFrom = 0;
    // A frame that advances the random counter is one in which the unit drew a number.
    for (int frame = 1; frame <= 330; ++frame) {
        const uint64_t before = RandomWordsUsed();
        Frame();
        if (RandomWordsUsed() > before) drawFrames.push_back(frame);
        if (risingFrom == 0 && SupportUnit.state == 1) risingFrom = frame;
    }
    EXPECT_EQ(risingFrom, 242);   // waits 242 frames, then rises
    // The unit's x at the launch, then one heading per shot: four shots 17
    // frames apart, the first on the second frame in place; then it sinks.
    EXPECT_EQ(drawFrames, (std::vector<int>{1, 265, 282, 299, 316}));
    EXPECT_EQ(RandomWordsUsed() - words, 5u);
    EXPECT_EQ(SupportUnit.state, 3);
    EXPECT_EQ(SupportUnit.ready, 0);
    EXPECT_GE(SupportUnit.x, 0);
    EXPECT_LE(SupportUnit.x, 100);
    Frames(7);   // back at the bottom: ready for the next launch
    EXPECT_EQ(SupportUnit.ready, 1);
}

// Launched from the bottom it rises 21 frames to y 438; its shots follow
// every reload + 2 frames, the first on its second frame there.
TEST_F(HeroineShots, MikotoSupportUnitByPowerAndDuringHerSpecial) {
    // Power 3 waits less (rising from frame 222) and fires 7 shots 12 apart; her special starts
    // the rise on frame 2 and fires 55 shots 6 apart at any power. The first shot is always 23
    // frames after the rise starts.
    struct LaunchCase {
        const char* name;
        int power;
        bool special;
        int firstRisingFrame, shots, apart;
    };
    const LaunchCase cases[] = {
        {"power 2", 2, false, 242, 4, 17},
        {"power 3", 3, false, 222, 7, 12},
        {"special at power 0", 0, true, 2, 55, 6},
        {"special at power 3", 3, true, 2, 55, 6},   // the special's launch comes first
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpAs(1);
        ClearPool();
        Heroine.ShotPower = c.power;
        Heroine.stats.specialActive = c.special ? 1 : 0;
        SupportUnit = SupportUnitState{};
        SupportUnit.ready = 1;
        int risingFrom = 0;
        std::vector<int> shotFrames;
        // Stops at state 3, the sinking state, with 700 frames as a bound.
        for (int frame = 1; frame <= 700 && SupportUnit.state != 3; ++frame) {
            const int before = SupportUnit.shotsFired;
            Frame();
            if (risingFrom == 0 && SupportUnit.state == 1) risingFrom = frame;
            if (SupportUnit.shotsFired > before) shotFrames.push_back(frame);
        }
        EXPECT_EQ(risingFrom, c.firstRisingFrame);
        ASSERT_EQ(static_cast<int>(shotFrames.size()), c.shots);
        EXPECT_EQ(shotFrames.front(), c.firstRisingFrame + 21 + 2);
        for (size_t i = 1; i < shotFrames.size(); ++i) EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], c.apart) << i;
        // It sinks back in 21 frames; while her special runs it does not get ready there.
        int sinking = 0;
        // Counts frames until the unit is ready, up to 30: 21 without the special; with it, the
        // unit never becomes ready.
        while (sinking < 30 && !SupportUnit.ready) {
            Frame();
            ++sinking;
        }
        EXPECT_EQ(sinking, c.special ? 30 : 21);
        EXPECT_EQ(SupportUnit.ready, c.special ? 0 : 1);
    }
}

// Sixty support shots each get one of eight headings, 0.1 to 0.8, and the fixed step, variant 5
// and damage 15 given for it below.
TEST_F(HeroineShots, MikotoSubShotsRiseByTheirHeading) {
    // The step of each of the eight headings, 0.1 to 0.8.
    const int steps[8][2] = {{11, -1}, {11, -2}, {11, -3}, {11, -4}, {10, -5}, {9, -6}, {9, -7}, {8, -8}};
    SetUpAs(1);
    Heroine.ShotPower = 2;
    for (int i = 0; i < 60; ++i) SpawnHeroineShot(1, 0, 100, 400);
    int checked = 0;
    for (const Shell& s : ShotPool) {
        if (!s.active) continue;
        // Rounds the heading to the nearest tenth and takes its index, e.g. 0.3 gives 3 and then k
        // = 2.
        const int k = static_cast<int>(s.heading * 10 + 0.5) - 1;
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 8);
        EXPECT_EQ(s.dx, steps[k][0]);
        EXPECT_EQ(s.dy, steps[k][1]);
        EXPECT_EQ(s.variant, 5);
        EXPECT_EQ(s.damage, 15);
        ++checked;
    }
    EXPECT_EQ(checked, 60);
    // They leave by the right and the top edges only.
    ShotPool[0].x = 100;
    ShotPool[0].y = 470;
    ShotPool[0].dx = 1;
    ShotPool[0].dy = 20;
    ShotPool[1].x = 100;
    ShotPool[1].y = 3;
    ShotPool[1].dy = -4;
    ShotPool[2].x = 615;
    ShotPool[2].dx = 6;
    ShotPool[2].width = 20;
    for (int i = 0; i < 3; ++i) UpdateMikotoSubShot(ShotPool[i]);
    EXPECT_EQ(ShotPool[0].active, 1);   // below the bottom edge
    EXPECT_EQ(ShotPool[1].active, 0);
    EXPECT_EQ(ShotPool[2].active, 0);   // 621 > 640 - 20
}

// With no free record the spawn draws no random word; freeing slot 89 lets the next spawn draw
// exactly one word and become a sub-shot there.
TEST_F(HeroineShots, AFullPoolDrawsNoNumberForASupportShot) {
    SetUpAs(1);
    for (Shell& s : ShotPool) {
        s.active = 1;
        s.kind = 1;
        s.skillMade = 1;
    }
    const uint64_t words = RandomWordsUsed();
    SpawnHeroineShot(1, 0, 100, 400);
    EXPECT_EQ(RandomWordsUsed(), words);
    ShotPool[89].active = 0;
    SpawnHeroineShot(1, 0, 100, 400);
    EXPECT_EQ(RandomWordsUsed(), words + 1);
    EXPECT_EQ(ShotPool[89].subShot, 1);
}

// The homing shot aims at 16 past the x and y of the first active enemy, dying or not, so
// EnemyPool[3] wins over EnemyPool[7]. It turns 8 degrees a frame toward its target, then steps by
// the truncated cosine and sine of the heading times SubShotSpeed.
TEST_F(HeroineShots, SayoHomingShotTurnsTowardTheFirstEnemyOrCirclesNearHer) {
    SetUpAs(2);
    SubShotSpeed = 5.0;
    for (Enemy& e : EnemyPool) e.active = 0;
    EnemyPool[3].active = 1;
    EnemyPool[3].dying = 1;   // dying ones count
    EnemyPool[3].x = 300;
    EnemyPool[3].y = 100;
    EnemyPool[7].active = 1;
    Shell shell{};
    shell.active = 1;
    shell.kind = 1;
    shell.subShot = 1;
    shell.x = 90;
    shell.y = 169;
    shell.heading = 1.570796;
    // Target (316, 116) is up and to the right of a shot heading down: the
    // heading falls by 8 degrees, then the step is trunc(5 cos 1.43117) = 0, trunc(5 sin 1.43117) = 4.
    UpdateSayoSubShot(shell);
    // 0.13962631111111112 rad is the 8-degree turn.
    EXPECT_DOUBLE_EQ(shell.heading, 1.570796 - 0.13962631111111112);
    EXPECT_EQ(shell.x, 90);
    EXPECT_EQ(shell.y, 173);

    // No enemy: toward (x - 16, y - 16) of the heroine, (24, 134) here, up and
    // behind a shot heading right: the heading falls, then the step.
    for (Enemy& e : EnemyPool) e.active = 0;
    shell.heading = 0.0;
    shell.x = 200;
    shell.y = 300;
    UpdateSayoSubShot(shell);
    EXPECT_DOUBLE_EQ(shell.heading, -0.13962631111111112);
    EXPECT_EQ(shell.x, 204);   // trunc(5 cos -0.1396) = 4
    EXPECT_EQ(shell.y, 300);   // trunc(5 sin -0.1396) = 0
    EXPECT_EQ(shell.active, 1);
}

}  // namespace
