/*
 * Tests for how enemies fire bullets. FireBulletPattern fills records of the shared
 * EnemyBulletPool from an enemy and a loaded picture, and SetUpBulletPattern sets each pattern's
 * velocity and damage bonus. The fixture places the heroine's hit box and the enemy at fixed
 * points, so start points, aims and damages come out as exact numbers. Tests read the active
 * records back in pool order. They check random use either by counting the words consumed or by
 * tracing the bound of each draw through RandomNumberTrace. PatternCounter, ShellSlotCounter,
 * EnemyBulletCursor and RingHeading carry over between calls, so tests set or compare them
 * directly.
 */
#include "battle/enemy_bullets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "battle/animation.h"
#include "battle/battle_kit.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine.h"
#include "battle/shells.h"
#include "battle/steering.h"
#include "frame/random.h"
#include "platform/headless_screen.h"

namespace {

// Bounds of the draws seen by the trace hook, in order. The fixture constructor clears it, and so
// does each test before a traced call.
std::vector<int> drawBounds;
// Installed as RandomNumberTrace; it receives the bound of every draw made while installed.
void RecordBound(int max) { drawBounds.push_back(max); }

class EnemyBullets : public BattleKit {
protected:
    EnemyBullets() {
        drawBounds.clear();
        WriteSolid("bullet.bmp", 12, 8, 0xff8000);
        picture_ = LoadImageFile("bullet.bmp");
        // The heroine's hit box and the enemy's position and hit box fix every start point and aim
        // below. The enemy's contact damage of 15 is the base to which each pattern's bonus is
        // added.
        Heroine.hitX = 50;
        Heroine.hitY = 165;
        Heroine.hitWidth = 34;
        Heroine.hitHeight = 34;
        enemy_.x = 600;
        enemy_.y = 200;
        enemy_.hitX = 610;
        enemy_.hitY = 212;
        enemy_.contactDamage = 15;
        enemy_.kindId = 363;
    }
    // RandomNumberTrace is global, so it is cleared here; otherwise RecordBound would keep being
    // called after a test that installed it.
    ~EnemyBullets() override { RandomNumberTrace = nullptr; }

    // Copies the active records in pool order. Indices therefore match firing order only while
    // bullets take free records from the front.
    static std::vector<Shell> Live() {
        std::vector<Shell> out;
        for (const Shell& s : EnemyBulletPool)
            if (s.active) out.push_back(s);
        return out;
    }

    // Marks the first n records as live enemy shells, so only the records after them are free. The
    // tests treat the pool as 90 records, so FillPool(89) leaves one free.
    static void FillPool(int n) {
        for (int i = 0; i < n; ++i) {
            EnemyBulletPool[i] = Shell{};
            EnemyBulletPool[i].active = 1;
            EnemyBulletPool[i].kind = ShellKindEnemy;
        }
    }

    // Fires with a fixed seed and hands back the draws made, replayed in the
    // order and with the bounds the caller names.
    struct Replay {
        // Seed used by Fire, and the random words the pattern consumed under it.
        uint32_t seed;
        uint64_t words;
        // Counts one expected draw and returns the next number from the reseeded generator. If the
        // caller asks with the same bounds in the same order as the pattern did, it gets the same
        // values.
        int Next(int bound) {
            ++expected;
            return PickRandomNumber(bound);
        }
        uint64_t expected = 0;
    };
    // Seeds, fires, and measures the words consumed. It then reseeds with the same seed so that
    // Replay::Next starts again from the first draw.
    Replay Fire(int pattern, uint32_t seed = 21) {
        SeedRandomNumbers(seed);
        const uint64_t before = RandomWordsUsed();
        FireBulletPattern(enemy_, picture_, pattern);
        Replay r{seed, RandomWordsUsed() - before};
        SeedRandomNumbers(seed);
        return r;
    }

    int picture_ = 0;
    Enemy enemy_{};
};

TEST_F(EnemyBullets, BulletRecordFromThePictureAndTheEnemy) {
    // A record left over from an earlier, cancellable timed bullet.
    EnemyBulletPool[0].cancellable = 1;
    EnemyBulletPool[0].timer = 55;
    EnemyBulletPool[0].subShot = 1;
    EnemyBulletPool[0].skillMade = 1;
    EnemyBulletPool[0].damageBonus = 40;
    // With the counter at 290, the first bullet takes slot 291 and the second wraps to 200.
    ShellSlotCounter = 290;
    // Each field left over in record 0 must be reset by the new bullet, not inherited.
    FireBulletPattern(enemy_, picture_, 0);
    FireBulletPattern(enemy_, picture_, 0);
    const std::vector<Shell> live = Live();
    ASSERT_EQ(live.size(), 2u);
    const Shell& b = live[0];
    EXPECT_EQ(b.kind, ShellKindEnemy);
    EXPECT_EQ(b.width, 12);
    EXPECT_EQ(b.height, 8);
    EXPECT_EQ(b.picture, picture_);
    EXPECT_EQ(b.cancellable, 0);
    EXPECT_EQ(b.timer, 0);
    EXPECT_EQ(b.subShot, 0);
    EXPECT_EQ(b.skillMade, 0);
    EXPECT_EQ(b.param, 0);
    EXPECT_EQ(b.damage, 15);
    // Slots come from the shell counter, which wraps after 291.
    EXPECT_EQ(live[0].animSlot, 291);
    EXPECT_EQ(live[1].animSlot, 200);
    // The cursor stays on the record filled last, here record 1.
    EXPECT_EQ(EnemyBulletCursor, 1);
}

// Patterns without draws: start point, velocity, damage (contact 15 + bonus).
TEST_F(EnemyBullets, SingleBulletPatterns) {
    const struct {
        int pattern;
        int kindId;
        int x, y, dx, dy, damage;
        uint8_t cancellable;
        int param, timer;
    } cases[] = {
        // Aimed at (82, 181) from (595, 220): speed 5, or 9.5 for kind 373.
        {0, 363, 595, 220, -4, 0, 15, 0, 0, 0},
        {0, 373, 595, 220, -9, 0, 15, 0, 0, 0},
        {1, 363, 595, 220, -8, 0, 18, 0, 0, 0},
        // From (605, 203) at the hit-box corner (50, 165), speed 7.
        {3, 366, 605, 203, -6, 0, 12, 1, 1, 0},
        // From the enemy's hit box + 8, at the corner, speed 5.
        {5, 363, 610, 220, -4, 0, 15, 0, 0, 0},
        // Stands still for its timer.
        {10, 379, 595, 220, 0, 0, 18, 0, 1000, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " kind " << c.kindId);
        // Each case starts with an empty pool and a zero counter, because pattern 3 advances
        // PatternCounter from call to call.
        for (Shell& s : EnemyBulletPool) s.active = 0;
        PatternCounter = 0;
        enemy_.kindId = c.kindId;
        const uint64_t words = RandomWordsUsed();
        FireBulletPattern(enemy_, picture_, c.pattern);
        // None of these patterns may consume a random word.
        EXPECT_EQ(RandomWordsUsed(), words);
        const std::vector<Shell> live = Live();
        ASSERT_EQ(live.size(), 1u);
        const Shell& b = live[0];
        EXPECT_EQ(b.x, c.x);
        EXPECT_EQ(b.y, c.y);
        EXPECT_EQ(b.dx, c.dx);
        EXPECT_EQ(b.dy, c.dy);
        EXPECT_EQ(b.damage, c.damage);
        EXPECT_EQ(b.cancellable, c.cancellable);
        EXPECT_EQ(b.param, c.param);
        EXPECT_EQ(b.timer, c.timer);
    }
}

TEST_F(EnemyBullets, SpreadOfThree) {
    FireBulletPattern(enemy_, picture_, 2);
    const std::vector<Shell> live = Live();
    ASSERT_EQ(live.size(), 3u);
    // Straight, then one step down, then one step up. The params 1 to 3 number the bullets, and
    // damage 18 is contact 15 plus 3.
    const int v[3][2] = {{-8, 0}, {-7, 1}, {-7, -1}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(live[i].x, 595);
        EXPECT_EQ(live[i].y, 220);
        EXPECT_EQ(live[i].dx, v[i][0]);
        EXPECT_EQ(live[i].dy, v[i][1]);
        EXPECT_EQ(live[i].param, i + 1);
        EXPECT_EQ(live[i].damage, 18);
    }
    // The spread leaves the counter at its bullet count.
    EXPECT_EQ(PatternCounter, 3);
}

TEST_F(EnemyBullets, VelocityOverridesAndBonuses) {
    const struct {
        int pattern, param;
        double heading;
        int bonus, dx, dy;   // dx, dy 99: left as they were
    } cases[] = {
        {0, 0, 0.0, 0, 99, 99},
        {4, 0, 0.0, 0, 99, 99},
        {3, 0, 0.0, -3, 99, 99},
        {8, 0, 0.0, 3, 99, 99},
        {10, 1000, 0.0, 3, 99, 99},
        {9, 0, 0.0, 77, 99, 99},
        {11, 0, 0.0, 77, 99, 99},
        {12, 0, 0.0, 77, 99, 99},
        {15, 0, 0.0, 77, 99, 99},
        {16, 0, 0.0, 77, 99, 99},
        {1, 0, 0.0, 3, -8, 0},
        // Away from the aim, turned and faster; the sign flips after truncation.
        {13, 1, 0.0, 8, -7, 1},
        {13, 2, 0.0, 8, -8, 3},
        {13, 3, 0.0, 8, -9, -1},
        {13, 4, 0.0, 8, -11, -4},
        {13, 5, 0.0, 8, 99, 99},
        {13, 1, 3.141592, 8, 7, -1},
        {14, 1, 0.0, 5, 99, 99},
        {14, 2, 0.0, 5, 4, -1},
        {14, 3, 0.0, 5, 4, 1},
        {14, 2, 1.5707963, 5, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " param " << c.param << " h " << c.heading);
        // SetUpBulletPattern is called alone on a bare record, with no enemy or pool involved.
        Shell b{};
        b.param = c.param;
        b.heading = c.heading;
        // 99 is a sentinel. Cases that expect 99 check that the pattern leaves the velocity
        // untouched, and a bonus of 77 shows the bonus was not written.
        b.dx = b.dy = 99;
        b.damageBonus = 77;
        SetUpBulletPattern(b, c.pattern);
        EXPECT_EQ(b.damageBonus, c.bonus);
        EXPECT_EQ(b.dx, c.dx);
        EXPECT_EQ(b.dy, c.dy);
    }
}

TEST_F(EnemyBullets, BurstsOfFourShareTheCounter) {
    enemy_.kindId = 366;
    enemy_.contactDamage = 20;
    enemy_.fireInterval = 180;
    const int countdowns[] = {2, 2, 2, 180, 2};
    const int params[] = {1, 2, 3, 0, 1};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The countdown is reloaded to 180 before each call. The pattern shortens it to 2 inside a
        // burst and leaves it at the interval on the fourth shot, whose param is 0.
        enemy_.fireCountdown = 180;   // as reloaded before the call
        FireBulletPattern(enemy_, picture_, 3);
        EXPECT_EQ(enemy_.fireCountdown, countdowns[i]);
        // The cursor points at the record just made. Damage 17 is contact 20 plus the pattern's
        // bonus of -3.
        EXPECT_EQ(EnemyBulletPool[EnemyBulletCursor].param, params[i]);
        EXPECT_EQ(EnemyBulletPool[EnemyBulletCursor].damage, 17);
    }
    // A spread fired by another enemy in between ends the burst early.
    Enemy spreader = enemy_;
    // The spread leaves PatternCounter at 3, so the next pattern-3 shot counts as the fourth. The
    // countdown stays at the interval, and the counter goes back to 0.
    FireBulletPattern(spreader, picture_, 2);
    FireBulletPattern(enemy_, picture_, 3);
    EXPECT_EQ(enemy_.fireCountdown, 180);
    EXPECT_EQ(PatternCounter, 0);
}

TEST_F(EnemyBullets, RingFromAHeroineStraightToTheLeft) {
    enemy_.hitX = 400;
    enemy_.hitY = 200;
    // The aim point now lies level with the enemy's hit point (400, 200), so the aim points
    // straight left.
    Heroine.hitX = 68;    // aim point (100, 200)
    Heroine.hitY = 184;
    enemy_.contactDamage = 20;
    FireBulletPattern(enemy_, picture_, 8);
    const std::vector<Shell> live = Live();
    ASSERT_EQ(live.size(), 12u);
    // First away from her, seventh at her; truncation makes it lopsided.
    const int v[12][2] = {{5, 0},  {5, 3},   {2, 5},   {0, 5},   {-3, 5}, {-5, 2},
                          {-6, 0}, {-5, -2}, {-3, -5}, {0, -5}, {2, -5}, {5, -3}};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(live[i].dx, v[i][0]);
        EXPECT_EQ(live[i].dy, v[i][1]);
        EXPECT_EQ(live[i].x, 595);
        EXPECT_EQ(live[i].y, 220);
        // Damage 23 is contact 20 plus the ring bonus of 3.
        EXPECT_EQ(live[i].damage, 23);
    }
    EXPECT_EQ(PatternCounter, 12);
    // The expected heading is rebuilt with the same additions in the same order, so an exact
    // double comparison holds.
    double heading = std::atan2(0.0, -300.0) - 3.141592;
    for (int i = 0; i < 12; ++i) heading += RingStep;
    EXPECT_EQ(RingHeading, heading);

    // Pattern 12: from E.x + 100, E.y + 20 at speed 8, no bonus.
    for (Shell& s : EnemyBulletPool) s.active = 0;
    // The same heroine and enemy as above, but from a different start point and speed.
    FireBulletPattern(enemy_, picture_, 12);
    const std::vector<Shell> ring12 = Live();
    ASSERT_EQ(ring12.size(), 12u);
    EXPECT_EQ(ring12[0].x, 700);
    EXPECT_EQ(ring12[0].y, 220);
    EXPECT_EQ(ring12[0].dx, 7);
    // Speed 8 truncated: bullet 0 gets dx 7, while bullet 6, pointing at her, gets the full -8.
    EXPECT_EQ(ring12[6].dx, -8);
    EXPECT_EQ(ring12[3].dy, 7);
    EXPECT_EQ(ring12[0].damage, 20);
}

TEST_F(EnemyBullets, AFullPoolDropsBulletsWithoutTheirDraws) {
    // 89 alive: one bullet of the ring is made, the heading still turns twelve times.
    FillPool(89);
    enemy_.hitX = 400;
    enemy_.hitY = 200;
    FireBulletPattern(enemy_, picture_, 12);
    // Only the one free record is filled, but RingHeading still advances by twelve steps.
    EXPECT_EQ(Live().size(), 90u);
    EXPECT_EQ(EnemyBulletPool[89].param, 0);
    // (82, 181) is the aim point for the fixture's heroine.
    double heading = std::atan2(static_cast<double>(181 - 200), static_cast<double>(82 - 400)) - 3.141592;
    for (int i = 0; i < 12; ++i) heading += RingStep;
    EXPECT_EQ(RingHeading, heading);

    // Full: no bullet, no draw.
    for (int pattern : {6, 7, 13, 15, 16}) {
        SCOPED_TRACE(pattern);
        const uint64_t words = RandomWordsUsed();
        FireBulletPattern(enemy_, picture_, pattern);
        EXPECT_EQ(RandomWordsUsed(), words);
    }
    // After a failed search the cursor is left at the pool size.
    EXPECT_EQ(EnemyBulletCursor, EnemyBulletPoolSize);

    // Two free records: pattern 13 makes two bullets and four draws.
    EnemyBulletPool[10].active = 0;
    EnemyBulletPool[40].active = 0;
    const uint64_t words = RandomWordsUsed();
    // Two bullets at two draws each. Params 1 and 2 and a counter of 5 show that all five bullets
    // are counted even when three have no record.
    FireBulletPattern(enemy_, picture_, 13);
    EXPECT_EQ(RandomWordsUsed() - words, 4u);
    EXPECT_EQ(EnemyBulletPool[10].param, 1);
    EXPECT_EQ(EnemyBulletPool[40].param, 2);
    EXPECT_EQ(PatternCounter, 5);
}

TEST_F(EnemyBullets, PatternsThatFireNothing) {
    PatternCounter = 2;
    // Patterns 4 and 17, an out-of-range pattern and a negative one all leave the pool, the
    // generator and the counter as they were.
    for (int pattern : {4, 17, 99, -1}) {
        SCOPED_TRACE(pattern);
        const uint64_t words = RandomWordsUsed();
        FireBulletPattern(enemy_, picture_, pattern);
        EXPECT_EQ(RandomWordsUsed(), words);
        EXPECT_TRUE(Live().empty());
        EXPECT_EQ(PatternCounter, 2);
    }
}

TEST_F(EnemyBullets, DrawBoundsInOrderPerPattern) {
    // Repeats one bullet's bounds n times, once for each bullet that draws.
    auto times = [](std::vector<int> once, int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) out.insert(out.end(), once.begin(), once.end());
        return out;
    };
    const struct {
        int pattern;
        std::vector<int> bounds;
    } cases[] = {
        {0, {}}, {1, {}}, {2, {}}, {3, {}}, {5, {}}, {8, {}}, {10, {}}, {12, {}}, {14, {}},
        {6, times({600, 6}, 8)},
        {7, {480, 640}},
        {9, {190, 590, 190, 590}},   // the enemy at (600, 200): y - 10 first, then x - 10
        {11, {480, 640}},
        {13, times({480, 640}, 5)},
        {15, times({1, 480, 510}, 2)},
        {16, {400, 440}},
    };
    // From here on every draw's bound is recorded, until the fixture is torn down.
    RandomNumberTrace = RecordBound;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        for (Shell& s : EnemyBulletPool) s.active = 0;
        drawBounds.clear();
        FireBulletPattern(enemy_, picture_, c.pattern);
        EXPECT_EQ(drawBounds, c.bounds);
    }
    // Three free records: pattern 6 makes three bullets and only their draws.
    for (Shell& s : EnemyBulletPool) s.active = 0;
    // Three free records remain, so pattern 6 makes three of its eight bullets and only three
    // pairs of draws.
    FillPool(87);
    drawBounds.clear();
    FireBulletPattern(enemy_, picture_, 6);
    EXPECT_EQ(drawBounds, times({600, 6}, 3));
    EXPECT_EQ(Live().size(), 90u);
}

// Each pattern with draws: the bullets it makes, derived from the draws
// replayed with the bounds and in the order each bullet makes them.
TEST_F(EnemyBullets, RandomPatternsDrawInOrder) {
    const int sx = 595, sy = 220;   // the default start point
    struct Expect {
        int x, y, dx, dy, param;
    };
    // Builds the expected velocity with the same AimVelocity call the pattern uses, so truncation
    // matches exactly.
    auto aimed = [](int x, int y, double speed, int tx, int ty, int param) {
        Expect e{x, y, 0, 0, param};
        AimVelocity(&e.dx, &e.dy, speed, x, y, tx, ty);
        return e;
    };
    const struct {
        int pattern, bonus, count;
        std::function<Expect(Replay&, int i)> next;
    } cases[] = {
        {6, 3, 8,
         [](Replay& r, int) {
             // Pattern 6 draws x first, then dy. The bullet starts at y 5 and falls straight down.
             const int x = r.Next(600) + 10;
             const int dy = r.Next(6) + 5;
             return Expect{x, 5, 0, dy, 0};
         }},
        {7, 0, 1,
         [&](Replay& r, int) {
             const int ty = r.Next(480);
             const int tx = r.Next(640);
             return aimed(sx, sy, 6.0, tx, ty, 0);
         }},
        {9, 0, 2,
         [&](Replay& r, int i) {
             const int ty = r.Next(200 - 10);
             const int tx = r.Next(600 - 10);
             // The second bullet of pattern 9 carries param 1000.
             return aimed(sx, sy, 6.0, tx, ty, i == 0 ? 0 : 1000);
         }},
        {11, 0, 1,
         [&](Replay& r, int) {
             const int ty = r.Next(480);
             const int tx = r.Next(640);
             return aimed(700, 220, 8.0, tx, ty, 0);
         }},
        {15, 0, 2,
         [&](Replay& r, int) {
             // The first draw picks the top or bottom start row; the aim draws follow.
             const int y = r.Next(1) == 1 ? 10 : 460;
             const int ty = r.Next(480);
             const int tx = r.Next(510);
             return aimed(550, y, 6.0, tx, ty, 0);
         }},
        {16, 0, 1,
         [&](Replay& r, int) {
             const int ty = r.Next(400) + 40;
             const int tx = r.Next(440);
             return aimed(sx, sy, 7.5, tx, ty, 0);
         }},
    };
    for (const auto& c : cases) {
        // Several seeds, so a wrong draw order is unlikely to pass by a matching value.
        for (uint32_t seed : {3u, 4u, 5u}) {
            SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " seed " << seed);
            for (Shell& s : EnemyBulletPool) s.active = 0;
            Replay r = Fire(c.pattern, seed);
            const std::vector<Shell> live = Live();
            ASSERT_EQ(live.size(), static_cast<size_t>(c.count));
            for (int i = 0; i < c.count; ++i) {
                SCOPED_TRACE(i);
                const Expect e = c.next(r, i);
                EXPECT_EQ(live[i].x, e.x);
                EXPECT_EQ(live[i].y, e.y);
                EXPECT_EQ(live[i].dx, e.dx);
                EXPECT_EQ(live[i].dy, e.dy);
                EXPECT_EQ(live[i].param, e.param);
                EXPECT_EQ(live[i].timer, 0);
                EXPECT_EQ(live[i].damage, 15 + c.bonus);
            }
            // The pattern consumed exactly as many words as the replay drew.
            EXPECT_EQ(r.words, r.expected);
        }
    }
}

TEST_F(EnemyBullets, FiveAimedAndScatteredBulletsOfPattern13) {
    Replay r = Fire(13, 8);
    const std::vector<Shell> live = Live();
    ASSERT_EQ(live.size(), 5u);
    // Bullets 0 to 3 turn their aimed heading by these angles and fly at these speeds away from
    // the target. Negating after truncation flips the sign of the truncated value.
    const double turns[4] = {-0.2, -0.4, 0.2, 0.4};
    const double speeds[4] = {8, 9, 10, 12};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const int ty = r.Next(480);
        const int tx = r.Next(640);
        int ax = 0, ay = 0;
        // Each bullet aims at its own random point (y drawn first, then x) at speed 7. The stored
        // heading is that aim heading.
        const double h = AimVelocity(&ax, &ay, 7.0, 595, 220, tx, ty);
        EXPECT_EQ(live[i].heading, h);
        EXPECT_EQ(live[i].param, i + 1);
        EXPECT_EQ(live[i].damage, 23);
        if (i < 4) {
            EXPECT_EQ(live[i].dx, -static_cast<int>(speeds[i] * std::cos(h + turns[i])));
            EXPECT_EQ(live[i].dy, -static_cast<int>(speeds[i] * std::sin(h + turns[i])));
        } else {
            // The fifth bullet keeps the plain aimed velocity.
            EXPECT_EQ(live[i].dx, ax);
            EXPECT_EQ(live[i].dy, ay);
        }
    }
    // Two draws for each of the five bullets.
    EXPECT_EQ(r.words, 10u);
    EXPECT_EQ(PatternCounter, 5);
}

TEST_F(EnemyBullets, Pattern14AimsBesideTheHeroineWithoutDraws) {
    const uint64_t words = RandomWordsUsed();
    FireBulletPattern(enemy_, picture_, 14);
    EXPECT_EQ(RandomWordsUsed(), words);
    const std::vector<Shell> live = Live();
    ASSERT_EQ(live.size(), 3u);
    // Pattern 14 aims at (66, 181) from the default start point, with no random draws.
    const double h = std::atan2(181.0 - 220.0, 66.0 - 595.0);
    for (const Shell& b : live) EXPECT_EQ(b.heading, h);
    EXPECT_EQ(live[0].dx, static_cast<int>(std::cos(h) * 5.0));
    EXPECT_EQ(live[0].dy, static_cast<int>(std::sin(h) * 5.0));
    // The second and third bullets are turned 0.3 either way from the first. All three keep the
    // unturned heading.
    EXPECT_EQ(live[1].dx, static_cast<int>(std::cos(h - 0.3) * 5.0));
    EXPECT_EQ(live[1].dy, static_cast<int>(std::sin(h - 0.3) * 5.0));
    EXPECT_EQ(live[2].dx, static_cast<int>(std::cos(h + 0.3) * 5.0));
    EXPECT_EQ(live[2].dy, static_cast<int>(std::sin(h + 0.3) * 5.0));
    EXPECT_EQ(live[0].damage, 20);
    EXPECT_EQ(PatternCounter, 3);
}

TEST_F(EnemyBullets, TwoBulletPatternsLeaveTheCounterAlone) {
    for (int pattern : {9, 15}) {
        SCOPED_TRACE(pattern);
        // A nonzero counter shows that these two-bullet patterns neither reset nor advance it.
        PatternCounter = 1;
        FireBulletPattern(enemy_, picture_, pattern);
        EXPECT_EQ(PatternCounter, 1);
    }
}

}  // namespace
