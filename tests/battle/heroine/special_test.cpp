/*
 * Steps the special through UpdateSpecial, called alone or in whole frames, the battle frame's
 * order being the special before the heroine. The cut-in opens from the middle over 21 frames
 * (state 1), is drawn at 155,0 during a 128-frame fade (state 2), then each heroine's phase runs
 * (state 3) until specialActive clears. The Special fixture's StartAs sets the heroine, power,
 * cut-in and flash picture numbers and hit position, then clears the log so each case reads only
 * its own draws. The heroines' effects land on the last opening frame; later cases check their
 * timing against metamorphosis and the shared fade and flash state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_setup.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine_kit.h"
#include "battle/heroine/metamorphosis.h"
#include "battle/status_display.h"
#include "frame/fades.h"

namespace {

// Picture numbers given to the cut-in and flash, so their draw lines can be told apart in the log.
constexpr int kCutIn = 902;
constexpr int kFlash = 901;
constexpr int kOpeningFrames = 21;
constexpr int kFadeFrames = 128;

class Special : public HeroineKit {
protected:
    // Raises the power one step per ApplyPowerUp(1) call from SetUpAs's power.
    void StartAs(int heroine, int power = 0) {
        SetUpAs(heroine);
        for (int i = 0; i < power; ++i) ApplyPowerUp(1);
        Heroine.cutInPicture = kCutIn;
        FlashPicture = kFlash;
        Heroine.hitX = 100;
        Heroine.hitY = 200;
        Heroine.stats.specialActive = 1;
        ClearHeadlessLog();
    }

    // Special frames until it ends (or `limit`), the battle frame's way:
    // the special before the heroine.
    int RunToEnd(int limit = 2000) {
        // The limit stops a special that never ends from hanging the test.
        int frames = 0;
        while (Heroine.stats.specialActive && frames < limit) {
            UpdateSpecial();
            ++frames;
        }
        return frames;
    }
};

// The cut-in's half width grows 8 a frame and is 160 on the last opening frame, e.g. frame 3
// stretches it over x 296 to 344; from then on it is drawn, not stretched, until the fade ends.
TEST_F(Special, CutInOpensFromTheMiddleThenFadesForItsHundredAndTwentyEightFrames) {
    StartAs(HeroineMikoto);
    for (int frame = 1; frame <= kOpeningFrames; ++frame) {
        SCOPED_TRACE(frame);
        ClearHeadlessLog();
        UpdateSpecial();
        const int half = frame < kOpeningFrames ? 8 * frame : 160;
        const std::string at = std::to_string(320 - half) + ",0-" + std::to_string(320 + half) + ",480";
        EXPECT_EQ(Lines("stretch"), std::vector<std::string>{"stretch " + std::to_string(kCutIn) + " " + at});
        EXPECT_EQ(SpecialState, frame < kOpeningFrames ? 1 : 2);
    }
    int fade = 0;
    while (SpecialState == 2 && fade < 200) {
        ClearHeadlessLog();
        UpdateSpecial();
        ++fade;
        EXPECT_TRUE(Lines("stretch").empty());
        EXPECT_EQ(Lines("draw " + std::to_string(kCutIn)),
                  std::vector<std::string>{"draw " + std::to_string(kCutIn) + " at 155,0"});
    }
    EXPECT_EQ(fade, kFadeFrames);
    EXPECT_EQ(SpecialState, 3);
    // At the end the shared fade level is back at 255.
    EXPECT_EQ(PictureFadeOutAlpha, 255);   // the shared level is ready for the next fade
}

// Total special frames are the opening, the fade, the heroine's timer and 2 more, e.g. mikoto 21 +
// 128 + 400 + 2 = 551.
TEST_F(Special, EachHeroineRunsForTheFadeAndHerTimerPlusTwo) {
    const struct {
        int heroine, timer;
    } cases[] = {{HeroineTukino, 900}, {HeroineMikoto, 400}, {HeroineSayo, 900}, {HeroineHikari, 160}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heroine);
        StartAs(c.heroine);
        EXPECT_EQ(RunToEnd(), kOpeningFrames + kFadeFrames + c.timer + 2);
        EXPECT_EQ(SpecialState, 0);
        EXPECT_EQ(Heroine.stats.specialActive, 0);
    }
}

// The opening's last frame heals 20; then one point on frames 2, 34, ... of the 128 + 902 frames
// after it, 33 heals in all, so the deficit goes 100 to 80 to 47.
TEST_F(Special, TukinoHealsTwentyAtTheOpeningThenOneEveryThirtyTwoFrames) {
    StartAs(HeroineTukino);
    HeroineStats& s = Heroine.stats;
    s.hitPoints = s.maxHitPoints - 100;
    for (int frame = 1; frame < kOpeningFrames; ++frame) UpdateSpecial();
    EXPECT_EQ(s.hitPoints, s.maxHitPoints - 100);
    UpdateSpecial();
    EXPECT_EQ(s.hitPoints, s.maxHitPoints - 80);
    std::vector<int> healed;
    for (int frame = 1; s.specialActive; ++frame) {
        const int before = s.hitPoints;
        UpdateSpecial();
        if (s.hitPoints != before) healed.push_back(frame);
    }
    ASSERT_EQ(healed.size(), 33u);
    EXPECT_EQ(healed.front(), 2);
    EXPECT_EQ(healed[1], 34);
    EXPECT_EQ(s.hitPoints, s.maxHitPoints - 47);

    // Never past the maximum.
    StartAs(HeroineTukino);
    // Starting 5 below the maximum, the heals stop at it.
    s.hitPoints = s.maxHitPoints - 5;
    RunToEnd();
    EXPECT_EQ(s.hitPoints, s.maxHitPoints);
}

// Below power 2 the first special frame tries to load the support unit's picture; with the load
// failing the picture number becomes -1. The 15 hit points and the launch come on the opening's
// last frame, also counted in HpLost and the bar.
TEST_F(Special, MikotoPaysFifteenHitPointsAndLaunchesTheSupportUnit) {
    StartAs(HeroineMikoto);
    HeroineStats& s = Heroine.stats;
    SupportUnitPicture = 0;
    SupportUnit.ready = 0;
    UpdateSpecial();
    // Its pictures are loaded below power 2 (the folder is empty: the loads fail).
    EXPECT_EQ(Lines("load image img\\shell\\miko_sub01.bmp").size(), 1u);
    EXPECT_EQ(SupportUnitPicture, -1);
    for (int frame = 2; frame < kOpeningFrames; ++frame) UpdateSpecial();
    EXPECT_EQ(s.hitPoints, s.maxHitPoints);
    EXPECT_EQ(SupportUnit.ready, 0);
    UpdateSpecial();
    EXPECT_EQ(s.hitPoints, s.maxHitPoints - 15);
    EXPECT_EQ(HpLost, 15);
    EXPECT_DOUBLE_EQ(HpBarLost, 15 / HpBarScale);
    EXPECT_EQ(SupportUnit.ready, 1);

    // At power 2 the pictures are there already.
    StartAs(HeroineMikoto, 2);
    SupportUnitPicture = 0;
    UpdateSpecial();
    EXPECT_EQ(SupportUnitPicture, 0);
    EXPECT_TRUE(Lines("load image img\\shell\\miko_sub01.bmp").empty());
}

// Full frames run between special frames so death from the cost is detected: 15 hit points or
// fewer dies, 16 survives.
TEST_F(Special, MikotoDiesOfItAtFifteenHitPointsOrFewer) {
    for (int hp : {15, 16}) {
        SCOPED_TRACE(hp);
        StartAs(HeroineMikoto);
        Frame();
        Heroine.stats.hitPoints = hp;
        for (int frame = 1; frame <= kOpeningFrames; ++frame) {
            UpdateSpecial();
            Frame();
        }
        EXPECT_EQ(Heroine.stats.dead, hp <= 15 ? 1 : 0);
    }
}

// While running, her speed is 3 below base, the limit 3 above, and homing shots move 7.5 instead
// of 5.0; at the end the limit returns to the power's value: 0, 2 or 5.
TEST_F(Special, SayoIsSlowerWithMoreFasterHomingShotsAndGetsHerLimitBack) {
    for (int power : {0, 2, 3}) {
        SCOPED_TRACE(power);
        StartAs(HeroineSayo, power);
        HeroineStats& s = Heroine.stats;
        const int limit = SubShotLimit;
        for (int frame = 1; frame <= kOpeningFrames; ++frame) UpdateSpecial();
        EXPECT_EQ(s.speed, s.baseSpeed - 3);
        EXPECT_EQ(SubShotLimit, limit + 3);
        EXPECT_DOUBLE_EQ(SubShotSpeed, 7.5);
        RunToEnd();
        EXPECT_EQ(s.speed, s.baseSpeed);
        EXPECT_DOUBLE_EQ(SubShotSpeed, 5.0);
        EXPECT_EQ(SubShotLimit, power == 3 ? 5 : power == 2 ? 2 : 0);
    }
}

// The special takes 3 from speed 4 and a metamorphosis adds 2 on top; ending either undoes only
// its own change, 3 back to 1, then 1 back to 4.
TEST_F(Special, SayosSpeedAndAMetamorphosisEndingMeanwhileUndoOnlyTheirOwn) {
    StartAs(HeroineSayo);
    HeroineStats& s = Heroine.stats;
    ASSERT_EQ(s.speed, 4);
    for (int frame = 1; frame <= kOpeningFrames; ++frame) UpdateSpecial();
    EXPECT_EQ(s.speed, 1);
    StartMetamorphosis();
    EXPECT_EQ(s.speed, 3);
    EndMetamorphosis();
    EXPECT_EQ(s.speed, 1);
    RunToEnd();
    EXPECT_EQ(s.speed, 4);
}

// From the opening's last frame she cannot move or shoot until the special ends; on running frame
// 240 each active enemy loses 100 once, and the enemy bullet is cleared.
TEST_F(Special, HikariStandsStillAndStrikesEveryEnemyOnceOnTheTwoHundredFortiethFrame) {
    StartAs(HeroineHikari);
    HeroineStats& s = Heroine.stats;
    for (int i = 0; i < 3; ++i) {
        EnemyPool[i] = Enemy{};
        EnemyPool[i].active = 1;
        EnemyPool[i].hitPoints = 1000;
    }
    EnemyBulletPool[0] = Shell{};
    EnemyBulletPool[0].active = 1;
    EnemyBulletPool[0].kind = ShellKindEnemy;

    for (int frame = 1; frame < kOpeningFrames; ++frame) UpdateSpecial();
    EXPECT_EQ(s.moveLocked + s.shotLocked, 0);
    UpdateSpecial();
    EXPECT_EQ(s.moveLocked, 1);
    EXPECT_EQ(s.shotLocked, 1);

    std::vector<int> struck;
    int frame = 0;
    while (s.specialActive) {
        ++frame;
        const int before = EnemyPool[0].hitPoints;
        UpdateSpecial();
        if (EnemyPool[0].hitPoints != before) struck.push_back(frame);
        if (s.specialActive) {
            EXPECT_EQ(s.moveLocked, 1);
            EXPECT_EQ(s.shotLocked, 1);
        }
    }
    EXPECT_EQ(struck, std::vector<int>{240});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(EnemyPool[i].hitPoints, 900);
    EXPECT_EQ(EnemyBulletPool[0].active, 0);
    EXPECT_EQ(s.moveLocked + s.shotLocked, 0);
}

// Her strike lands once, on the 240th frame after the opening, whatever the
// shared picture-fade level or a metamorphosis did to the shared flash.
TEST_F(Special, HikariStrikesOnceOnTheTwoHundredFortiethFrameWhateverCameBefore) {
    const struct {
        const char* what;
        int staleFadeLevel;       // left by a picture fade abandoned half-way; 0: none
        bool diedDuringAFade;     // an earlier special stopped by her death
        int metamorphosisFrom;    // running frame a metamorphosis starts on; 0: none
    } cases[] = {
        {"a first special", 0, false, 0},
        {"after a fade abandoned half-way", 131, false, 0},
        {"after a special cut short in its fade", 0, true, 0},
        {"a metamorphosis during the rings", 0, false, 100},
        {"a metamorphosis during the strike", 0, false, 234},
    };
    // Each case must still strike once on frame 240 and end after 128 + 160 + 2 = 290 running
    // frames.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Heroine.stats.metamorphosisActive = 0;
        if (c.diedDuringAFade) {
            StartAs(HeroineHikari);
            for (int frame = 1; frame <= kOpeningFrames + 60; ++frame) UpdateSpecial();
        }
        // Starting again must stop an earlier special cut short in its fade.
        StartAs(HeroineHikari);   // the stage set-up stops a special cut short
        if (c.staleFadeLevel != 0) PictureFadeOutAlpha = c.staleFadeLevel;
        EnemyPool[0] = Enemy{};
        EnemyPool[0].active = 1;
        EnemyPool[0].hitPoints = 1000;
        for (int frame = 1; frame <= kOpeningFrames; ++frame) UpdateSpecial();
        std::vector<int> struck;
        int frame = 0;
        while (Heroine.stats.specialActive && frame < 1000) {
            ++frame;
            if (frame == c.metamorphosisFrom) StartMetamorphosis();
            const int before = EnemyPool[0].hitPoints;
            UpdateSpecial();
            // The metamorphosis is stepped after the special in each frame it is active.
            if (Heroine.stats.metamorphosisActive) UpdateMetamorphosis();
            if (EnemyPool[0].hitPoints != before) struck.push_back(frame);
        }
        EXPECT_EQ(struck, std::vector<int>{240});
        EXPECT_EQ(frame, kFadeFrames + 162);
        // Ends any metamorphosis so the next case starts without one.
        EndMetamorphosis();
    }
}

// Each ring lasts 23 frames around (115, 215): its size grows 4 a frame and its stretch is 270 - 2
// x size across, e.g. 262 at size 4 and 94 at size 88. Its blend starts at 243 and falls 12 a
// frame, so the 22nd frame's -9 is clamped to 0 and unseen. The 23rd frame starts a new 270-wide
// ring at 255.
TEST_F(Special, HikarisRingsCloseOnHerTwentyThreeFramesEachAndTheTwentySecondIsUnseen) {
    StartAs(HeroineHikari);
    for (int frame = 1; frame <= kOpeningFrames; ++frame) UpdateSpecial();
    std::vector<std::string> stretches, blends;
    for (int frame = 1; frame <= 24; ++frame) {
        ClearHeadlessLog();
        UpdateSpecial();
        // The ring's blend comes just before its draw (the cut-in's fade has its own).
        const int ring = IndexOf("stretch " + std::to_string(kFlash));
        // The blend line is logged just before the ring's stretch, so the stretch cannot be the
        // log's first line.
        ASSERT_GE(ring, 1);
        EXPECT_EQ(IndexOf("stretch " + std::to_string(kFlash), ring + 1), -1);
        stretches.push_back(HeadlessLog()[ring]);
        blends.push_back(HeadlessLog()[ring - 1]);
        // The ring's draw is followed by a blend reset to 255.
        EXPECT_EQ(HeadlessLog()[ring + 1], "blend 0 255");
    }
    EXPECT_EQ(stretches[0], "stretch 901 -16,84-246,346");     // size 4
    EXPECT_EQ(blends[0], "blend 1 243");
    EXPECT_EQ(stretches[21], "stretch 901 68,168-162,262");    // size 88
    EXPECT_EQ(blends[21], "blend 1 0");                        // -9, clamped
    EXPECT_EQ(stretches[22], "stretch 901 -20,80-250,350");    // a new ring, 270 across
    EXPECT_EQ(blends[22], "blend 1 255");
    EXPECT_EQ(RingCount, 1);
}

}  // namespace
