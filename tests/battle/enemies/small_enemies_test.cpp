/*
 * Tests the row, column and scattered small-enemy families. Each family has a set-up function that
 * fills a pool record from the kind table at the current Difficulty and draws random numbers in a
 * fixed order, and a per-frame move function that steps the record by its pattern and frees it by
 * clearing active. The fixture extends EnemyKit. A test takes the values DrawsFrom(seed, bounds)
 * returns as the results of the next draws and compares the bounds a call actually asked for
 * through TracedBounds. Records come either from SpawnWave or from Placed, and the tests count the
 * frames until a record is freed.
 */
#include "battle/enemies/small_enemies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/enemies/enemy_kinds.h"
#include "battle/enemies/enemy_kit.h"
#include "battle/enemies/enemy_waves.h"
#include "battle/steering.h"

namespace {

// Fixture adding record helpers on top of EnemyKit; every helper is static, so tests call them
// without an instance.
class SmallEnemies : public EnemyKit {
protected:
    // Pool slot 0 is where a single-member SpawnWave lands, so tests spawn one enemy and then
    // inspect or drive it through this.
    static Enemy& First() { return EnemyPool[0]; }

    static double Heading(const Enemy& e) {
        double h;
        // The heading is a double packed into the int32 params from params[3] on; memcpy copies
        // its bytes out without reading the ints through a double pointer. The clearing test
        // checks it together with params[3] and params[4].
        std::memcpy(&h, &e.params[3], sizeof h);
        return h;
    }

    // Moves the record by its family until it is freed or `limit` frames
    // passed; returns the frames run, the freeing frame included.
    static int MoveUntilFreed(Enemy& e, int limit) {
        // Frames are counted from 1, so the returned number includes the frame in which active
        // dropped to 0.
        for (int frame = 1; frame <= limit; ++frame) {
            // type selects the mover: 0 rows, 1 columns, and any other value the scattered family.
            switch (e.type) {
                case 0: MoveRowEnemy(e); break;
                case 1: MoveColumnEnemy(e); break;
                default: MoveScatteredEnemy(e); break;
            }
            if (e.active == 0) return frame;
        }
        // limit + 1 can never be a freeing frame, so a caller can tell "never freed" apart from
        // "freed on the last allowed frame".
        return limit + 1;
    }

    // An enemy of a family placed by hand: speed s, pattern d, the rest zero.
    static Enemy Placed(int type, int d, int x, int y, int s) {
        // Value-initialised, so every field not set below starts at zero, including params, timers
        // and flags.
        Enemy e{};
        e.active = 1;
        e.animSlot = 360;
        e.type = type;
        // The pattern number lives in phase, which every mover switches on.
        e.phase = d;
        e.x = x;
        e.y = y;
        e.speed = s;
        return e;
    }
};

// ---- set-ups ----------------------------------------------------------------

TEST_F(SmallEnemies, RowAndColumnWavesLineUpByTheirKindsSpacing) {
    // Row wave of four kind-360 members at y 70 with pattern 0; members are spaced along x from
    // the entry column 640 by the kind's x spacing, 60 here.
    SpawnWave(0, 4, 360, 70, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(EnemyPool[i].x, 640 + 60 * i);
        EXPECT_EQ(EnemyPool[i].y, 70);
        EXPECT_EQ(EnemyPool[i].type, 0);
    }
    // The column wave fills slots 4 to 7 after the row wave. All members share x 640 and are
    // stacked down from y 80, and the last argument becomes each member's phase.
    SpawnWave(1, 4, 360, 80, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(EnemyPool[4 + i].x, 640);
        EXPECT_EQ(EnemyPool[4 + i].y, 80 + 70 * i);
        EXPECT_EQ(EnemyPool[4 + i].type, 1);
        EXPECT_EQ(EnemyPool[4 + i].phase, 1);
    }
}

TEST_F(SmallEnemies, SetUpTakesTheKindsNumbersAtTheDifficulty) {
    // The expected numbers below are kind 360's table entries at difficulty 2.
    Difficulty = 2;
    // Arguments are record, kind, member index, y and pattern; index 0 keeps x at the entry
    // column.
    SetUpRowEnemy(First(), 360, 0, 100, 3);
    const Enemy& e = First();
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(e.kindId, 360);
    EXPECT_EQ(e.hitPoints, 17);
    EXPECT_EQ(e.contactDamage, 20);
    EXPECT_EQ(e.speed, 3);
    EXPECT_EQ(e.scoreValue, 10);
    EXPECT_EQ(e.hitWidth, 38);
    EXPECT_EQ(e.hitHeight, 38);
    EXPECT_EQ(e.hitOffsetX, 3);
    EXPECT_EQ(e.hitOffsetY, 6);
    EXPECT_EQ(e.phase, 3);
    EXPECT_EQ(e.canFire, 0);
    EXPECT_EQ(e.fireInterval, 0);
    EXPECT_EQ(e.fireCountdown, 0);

    Difficulty = 0;
    // Difficulty is reset to 0 before the next set-up; for kind 364 the third argument is the drop
    // stored in params[2].
    SetUpScatteredEnemy(EnemyPool[1], 364, 0, 2, 0);
    EXPECT_EQ(EnemyPool[1].hitPoints, 0);   // dies at its first hit
    EXPECT_EQ(EnemyPool[1].params[2], 2);   // the pick-up it drops
}

TEST_F(SmallEnemies, SetUpClearsWhatTheRecordsLastOwnerLeft) {
    Enemy& e = First();
    // The record is dirtied first, as if a previous enemy had used it, so the set-up must reset
    // each field itself.
    e.hitFlash = 1, e.dying = 1, e.modeFlag = 1, e.exitFlag = 1, e.timer = 9, e.timer2 = 9, e.canFire = 1;
    e.fireInterval = 9, e.maxHitPoints = 777;
    for (int32_t& p : e.params) p = 9;
    SetUpRowEnemy(e, 360, 0, 100, 0);
    // The fields are summed and compared with zero, so any one left non-zero fails this single
    // check.
    EXPECT_EQ(e.hitFlash + e.dying + e.modeFlag + e.exitFlag + e.timer + e.timer2 + e.canFire + e.fireInterval, 0);
    EXPECT_EQ(e.params[1] + e.params[2] + e.params[3] + e.params[4], 0);
    EXPECT_EQ(Heading(e), 0.0);
    EXPECT_EQ(e.maxHitPoints, 777);   // not the small enemies' business

    // The column set-up leaves timer2 alone.
    e.timer2 = 9;
    SetUpColumnEnemy(e, 360, 0, 100, 0);
    EXPECT_EQ(e.timer2, 9);
}

TEST_F(SmallEnemies, RowSetUpDrawsInTheKindsOrder) {
    // The heroine's hit position sets where kinds 374 and 375 appear; the other kinds ignore it.
    ParkHeroine(50, 200);
    const struct {
        int kind;
        std::vector<int> bounds;
    } cases[] = {
        {360, {240}}, {363, {240, 120}}, {365, {240, 350}}, {368, {240, 30}},
        {369, {240}}, {372, {240}},      {374, {240, 10}},  {375, {240, 10}},
    };
    for (const auto& c : cases) {
        // v[k] is the value the k-th draw with bound bounds[k] will return. Clearing the trace
        // right after leaves only the set-up's own draws in it.
        const std::vector<int> v = DrawsFrom(1234, c.bounds);
        TracedBounds.clear();
        Enemy e{};
        SetUpRowEnemy(e, c.kind, 2, 150, 0);
        // Every kind draws with bound 240 first; the second bound, if any, is kind specific, and
        // the order matters because each value feeds a different field.
        EXPECT_EQ(TracedBounds, c.bounds) << c.kind;
        switch (c.kind) {
            case 365:
                // Kind 365 places by the second draw instead: x is 500 plus that draw, and y is
                // 500 plus 70 per member index, so index 2 gives 640.
                EXPECT_EQ(e.params[0], 20);
                EXPECT_EQ(e.x, v[1] + 500);
                EXPECT_EQ(e.y, 500 + 2 * 70);
                break;
            case 372:
                EXPECT_EQ(e.params[0], 30);
                EXPECT_EQ(e.timer, 30);
                EXPECT_EQ(e.fireInterval, 90);
                break;
            case 374:
            case 375:
                // y is the heroine's hit y moved by the second draw in steps of 10, starting 50
                // above her. With hit y 200 and a draw of 3 that gives 200 + 30 - 50 = 180, and
                // the bob top in params[1] is 60 higher at 120.
                EXPECT_EQ(e.y, 200 + v[1] * 10 - 50);
                EXPECT_EQ(e.params[0], e.y);
                EXPECT_EQ(e.params[1], e.y - 60);
                break;
            default:
                // For the plain kinds the first draw plus 100 goes into params[0], and x is 640
                // plus index 2 times the kind's x spacing.
                EXPECT_EQ(e.params[0], v[0] + 100) << c.kind;
                EXPECT_EQ(e.x, 640 + 2 * GetEnemyKindValue(c.kind - 360, EnemyKindColumn::xSpacing));
                EXPECT_EQ(e.y, 150);
                break;
        }
        if (c.kind == 363) {
            EXPECT_EQ(e.fireInterval, v[1] + 120);
        }
        if (c.kind == 368) {
            EXPECT_EQ(e.fireInterval, v[1] + 75);
        }
        if (c.kind == 369) {
            EXPECT_EQ(e.fireInterval, 120);
        }
        // Only kinds 363, 368, 369 and 372 may fire; the others keep canFire 0.
        EXPECT_EQ(e.canFire, (c.kind == 363 || c.kind == 368 || c.kind == 369 || c.kind == 372) ? 1 : 0) << c.kind;
        // The countdown starts at the interval, so a kind with no interval starts at 0.
        EXPECT_EQ(e.fireCountdown, e.fireInterval) << c.kind;
    }
}

TEST_F(SmallEnemies, RowsOfTheBobbingKindsAppearNearTheHeroineWithinBounds) {
    // The hit y values include both screen edges, so placements outside the band run into the
    // clamp: with hit y 0 every candidate from -50 to 40 clamps to 40, and with 470 every one
    // clamps to 420.
    for (int hitY : {0, 60, 200, 400, 470}) {
        ParkHeroine(50, hitY);
        for (int n = 0; n < 30; ++n) {
            Enemy e{};
            SetUpRowEnemy(e, 374 + n % 2, 0, 0, 8);
            EXPECT_GE(e.y, 40);
            EXPECT_LE(e.y, 420);
            const int offset = e.y - hitY;
            // A clamped y no longer sits on the grid around the heroine, so only unclamped ones
            // are checked against the grid.
            if (e.y > 40 && e.y < 420) {
                EXPECT_GE(offset, -50);
                EXPECT_LE(offset, 50);
                // C++ % keeps the sign of the dividend (-35 % 10 is -5), so adding 10 and taking %
                // again gives a remainder from 0 to 9 for negative offsets too.
                EXPECT_EQ(((offset % 10) + 10) % 10, 0);
            }
        }
    }
}

TEST_F(SmallEnemies, Kind372RowsAlternateTheirFirstDirection) {
    SpawnWave(0, 4, 372, 100, 7);
    // Member i's first direction is i % 2, so neighbours in a kind-372 row start moving opposite
    // ways.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(EnemyPool[i].modeFlag, i % 2) << i;
}

TEST_F(SmallEnemies, ColumnSetUpDrawsOnlyFor363) {
    const std::vector<int> v = DrawsFrom(99, {90});
    TracedBounds.clear();
    Enemy e{};
    // Member index 1 at base y 100 lands at y 150; only kind 363 draws, once with bound 90, and
    // adds 60 to the result for its fire interval.
    SetUpColumnEnemy(e, 363, 1, 100, 0);
    EXPECT_EQ(TracedBounds, std::vector<int>{90});
    EXPECT_EQ(e.fireInterval, v[0] + 60);
    EXPECT_EQ(e.canFire, 1);
    EXPECT_EQ(e.y, 150);
    SetUpColumnEnemy(e, 369, 0, 100, 0);
    SetUpColumnEnemy(e, 360, 0, 100, 0);
    // The calls for kinds 369 and 360 added nothing to the trace, so only kind 363 draws.
    EXPECT_EQ(TracedBounds.size(), 1u);
    SetUpColumnEnemy(e, 369, 0, 100, 0);
    // Kind 369 gets a fixed interval of 120 without drawing.
    EXPECT_EQ(e.fireInterval, 120);
}

TEST_F(SmallEnemies, ScatteredSetUpPlacesEachKindWithItsDrawsInOrder) {
    const struct {
        int kind, c, d;
        std::vector<int> bounds;
    } cases[] = {
        {361, 0, 0, {7, 380}},       {362, 0, 3, {7, 380}},           {363, 0, 2, {7, 380, 100, 120}},
        {363, 0, 4, {7, 380, 120}},  {364, 3, 0, {7, 380}},           {366, 0, 2, {7, 380}},
        {370, 1, 6, {7, 380}},       {370, 2, 6, {7, 380}},           {371, 0, 5, {7, 380, 4}},
        {373, 0, 1, {7, 380}},       {376, 0, 7, {7, 380}},           {378, 0, 8, {7, 380, 320}},
        {379, 0, 11, {7, 380}},      {380, 0, 9, {7, 380, 500}},      {381, 0, 10, {7, 380, 300, 100}},
    };
    // Index 3 makes x depend on the first draw: x = 640 + 3 * draw * 10, so a draw of 4 puts the
    // enemy at 760.
    const int i = 3;
    for (const auto& c : cases) {
        const std::vector<int> v = DrawsFrom(4321, c.bounds);
        TracedBounds.clear();
        Enemy e{};
        SetUpScatteredEnemy(e, c.kind, i, c.c, c.d);
        const std::string what = std::to_string(c.kind) + "/" + std::to_string(c.d);
        EXPECT_EQ(TracedBounds, c.bounds) << what;
        EXPECT_EQ(e.type, 2);
        EXPECT_EQ(e.phase, c.d);
        int x = 640 + i * v[0] * 10;
        // y is the second draw (bound 380) plus the kind's y spacing.
        int y = v[1] + GetEnemyKindValue(c.kind - 360, EnemyKindColumn::ySpacing);
        // Defaults: params[0] 550 is where the stop patterns halt and params[1] 120 is how long
        // they stand; most kinds keep both.
        int p0 = 550, p1 = 120, p2 = 0, timer = 0, interval = 0, canFire = 0;
        switch (c.kind) {
            case 363:
                if (c.d == 2) p0 = v[2] + 400;
                // v.back() is the last draw: the fourth (bound 120) for pattern 2 and the third
                // for pattern 4, so the interval is that draw plus 120 in both cases.
                interval = v.back() + 120;
                canFire = 1;
                break;
            case 364: p2 = c.c; break;
            case 366: p0 = 440, p1 = 420, interval = 180, canFire = 1; break;
            case 370:
                // Kind 370 ignores both draws for placement: it enters at x 590 from above when c
                // is 1, or from below at 485 otherwise, and keeps c in params[0].
                p0 = c.c, p1 = 240, x = 590, y = c.c == 1 ? -70 : 485, interval = 60;
                break;
            // Kind 371's third draw (bound 4) sets its homing time: 390, 450, 510 or 570 frames.
            case 371: timer = v[2] * 60 + 390; break;
            case 373: interval = 40, canFire = 1; break;
            case 376: x = 350, y = -70, p0 = 300, interval = 40; break;
            case 378: x = -185, y = v[2] + 60; break;
            case 379: p0 = -2, p1 = 0, timer = 40, interval = 80, canFire = 1; break;
            case 380: x = v[2] + 40, y = -35, timer = 90; break;
            case 381: x = v[2] + 270, y = 480, p0 = v[3] + 260, p1 = 318, timer = 120, interval = 10; break;
            default: break;
        }
        EXPECT_EQ(e.x, x) << what;
        EXPECT_EQ(e.y, y) << what;
        EXPECT_EQ(e.params[0], p0) << what;
        EXPECT_EQ(e.params[1], p1) << what;
        EXPECT_EQ(e.params[2], p2) << what;
        EXPECT_EQ(e.timer, timer) << what;
        EXPECT_EQ(e.fireInterval, interval) << what;
        EXPECT_EQ(e.fireCountdown, interval) << what;
        EXPECT_EQ(e.canFire, canFire) << what;
        // Only kind 366 starts timer2 at 78, the length of its firing pose.
        EXPECT_EQ(e.timer2, c.kind == 366 ? 78 : 0) << what;
    }
}

TEST_F(SmallEnemies, StraightLineAimsAtTheHeroinesSpriteCorner) {
    // Member 0 enters at x 640; its y comes from the second draw.
    const std::vector<int> v = DrawsFrom(5, {7, 380});
    // Index 0 keeps x at 640; y is the second draw plus 50.
    const int y = v[1] + 50;
    // From (640, y) the target is 600 left and 100 up. At speed 5 that gives vx = 5 * -600 / 608.3
    // ≈ -4.93 and vy ≈ -0.82, which truncate to -4 and 0.
    Heroine.x = 40, Heroine.y = y - 100;
    Heroine.hitX = 300, Heroine.hitY = 400;   // not where it aims
    Enemy& e = First();
    SetUpScatteredEnemy(e, 361, 0, 0, 3);
    ASSERT_EQ(e.x, 640);
    ASSERT_EQ(e.y, y);
    EXPECT_EQ(e.vx, -4);   // speed 5 along a shallow slope, each axis truncated
    EXPECT_EQ(e.vy, 0);
}

TEST_F(SmallEnemies, OnlyKindsTheFamilyKnowsGetTheirSheetAndAnimation) {
    // Each picture gets a value that encodes its kind and index, so a copied row shows which
    // kind's sheet it came from.
    for (int kind = 0; kind < EnemySheetKinds; ++kind)
        for (int p = 0; p < EnemySheetPictures; ++p) EnemySheets[kind][p] = 1000 + kind * 10 + p;
    const struct {
        int type, kind;
        bool known;
    } cases[] = {
        {0, 360, true},  {0, 365, true},  {0, 377, true},  {0, 361, false}, {0, 366, false},
        {1, 360, true},  {1, 369, true},  {1, 368, false}, {2, 361, true},  {2, 382, true},
        {2, 360, false}, {2, 374, false}, {2, 383, false},
    };
    for (const auto& c : cases) {
        Enemy e{};
        for (int& p : e.pictures) p = 7;
        // The expression mirrors how the slot counter wraps (401 back to 350) to find the slot the
        // next set-up will take, and marks it -1 so an unknown kind can be seen leaving it
        // untouched.
        AnimationSlots.slotSet[EnemySlotCounter == 401 ? 350 : EnemySlotCounter + 1] = -1;
        switch (c.type) {
            case 0: SetUpRowEnemy(e, c.kind, 0, 100, 0); break;
            case 1: SetUpColumnEnemy(e, c.kind, 0, 100, 0); break;
            default: SetUpScatteredEnemy(e, c.kind, 0, 1, 0); break;
        }
        const std::string what = std::to_string(c.type) + "/" + std::to_string(c.kind);
        // Unknown kinds leave the pictures at the filler value 7 instead of copying their sheet
        // row.
        EXPECT_EQ(e.pictures[0], c.known ? 1000 + (c.kind - 360) * 10 : 7) << what;
        EXPECT_EQ(e.pictures[9], c.known ? 1000 + (c.kind - 360) * 10 + 9 : 7) << what;
        EXPECT_EQ(AnimationSlots.slotSet[e.animSlot], c.known ? c.kind : -1) << what;
        if (c.known) {
            EXPECT_EQ(AnimationSlots.slotSequence[e.animSlot], c.kind - 360) << what;
        }
    }
}

// ---- row moves --------------------------------------------------------------

TEST_F(SmallEnemies, RowPatternsTurnAndLeaveAtTheirBounds) {
    const struct {
        const char* what;
        int d, x, y, s, p0;
        int freedAt;       // frame the record is freed
        int xAt, yAt;      // position after `checkFrame` frames
        int checkFrame;
    } cases[] = {
        // Straight: freed once x < -50.
        {"straight", 0, 10, 100, 3, 0, 21, -50, 100, 20},
        // Drift down from the first frame ending below p0 (250).
        {"drift down", 1, 262, 100, 3, 250, 105, 247, 103, 5},
        {"drift up", 2, 262, 100, 3, 250, 105, 247, 97, 5},
        // Turn back: right again from the first frame starting below p0, freed past 650.
        {"turn back", 3, 300, 100, 3, 295, 3 + 118, 297, 100, 3},
        // Turn down: freed once y > 490.
        {"turn down", 4, 300, 100, 3, 295, 3 + 130, 294, 103, 3},
        // Turn up: freed once y < -50.
        {"turn up", 5, 300, 100, 3, 295, 3 + 50, 294, 97, 3},
    };
    for (const auto& c : cases) {
        Enemy e = Placed(0, c.d, c.x, c.y, c.s);
        e.params[0] = c.p0;
        for (int f = 0; f < c.checkFrame; ++f) MoveRowEnemy(e);
        EXPECT_EQ(e.x, c.xAt) << c.what;
        EXPECT_EQ(e.y, c.yAt) << c.what;
        EXPECT_EQ(c.checkFrame + MoveUntilFreed(e, 1000), c.freedAt) << c.what;
    }
}

// Every pattern that flies left lets its record go in the first frame that
// ends past its family's bound: -50 for rows and columns, -60 when scattered.
TEST_F(SmallEnemies, LeftwardPatternsLetGoPastTheirFamilysBound) {
    const struct {
        int type, d;
        int freedAt;   // at 2 px a frame from x 0
    } cases[] = {
        {0, 0, 26}, {0, 1, 26}, {0, 2, 26}, {0, 7, 26}, {0, 8, 26},
        {1, 0, 26}, {1, 1, 26}, {2, 0, 31}, {2, 12, 31},
    };
    for (const auto& c : cases) {
        Enemy e = Placed(c.type, c.d, 0, 200, 2);
        e.params[0] = 30;    // where drifts turn, a wave's half swing
        e.params[1] = 140;   // a bob's top
        // At 2 px a frame from x 0, -2f < -50 first holds at f 26 and -2f < -60 at f 31.
        EXPECT_EQ(MoveUntilFreed(e, 1000), c.freedAt) << c.type << "/" << c.d;
        EXPECT_EQ(e.x, -2 * c.freedAt) << c.type << "/" << c.d;
    }
}

TEST_F(SmallEnemies, ZigZagCrossesUpAndLeftAndIsFreedOffTheScreen) {
    SpawnWave(0, 1, 365, 0, 6);
    Enemy& e = First();
    std::vector<std::pair<int, int>> steps;
    for (int f = 0; f < 90; ++f) {
        const int x = e.x, y = e.y;
        MoveRowEnemy(e);
        steps.emplace_back(e.x - x, e.y - y);
    }
    // One frame down-right, then 22 frames up-left and 22 of (+1, +2) in turn.
    EXPECT_EQ(steps[0], std::make_pair(1, 2));
    for (int f = 1; f < 90; ++f) {
        // After the first frame the steps alternate in blocks of 22: frames 1 to 22 go up-left, 23
        // to 44 go (+1, +2), and so on.
        const bool upLeft = ((f - 1) / 22) % 2 == 0;
        EXPECT_EQ(steps[f], upLeft ? std::make_pair(-4, -4) : std::make_pair(1, 2)) << f;
    }

    // It rises out of the top (or leaves at the left) and lets its record go.
    Enemy top = Placed(0, 6, 300, -70, 4);
    top.params[0] = 20, top.timer = 5, top.modeFlag = 1;
    // Starting at y -70 and moving up 4 a frame: still active at -78, freed by -82.
    MoveRowEnemy(top);   // -74
    MoveRowEnemy(top);   // -78
    EXPECT_EQ(top.active, 1);
    MoveRowEnemy(top);   // -82
    EXPECT_EQ(top.active, 0);

    Enemy left = Placed(0, 6, -46, 200, 4);
    left.params[0] = 20, left.timer = 5, left.modeFlag = 1;
    // x -50 is not past the row bound and the record stays; -54 is past it and the record is
    // freed.
    MoveRowEnemy(left);   // -50
    EXPECT_EQ(left.active, 1);
    MoveRowEnemy(left);   // -54
    EXPECT_EQ(left.active, 0);

    // A whole stage-2 row leaves the pool within its crossing.
    for (Enemy& r : EnemyPool) r = Enemy{};
    SpawnWave(0, 5, 365, 0, 6);
    int frames = 0;
    // The 2000-frame cap ends the loop if some member never leaves, and the check below then
    // fails.
    while (CountActiveEnemies() > 0 && frames < 2000) {
        for (Enemy& r : EnemyPool)
            if (r.active) MoveRowEnemy(r);
        ++frames;
    }
    EXPECT_LT(frames, 2000);
}

TEST_F(SmallEnemies, WaveKeepsItsDirectionThenSwingsEvenly) {
    SpawnWave(0, 1, 372, 200, 7);
    Enemy& e = First();
    std::vector<int> dy;
    for (int f = 0; f < 32 + 62 + 62 + 5; ++f) {
        const int y = e.y;
        MoveRowEnemy(e);
        dy.push_back(e.y - y);
    }
    // The first 32 frames keep the starting direction, moving up 2 a frame.
    for (int f = 0; f < 32; ++f) EXPECT_EQ(dy[f], -2) << f;
    // After that the swing runs 62 frames each way, moving 2 a frame.
    for (int f = 32; f < 94; ++f) EXPECT_EQ(dy[f], 2) << f;
    for (int f = 94; f < 156; ++f) EXPECT_EQ(dy[f], -2) << f;
    EXPECT_EQ(dy[156], 2);
    // x falls by 2 every frame whatever y does, 161 frames in all.
    EXPECT_EQ(e.x, 640 - 2 * 161);
}

TEST_F(SmallEnemies, BobRisesSixtyAndDropsBack) {
    Enemy e = Placed(0, 8, 600, 200, 2);
    // params[0] is the rest height and params[1] the top of the bob.
    e.params[0] = 200, e.params[1] = 140;
    for (int f = 0; f < 60; ++f) MoveRowEnemy(e);
    // Rising 1 a frame covers the 60 px to the top in 60 frames.
    EXPECT_EQ(e.y, 140);
    EXPECT_EQ(e.modeFlag, 1);
    for (int f = 0; f < 20; ++f) MoveRowEnemy(e);
    // It falls 3 a frame, covering the 60 px back in 20 frames.
    EXPECT_EQ(e.y, 200);
    EXPECT_EQ(e.modeFlag, 0);
    MoveRowEnemy(e);
    // Back at rest it rises again at once.
    EXPECT_EQ(e.y, 199);
    EXPECT_EQ(e.x, 600 - 2 * 81);
}

// ---- column moves -----------------------------------------------------------

TEST_F(SmallEnemies, ColumnSwingRisesFourThenSwingsSixtyEightEachWay) {
    Enemy e = Placed(1, 1, 640, 200, 3);
    std::vector<int> dy;
    for (int f = 0; f < 2 + 34 + 34 + 1; ++f) {
        const int y = e.y;
        MoveColumnEnemy(e);
        dy.push_back(e.y - y);
    }
    // Two frames rise 2 each before the 34-frame swings begin.
    EXPECT_EQ(dy[0], -2);
    EXPECT_EQ(dy[1], -2);
    for (int f = 2; f < 36; ++f) EXPECT_EQ(dy[f], 2) << f;
    for (int f = 36; f < 70; ++f) EXPECT_EQ(dy[f], -2) << f;
    EXPECT_EQ(dy[70], 2);

    Enemy straight = Placed(1, 0, 10, 100, 3);
    // Column pattern 0 leaves at the same bound as rows: 10 - 3 * 21 = -53, with y unchanged.
    EXPECT_EQ(MoveUntilFreed(straight, 100), 21);
    EXPECT_EQ(straight.y, 100);
}

// ---- scattered moves --------------------------------------------------------

TEST_F(SmallEnemies, StopWaitLeaveStandsPOnePlusOneFrames) {
    Enemy e = Placed(2, 1, 549, 100, 2);
    e.params[0] = 550, e.params[1] = 120, e.canFire = 1;
    // x 549 is already below the stop point 550, so the first move ends at 547 and the enemy stops
    // there.
    MoveScatteredEnemy(e);
    EXPECT_EQ(e.x, 547);
    EXPECT_EQ(e.modeFlag, 1);
    // It stands params[1] + 1 = 121 frames and keeps firing.
    for (int f = 0; f < 121; ++f) MoveScatteredEnemy(e);
    EXPECT_EQ(e.x, 547);
    EXPECT_EQ(e.canFire, 1);
    // When it moves on, firing stops.
    MoveScatteredEnemy(e);
    EXPECT_EQ(e.x, 545);
    EXPECT_EQ(e.canFire, 0);
    // 545 - 2 * 303 = -61, the first value below the scattered bound -60.
    EXPECT_EQ(MoveUntilFreed(e, 1000), 303);   // -61 after 303 more
}

TEST_F(SmallEnemies, StopWaitTurnBackStandsPOnePlusTwoFramesAndLeavesRight) {
    Enemy e = Placed(2, 2, 549, 100, 2);
    e.params[0] = 550, e.params[1] = 120, e.canFire = 1;
    MoveScatteredEnemy(e);
    EXPECT_EQ(e.x, 547);
    // This pattern stands one frame longer than pattern 1, 122 frames, then sets exitFlag.
    for (int f = 0; f < 122; ++f) MoveScatteredEnemy(e);
    EXPECT_EQ(e.x, 547);
    EXPECT_EQ(e.exitFlag, 1);
    EXPECT_EQ(e.canFire, 1);   // fires on while it leaves
    MoveScatteredEnemy(e);
    EXPECT_EQ(e.x, 549);
    // Heading right, 549 + 2 * 46 = 641 is the first x past 640.
    EXPECT_EQ(MoveUntilFreed(e, 1000), 46);   // 641 after 46 more
}

TEST_F(SmallEnemies, Kind366RaisesItsFiringPoseBeforeEachVolley) {
    SetUpScatteredEnemy(First(), 366, 0, 0, 2);
    Enemy& e = First();
    const int slot = e.animSlot;
    EXPECT_EQ(AnimationSlots.slotSequence[slot], 6);
    // The countdown is set by hand before each move, so the pose trigger is tested without waiting
    // for it to run down.
    e.fireCountdown = 26;
    MoveScatteredEnemy(e);
    EXPECT_EQ(AnimationSlots.slotSequence[slot], 6);
    e.fireCountdown = 25;
    MoveScatteredEnemy(e);
    // At countdown 25 the pose starts: the sequence switches to 7, params[2] marks the pose and
    // timer2 starts counting down from 78.
    EXPECT_EQ(AnimationSlots.slotSequence[slot], 7);
    EXPECT_EQ(e.params[2], 1);
    EXPECT_EQ(e.timer2, 77);
    // The pose lasts 78 frames from its start, whatever the countdown does.
    for (int f = 2; f < 78; ++f) {
        e.fireCountdown = 25;
        MoveScatteredEnemy(e);
        ASSERT_EQ(AnimationSlots.slotSequence[slot], 7) << f;
    }
    // When timer2 runs out the sequence goes back to 6, the frame is reset to 0, and timer2 is
    // reloaded for the next volley.
    MoveScatteredEnemy(e);
    EXPECT_EQ(AnimationSlots.slotSequence[slot], 6);
    EXPECT_EQ(e.params[2], 0);
    EXPECT_EQ(e.timer2, 78);
    EXPECT_EQ(AnimationSlots.slotFrame[slot], 0);

    // Other kinds on the same pattern never pose.
    Enemy other = Placed(2, 2, 600, 100, 2);
    // Kind 363 meets the same trigger conditions but is not kind 366, so it never poses.
    other.kindId = 363, other.fireCountdown = 25, other.timer2 = 78, other.params[0] = 550;
    MoveScatteredEnemy(other);
    EXPECT_EQ(other.params[2], 0);
    EXPECT_EQ(other.timer2, 78);
}

TEST_F(SmallEnemies, StraightLineIsFreedBeforeItsMove) {
    const struct {
        int x, y;
        bool freed;
    } cases[] = {
        {-60, 100, false}, {-61, 100, true}, {300, 480, false}, {300, 481, true}, {300, -60, false}, {300, -61, true},
    };
    for (const auto& c : cases) {
        Enemy e = Placed(2, 3, c.x, c.y, 5);
        e.vx = -4, e.vy = 1;
        // The bounds are checked on the position before the move, so -60 survives even though it
        // ends at -64.
        MoveScatteredEnemy(e);
        EXPECT_EQ(e.active == 0, c.freed) << c.x << "," << c.y;
        EXPECT_EQ(e.x, c.x - 4);   // moved all the same
        EXPECT_EQ(e.y, c.y + 1);
    }
}

TEST_F(SmallEnemies, MoveAndStopMovesNinetyTwoAndStands122) {
    Enemy e = Placed(2, 4, 600, 100, 2);
    // params[1] is the standing time; it stands params[1] + 2 = 122 frames.
    e.params[1] = 120;
    std::vector<int> dx;
    for (int f = 0; f < 92 + 122 + 92 + 1; ++f) {
        const int x = e.x;
        MoveScatteredEnemy(e);
        dx.push_back(e.x - x);
    }
    for (int f = 0; f < 92; ++f) EXPECT_EQ(dx[f], -2) << f;
    for (int f = 92; f < 214; ++f) EXPECT_EQ(dx[f], 0) << f;
    for (int f = 214; f < 306; ++f) EXPECT_EQ(dx[f], -2) << f;
    EXPECT_EQ(dx[306], 0);
}

TEST_F(SmallEnemies, HomingSteersForItsTimerThenFliesLeft) {
    Enemy e = Placed(2, 5, 100, 100, 4);
    e.timer = 3;
    ParkHeroine(300, 300);
    TracedBounds.clear();
    MoveScatteredEnemy(e);
    // Each steering frame draws twice with bound 30.
    EXPECT_EQ(TracedBounds, (std::vector<int>{30, 30}));
    EXPECT_DOUBLE_EQ(Heading(e), SteerTurn);   // turned toward her, below right
    EXPECT_EQ(e.x, 103);                       // 3.3 along the new heading, truncated
    EXPECT_EQ(e.y, 100);
    MoveScatteredEnemy(e);
    MoveScatteredEnemy(e);
    // Three steering frames, each turning the heading by one SteerTurn.
    EXPECT_DOUBLE_EQ(Heading(e), 3 * SteerTurn);
    TracedBounds.clear();
    const int x = e.x, y = e.y;
    MoveScatteredEnemy(e);
    // Once the timer has run out it neither draws nor steers, and only flies left at its speed.
    EXPECT_TRUE(TracedBounds.empty());
    EXPECT_EQ(e.x, x - 4);
    EXPECT_EQ(e.y, y);

    // A kind-371 homer starts heading right.
    SetUpScatteredEnemy(EnemyPool[1], 371, 0, 0, 5);
    EXPECT_EQ(Heading(EnemyPool[1]), 0.0);
}

TEST_F(SmallEnemies, Kind370ComesInHoversAndWithdraws) {
    for (int c : {1, 2}) {
        // Enemy bullets are cleared, so LiveBullets counts only what this enemy fires.
        for (Shell& s : EnemyBulletPool) s = Shell{};
        Enemy& e = First();
        SetUpScatteredEnemy(e, 370, 0, c, 6);
        const int arrive = c == 1 ? 46 : 42;   // y passes 65 (from -70) or 360 (from 485)
        std::vector<int> volleys;
        int freedAt = 0;
        for (int f = 1; f <= 500 && freedAt == 0; ++f) {
            const int bullets = LiveBullets();
            // ActEnemy runs the move and the firing, so volleys are visible here, unlike with
            // MoveScatteredEnemy alone.
            ActEnemy(e);
            if (LiveBullets() > bullets) volleys.push_back(f);
            if (f == arrive - 1) {
                EXPECT_EQ(e.modeFlag, 0);
            }
            if (f == arrive) {
                EXPECT_EQ(e.modeFlag, 1);
                EXPECT_EQ(e.x, 590 - 2 * arrive);
                EXPECT_EQ(e.y, c == 1 ? -70 + 3 * arrive : 485 - 3 * arrive);
            }
            if (f == arrive + 241) {
                EXPECT_EQ(e.exitFlag, 0);
            }
            if (f == arrive + 242) {
                EXPECT_EQ(e.exitFlag, 1);
            }
            if (e.active == 0) freedAt = f;
        }
        // Three spreads of three, 61 frames apart, while it hovers.
        EXPECT_EQ(volleys, (std::vector<int>{arrive + 60, arrive + 121, arrive + 182})) << c;
        EXPECT_EQ(LiveBullets(), 9);
        // Leaves drifting right, up out of the top (below -70) or down past 480.
        const int y0 = c == 1 ? -70 + 3 * arrive : 485 - 3 * arrive;
        // Leaving takes one frame more than reaching the bound. For c 1, y0 is 68 and (68 + 70) /
        // 3 + 1 = 47 frames ends at -73. For c 2, y0 is 359 and (480 - 359) / 3 + 1 = 41 frames
        // ends at 482.
        const int leave = c == 1 ? (y0 + 70) / 3 + 1 : (480 - y0) / 3 + 1;
        EXPECT_EQ(freedAt, arrive + 241 + leave) << c;
        EXPECT_EQ(e.x, 590 - 2 * arrive + 2 * leave) << c;
    }
}

TEST_F(SmallEnemies, Kind376DropsInHovers301AndDropsOut) {
    Enemy& e = First();
    SetUpScatteredEnemy(e, 376, 0, 0, 7);
    // Falling 3 a frame from -70, 93 frames reach 209.
    for (int f = 0; f < 93; ++f) MoveScatteredEnemy(e);
    EXPECT_EQ(e.y, 209);
    EXPECT_EQ(e.canFire, 0);
    // The 94th frame reaches 212, where it stops and starts firing.
    MoveScatteredEnemy(e);
    EXPECT_EQ(e.y, 212);
    EXPECT_EQ(e.canFire, 1);
    for (int f = 0; f < 301; ++f) MoveScatteredEnemy(e);
    EXPECT_EQ(e.y, 212);
    EXPECT_EQ(e.canFire, 1);
    // After 301 frames standing, it drops again and stops firing.
    MoveScatteredEnemy(e);
    EXPECT_EQ(e.y, 215);
    EXPECT_EQ(e.canFire, 0);
    EXPECT_EQ(e.x, 350);
    // 215 + 3 * 89 = 482 is the first y past 480; 88 frames end at 479.
    EXPECT_EQ(MoveUntilFreed(e, 1000), 89);   // 482 after 89 more
}

TEST_F(SmallEnemies, FromTheLeftLeavesPastTheRightEdge) {
    Enemy e = Placed(2, 8, -185, 100, 2);
    // 412 frames end at 639, which is not yet past 640.
    EXPECT_EQ(MoveUntilFreed(e, 1000), 413);   // -185 + 826 = 641
}

TEST_F(SmallEnemies, Kind380Waits92FramesThenFalls) {
    Enemy& e = First();
    SetUpScatteredEnemy(e, 380, 0, 0, 9);
    // Kind 380 waits 92 frames at -35 before it falls, although its timer starts at 90.
    for (int f = 0; f < 92; ++f) MoveScatteredEnemy(e);
    EXPECT_EQ(e.y, -35);
    EXPECT_EQ(e.modeFlag, 1);
    MoveScatteredEnemy(e);
    // It then falls 15 a frame: -35 + 15 = -20, and 34 more frames give 490.
    EXPECT_EQ(e.y, -20);
    EXPECT_EQ(MoveUntilFreed(e, 100), 34);   // 490 after 34 more
}

TEST_F(SmallEnemies, Kind381RisesFiresFor122FramesThenSinks) {
    Enemy& e = First();
    SetUpScatteredEnemy(e, 381, 0, 0, 10);
    const int p0 = e.params[0];
    // Each value stays 0 until it is first seen; lastFiring keeps the most recent firing frame.
    int firstFiring = 0, lastFiring = 0, sinkFrom = 0;
    for (int f = 1; f <= 400 && e.active; ++f) {
        const int y = e.y;
        MoveScatteredEnemy(e);
        if (e.canFire && firstFiring == 0) firstFiring = f;
        if (e.canFire) lastFiring = f;
        if (e.y > y && sinkFrom == 0) sinkFrom = f;
        if (f == 60) {
            EXPECT_LT(e.y, p0);   // it stopped rising below p0
        }
    }
    // It fires from frame 107 to 228, 122 frames in all, and starts sinking on the next frame.
    EXPECT_EQ(firstFiring, 107);
    EXPECT_EQ(lastFiring, 228);
    EXPECT_EQ(sinkFrom, 229);
    EXPECT_EQ(e.active, 0);
}

TEST_F(SmallEnemies, Kind379WandersToSevenPointsAndLeavesOnlyLate) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // Several seeds, because kind 379's wandering targets come from draws.
        SeedRandomNumbers(seed);
        Enemy& e = First();
        SetUpScatteredEnemy(e, 379, 0, 0, 11);
        const int x0 = e.x, y0 = e.y;
        std::vector<int> retargets;
        for (int f = 1; f <= 3000 && e.active; ++f) {
            TracedBounds.clear();
            const int turnsBefore = e.params[2];
            MoveScatteredEnemy(e);
            if (!TracedBounds.empty()) {
                // Each retarget draws three values with bounds 3, 480 and 640, in that order.
                EXPECT_EQ(TracedBounds, (std::vector<int>{3, 480, 640}));
                retargets.push_back(f);
            }
            if (f <= 41) {
                // For the first 41 frames it flies straight left at speed 2 and keeps its starting
                // y.
                EXPECT_EQ(e.x, x0 - 2 * f);
                EXPECT_EQ(e.y, y0);
            }
            // The four scattered bounds: past any of them counts as off screen.
            const bool off = e.x < -60 || e.x > 640 || e.y < -60 || e.y > 480;
            if (e.active == 0) {
                EXPECT_TRUE(off);
                EXPECT_GT(turnsBefore, 3);   // freed from its fifth retarget on
            }
        }
        ASSERT_FALSE(retargets.empty());
        EXPECT_EQ(retargets[0], 42);
        EXPECT_LE(retargets.size(), 7u) << seed;
        for (size_t k = 1; k < retargets.size(); ++k) {
            const int gap = retargets[k] - retargets[k - 1];
            // Consecutive retargets are 92 + 60k frames apart for k from 0 to 3.
            EXPECT_TRUE(gap == 92 || gap == 152 || gap == 212 || gap == 272) << gap;
        }
        EXPECT_EQ(e.active, 0) << seed;
    }
}

TEST_F(SmallEnemies, UnknownPatternsStandStill) {
    for (int type : {0, 1, 2}) {
        // Pattern 13 is one that none of the three movers handles.
        Enemy e = Placed(type, 13, 300, 200, 3);
        switch (type) {
            case 0: MoveRowEnemy(e); break;
            case 1: MoveColumnEnemy(e); break;
            default: MoveScatteredEnemy(e); break;
        }
        EXPECT_EQ(e.x, 300);
        EXPECT_EQ(e.y, 200);
        EXPECT_EQ(e.active, 1);
    }
}

}  // namespace
