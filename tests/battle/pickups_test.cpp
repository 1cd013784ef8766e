/*
 * Tests the pick-up pool: SpawnPickup filling the first free record with kind-specific fields,
 * MovePickup's leftward drift and vertical bob, and UpdatePickups freeing, drawing, making each
 * stage's fixed spawns and letting the heroine collect pick-ups. The fixture sets the three
 * pick-up pictures, parks the heroine's hit box away from every pick-up, and starts on stage and
 * stage set 0 at frame 1. Frame 1 is far before any stage's fixed spawn frame, so UpdatePickups
 * spawns nothing until a test sets StageFrame. Draw checks read the headless log through Lines,
 * Logged and ClearHeadlessLog.
 */
#include "battle/pickups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_kit.h"
#include "battle/battle_setup.h"
#include "battle/heroine/heroine.h"
#include "battle/hit_tests.h"
#include "frame/scene.h"

namespace {

// Arbitrary picture handles indexed by kind minus one (power-up, heal, gauge), as the collection
// test's kPictures[c.kind - 1] shows.
constexpr int kPictures[3] = {501, 502, 503};

class Pickups : public BattleKit {
protected:
    Pickups() {
        for (int i = 0; i < 3; ++i) PickupPictures[i] = kPictures[i];
        KeepHeroineAway();
        StageIndex = StageSetIndex = 0;
        StageFrame = 1;
    }

    // A 20 x 20 hit box at the bottom left, where no pick-up goes in these tests.
    static void KeepHeroineAway() {
        Heroine.hitX = 0;
        Heroine.hitY = 450;
        Heroine.hitWidth = 20;
        Heroine.hitHeight = 20;
    }

    // Sums the active flags, so the count is right only while active holds 0 or 1.
    static int Active() {
        int n = 0;
        for (const PickupObject& p : PickupPool) n += p.active;
        return n;
    }

    // Builds the start of a headless-log draw line; callers match it as a prefix with rfind(...,
    // 0) or through Logged.
    static std::string DrawAt(int picture, int x, int y) {
        return "draw " + std::to_string(picture) + " at " + std::to_string(x) + "," + std::to_string(y);
    }
};

// Records 0 and 2 are taken, so the heal lands in record 1; seven gauges then fill records 3 to 9,
// making 10 active, and the eleventh spawn finds no free record and changes nothing.
TEST_F(Pickups, SpawnTakesTheFirstFreeRecordAndAnEleventhIsLost) {
    PickupPool[0].active = 1;
    PickupPool[2].active = 1;
    SpawnPickup(100, 200, PickupHeal);
    EXPECT_EQ(PickupPool[1].active, 1);
    EXPECT_EQ(PickupPool[1].x, 100);
    EXPECT_EQ(PickupPool[1].y, 200);

    for (int i = 0; i < 7; ++i) SpawnPickup(300 + i, 100, PickupGauge);
    ASSERT_EQ(Active(), 10);
    // A copy of record 9, so its x can be compared after the spawn that must not touch it.
    const PickupObject last = PickupPool[9];
    SpawnPickup(50, 60, PickupPowerUp);
    EXPECT_EQ(Active(), 10);
    EXPECT_EQ(PickupPool[9].x, last.x);
    EXPECT_TRUE(PickupPool[9].givesGauge);
}

// Kinds on both sides of the 1..3 range, plus a far larger one; each must leave the pool empty.
TEST_F(Pickups, AKindOutsideOneToThreeIsDropped) {
    for (int kind : {0, 4, -1, 364}) {
        SpawnPickup(100, 100, kind);
        EXPECT_EQ(Active(), 0) << "kind " << kind;
    }
}

// Record 0 is dirtied with every kind flag, a bob counter and bobDown; the spawn must clear the
// other kinds' flags, set score 50 and the kind's hit offset and picture, and clear bobDown while
// leaving bobCounter at 37.
TEST_F(Pickups, ARecordCarriesItsOwnKindAloneAndKeepsItsBobPhase) {
    const struct {
        int kind;
        uint8_t powerUp, heal, gauge;
        int hitOffsetY;
        int picture;
    } cases[] = {
        {PickupPowerUp, 1, 0, 0, 5, kPictures[0]},
        {PickupHeal, 0, 1, 0, 4, kPictures[1]},
        {PickupGauge, 0, 0, 1, 2, kPictures[2]},
    };
    for (const auto& c : cases) {
        // The record last held a pick-up of every other kind, bobbing down.
        PickupObject& p = PickupPool[0];
        p = PickupObject{};
        p.givesPowerUp = p.givesHeal = p.givesGauge = 1;
        p.bobCounter = 37;
        p.bobDown = 1;
        p.scoreValue = 7;
        SpawnPickup(640, 120, c.kind);
        EXPECT_EQ(p.active, 1);
        EXPECT_EQ(p.givesPowerUp, c.powerUp) << "kind " << c.kind;
        EXPECT_EQ(p.givesHeal, c.heal) << "kind " << c.kind;
        EXPECT_EQ(p.givesGauge, c.gauge) << "kind " << c.kind;
        EXPECT_EQ(p.hitOffsetY, c.hitOffsetY) << "kind " << c.kind;
        EXPECT_EQ(p.picture, c.picture) << "kind " << c.kind;
        EXPECT_EQ(p.scoreValue, 50);
        EXPECT_EQ(p.bobDown, 0);
        EXPECT_EQ(p.bobCounter, 37);
    }
}

// Spawned at 640,300: the first move gives 639,299 and each move takes one pixel off x, so after
// 65 moves x is 575 and y has reached 312.
TEST_F(Pickups, AFreshPickupBobsThirteenPixelsEachWayOverOneHundredTwentyEightFrames) {
    SpawnPickup(640, 300, PickupPowerUp);
    PickupObject& p = PickupPool[0];
    std::vector<int> ys;
    for (int update = 1; update <= 600; ++update) {
        MovePickup(p);
        ys.push_back(p.y);
        if (update == 1) {
            EXPECT_EQ(p.x, 639);
            EXPECT_EQ(p.y, 299);
        }
        if (update == 65) {
            EXPECT_EQ(p.x, 575);
            EXPECT_EQ(p.y, 312);
        }
    }
    // low and high are the smallest and largest y; y grows downward, so the lowest point on screen
    // is the largest y, 312, first reached on update 65.
    int low = ys[0], high = ys[0], firstLowest = -1;
    for (int i = 0; i < static_cast<int>(ys.size()); ++i) {
        if (ys[i] < low) low = ys[i];
        if (ys[i] > high) high = ys[i];
    }
    for (int i = 0; i < static_cast<int>(ys.size()) && firstLowest < 0; ++i)
        if (ys[i] == 312) firstLowest = i + 1;
    EXPECT_EQ(low, 299);
    EXPECT_EQ(high, 312);
    EXPECT_EQ(firstLowest, 65);
    // Each y must equal the y 128 moves later, which checks the period over all 600 samples.
    for (int i = 0; i + 128 < static_cast<int>(ys.size()); ++i) ASSERT_EQ(ys[i], ys[i + 128]) << "update " << i + 1;
}

// From x 640 at one pixel per update, 700 updates reach x -60 with the record still active.
TEST_F(Pickups, APickupIsFreedPastMinusSixtyAndDrawnOnceMoreThatFrame) {
    SpawnPickup(640, 300, PickupHeal);
    for (int update = 1; update <= 700; ++update) UpdatePickups();
    EXPECT_EQ(PickupPool[0].active, 1);
    EXPECT_EQ(PickupPool[0].x, -60);

    ClearHeadlessLog();
    // This update moves it to -61, frees it and still draws it once at -61; the update after draws
    // nothing.
    UpdatePickups();   // the 701st
    EXPECT_EQ(PickupPool[0].active, 0);
    EXPECT_EQ(PickupPool[0].x, -61);
    ASSERT_EQ(Lines("draw ").size(), 1u);
    EXPECT_EQ(Lines("draw ")[0].rfind(DrawAt(kPictures[1], -61, PickupPool[0].y), 0), 0u);

    ClearHeadlessLog();
    UpdatePickups();
    EXPECT_TRUE(Lines("draw ").empty());
}

// For each stage the power-up appears at the listed frame and the heal 100 frames later; running
// every frame from five before to 105 after, and ending with exactly two active, shows each spawns
// once.
TEST_F(Pickups, EachStageSpawnsItsPowerUpAndHealOnceAtTheirFrames) {
    const struct {
        int stage, frame;
    } cases[] = {{0, 7900}, {1, 9300}, {2, 8500}, {3, 11400}, {4, 10800}};
    for (const auto& c : cases) {
        for (PickupObject& p : PickupPool) p = PickupObject{};
        StageIndex = StageSetIndex = c.stage;
        for (StageFrame = c.frame - 5; StageFrame <= c.frame + 105; ++StageFrame) {
            UpdatePickups();
            if (StageFrame == c.frame) {
                EXPECT_EQ(Active(), 1) << "stage " << c.stage;
                EXPECT_TRUE(PickupPool[0].givesPowerUp);
                // The power-up spawns at y 300 and the heal at y 200; each is moved in its spawn
                // frame, so both read one less.
                EXPECT_EQ(PickupPool[0].x, 639);   // moved in its spawn frame
                EXPECT_EQ(PickupPool[0].y, 299);
            }
            if (StageFrame == c.frame + 100) {
                EXPECT_EQ(Active(), 2) << "stage " << c.stage;
                EXPECT_TRUE(PickupPool[1].givesHeal);
                EXPECT_EQ(PickupPool[1].x, 639);
                EXPECT_EQ(PickupPool[1].y, 199);
            }
        }
        EXPECT_EQ(Active(), 2) << "stage " << c.stage;
    }
}

// Stage 0's power-up is spawned, moved to 639,299 and drawn within the same update.
TEST_F(Pickups, TheFixedSpawnIsDrawnInItsOwnFrame) {
    StageFrame = 7900;
    UpdatePickups();
    EXPECT_TRUE(Logged(DrawAt(kPictures[0], 639, 299)));
}

// With Paused set, five updates at the spawn frame add nothing; one update with TutorialPending
// also adds nothing.
TEST_F(Pickups, NoFixedSpawnWhilePausedOrInTheTutorial) {
    StageFrame = 7900;
    Paused = 1;
    for (int i = 0; i < 5; ++i) UpdatePickups();
    EXPECT_EQ(Active(), 0);
    Paused = 0;
    TutorialPending = 1;
    UpdatePickups();
    EXPECT_EQ(Active(), 0);
}

// Once spawned unpaused, ten paused updates at the same frame neither spawn again nor stop the
// drift of one pixel each; the next frame, 7901, spawns nothing.
TEST_F(Pickups, APausedFrameSpawnsOnceAndPickupsDriftUnderThePause) {
    StageFrame = 7900;
    UpdatePickups();
    ASSERT_EQ(Active(), 1);
    Paused = 1;
    for (int i = 0; i < 10; ++i) UpdatePickups();
    EXPECT_EQ(Active(), 1);
    EXPECT_EQ(PickupPool[0].x, 639 - 10);
    Paused = 0;
    StageFrame = 7901;
    UpdatePickups();
    EXPECT_EQ(Active(), 1);
}

// The heroine's 20 x 20 box at 300,200 overlaps the pick-up once it moves from 310,195 to 309,194,
// so one update collects it: score 1000 to 1050, and only the pick-up's own kind acts, ShotPower 0
// to 1, hit points 100 to 120 or SpGauge 10 to 28.
TEST_F(Pickups, TouchingAPickupPaysFiftyAndServesItsKind) {
    const struct {
        int kind;
        const char* what;
    } cases[] = {{PickupPowerUp, "power-up"}, {PickupHeal, "heal"}, {PickupGauge, "gauge"}};
    for (const auto& c : cases) {
        for (PickupObject& p : PickupPool) p = PickupObject{};
        HeroineId = HeroineMikoto;
        Heroine.ShotPower = 0;
        Heroine.stats.score = 1000;
        Heroine.stats.maxHitPoints = 200;
        Heroine.stats.hitPoints = 100;
        HpLost = 100;
        HpBarScale = 200.0 / HpBarPixels;
        SpGauge = 10;
        // The heroine sits where the pick-up drifts to, with the pause on: a
        // pick-up is collected whatever the switches.
        Paused = 1;
        NoHits = 1;
        Heroine.hitX = 300;
        Heroine.hitY = 200;
        SpawnPickup(310, 195, c.kind);
        UpdatePickups();
        EXPECT_EQ(PickupPool[0].active, 0) << c.what;
        EXPECT_EQ(Heroine.stats.score, 1050) << c.what;
        EXPECT_EQ(Heroine.ShotPower, c.kind == PickupPowerUp ? 1 : 0) << c.what;
        EXPECT_EQ(Heroine.stats.hitPoints, c.kind == PickupHeal ? 120 : 100) << c.what;
        EXPECT_EQ(SpGauge, c.kind == PickupGauge ? 28 : 10) << c.what;
        // Drawn in the frame it was collected.
        EXPECT_TRUE(Logged(DrawAt(kPictures[c.kind - 1], 309, 194))) << c.what;
        // Cleared so the next kind's draw check cannot match this kind's line.
        ClearHeadlessLog();
    }
}

}  // namespace
