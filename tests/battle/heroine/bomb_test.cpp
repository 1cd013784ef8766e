/*
 * Runs each heroine's bomb through UpdateBomb frame by frame and checks its length, hit frames,
 * pictures and locks. The Bomb fixture sets up a heroine with a very tough enemy. RunToEnd places
 * a fresh enemy bullet before every frame and records the frames on which the enemy's hit points
 * changed. Bomb globals such as BombAngle, BombTimerA, BombPhase and MissilePool carry over from
 * one bomb to the next, and several tests check what an earlier bomb leaves behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine_kit.h"
#include "battle/heroine/metamorphosis.h"
#include "battle/hit_tests.h"
#include "frame/random.h"

namespace {

// Kept as a free function with a global list, since the trace hook is given RecordBound directly.
std::vector<int> DrawBounds;
void RecordBound(int max) { DrawBounds.push_back(max); }

constexpr int kBombPictures[3] = {801, 802, 803};

class Bomb : public HeroineKit {
protected:
    Bomb() { DrawBounds.clear(); }
    // The hook is cleared so later tests don't record into the list.
    ~Bomb() override { RandomNumberTrace = nullptr; }

    void StartAs(int heroine) {
        SetUpAs(heroine);
        for (int i = 0; i < 3; ++i) Heroine.bombPictures[i] = kBombPictures[i];
        Heroine.stats.bombActive = 1;
        EnemyPool[0] = Enemy{};
        EnemyPool[0].active = 1;
        // Enough hit points to survive every hit; each hit takes 100.
        EnemyPool[0].hitPoints = 100000;
        hits_.clear();
        frames_ = 0;
    }

    // Bomb frames until it ends. A fresh enemy bullet stands before every
    // frame; it must go exactly on the frames the enemy is struck.
    void RunToEnd(const std::function<void(int frame)>& each = nullptr) {
        // 3000 only guards against a bomb that never ends.
        while (Heroine.stats.bombActive && frames_ < 3000) {
            ++frames_;
            EnemyBulletPool[0] = Shell{};
            EnemyBulletPool[0].active = 1;
            EnemyBulletPool[0].kind = ShellKindEnemy;
            const int before = EnemyPool[0].hitPoints;
            ClearHeadlessLog();
            UpdateBomb();
            const bool struck = EnemyPool[0].hitPoints != before;
            if (struck) hits_.push_back(frames_);
            // The bullet must be gone exactly on the struck frames and still present on every
            // other frame.
            EXPECT_EQ(EnemyBulletPool[0].active, struck ? 0 : 1) << "frame " << frames_;
            if (each) each(frames_);
        }
    }

    std::vector<int> hits_;
    int frames_ = 0;
};

TEST_F(Bomb, EachHeroinesBombStrikesOnItsFramesAndEnds) {
    const struct {
        int heroine, frames;
        std::vector<int> hits;
    } cases[] = {
        {HeroineTukino, 27, {6}},
        {HeroineSayo, 35, {7}},
        {HeroineHikari, 288, {139, 146}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heroine);
        StartAs(c.heroine);
        RunToEnd();
        EXPECT_EQ(frames_, c.frames);
        EXPECT_EQ(hits_, c.hits);
        EXPECT_EQ(EnemyPool[0].hitPoints, 100000 - 100 * static_cast<int>(c.hits.size()));
        EXPECT_EQ(BombHitPending, 0);
    }
}

TEST_F(Bomb, TukinoSwingsFromTheLeftEdgeAndStartsAtTenDegreesAtEveryBomb) {
    SetUpAs(HeroineTukino);
    for (int i = 0; i < 3; ++i) Heroine.bombPictures[i] = kBombPictures[i];
    // Whatever earlier value BombAngle holds, the press restarts the swing at 10 degrees, logged
    // as 0.174533 radians.
    BombAngle = 54;   // where an earlier run's spin of sayo may leave it
    Frame();
    Frame(kBombKey);
    EXPECT_EQ(Lines("rotate"),
              std::vector<std::string>{"rotate 801 at 0,240 pivot 240,640 scale 1 angle 0.174533"});
    EXPECT_EQ(BombAngle, 15);
    hits_.clear();
    // The press frame already counted as frame 1, so the run continues from there and the hit
    // still lands on frame 6.
    frames_ = 1;
    EnemyPool[0] = Enemy{};
    EnemyPool[0].active = 1;
    EnemyPool[0].hitPoints = 1000;
    RunToEnd();
    EXPECT_EQ(hits_, std::vector<int>{6});
    EXPECT_EQ(BombAngle, 10);
}

TEST_F(Bomb, SayosSealGrowsByATenthAndSpinsBySixDegreesWrappingAt180) {
    StartAs(HeroineSayo);
    RunToEnd([&](int frame) {
        const std::vector<std::string> r = Lines("rotate 801 at 320,240 pivot 295,295 scale ");
        ASSERT_EQ(r.size(), 1u);
        if (frame == 6) {
            // At frame 6 the scale is 0.5 and the angle is 10 + 6 x 5 = 40 degrees.
            EXPECT_EQ(r[0].substr(r[0].find("scale")), "scale 0.5 angle 0.698132");   // 40 degrees
        }
    });
    EXPECT_EQ(frames_, 35);
    EXPECT_EQ(BombScale, 0.0);
    EXPECT_EQ(BombAngle, 36);   // 10 + 6 x 35, back to 0 on reaching 184
    // A second bomb runs the same length: the zoom starts again from 0.
    StartAs(HeroineSayo);
    RunToEnd();
    EXPECT_EQ(frames_, 35);
    EXPECT_EQ(hits_, std::vector<int>{7});
}

TEST_F(Bomb, MikotosTenMissilesStrikeAsTheFifthSetsOffAndEndPastTheRightEdge) {
    StartAs(HeroineMikoto);
    // Stale active missiles: the first frame must clear them and draw nothing.
    for (Missile& m : MissilePool) m = Missile{1, 300, 300};   // left from an earlier bomb
    DrawBounds.clear();
    RandomNumberTrace = RecordBound;
    int fifthOut = 0;
    std::vector<int> lastX(MissilePoolSize, 0);
    RunToEnd([&](int frame) {
        if (frame == 1) {
            EXPECT_TRUE(HeadlessLog().empty());   // the first frame only clears the pool
            for (const Missile& m : MissilePool) EXPECT_EQ(m.active, 0);
        }
        for (int i = 0; i < MissilePoolSize; ++i) {
            const Missile& m = MissilePool[i];
            if (!m.active) continue;
            // A lastX of 0 means the missile has not been seen yet. It enters at x -50 with y from
            // 30 to 420, then moves 14 right each frame; the hit lands two frames after the fifth
            // appears.
            if (lastX[i] == 0) {
                EXPECT_EQ(m.x, -50);
                EXPECT_GE(m.y, 30);
                EXPECT_LE(m.y, 420);
                if (i == 4) fifthOut = frame;
            } else {
                EXPECT_EQ(m.x, lastX[i] + 14);
                EXPECT_TRUE(Logged(DrawAt(801, m.x, m.y)));
            }
            lastX[i] = m.x;
        }
    });
    ASSERT_GT(fifthOut, 0);
    EXPECT_EQ(hits_, std::vector<int>{fifthOut + 2});
    // The last missile stops within one 14-pixel step past 640.
    EXPECT_GT(MissilePool[9].x, 640);
    EXPECT_LE(MissilePool[9].x, 654);
    EXPECT_EQ(BombPhase, 0);
    // Each missile: its gap, 0-4, then its height, 0-390.
    std::vector<int> expected;
    for (int i = 0; i < MissilePoolSize; ++i) {
        expected.push_back(4);
        expected.push_back(390);
    }
    EXPECT_EQ(DrawBounds, expected);
}

// Her spawn timer runs on from what the last bomb left: 0 at program start,
// -1 after hikari's, whose last wait is not reloaded.
TEST_F(Bomb, MikotosFirstMissileFollowsTheTimerHikarisBombLeaves) {
    const struct {
        bool afterHikari;
        int firstOut;
    } cases[] = {{false, 3}, {true, 2}};
    for (const auto& c : cases) {
        const bool afterHikari = c.afterHikari;
        SCOPED_TRACE(afterHikari ? "after a bomb of hikari" : "a first bomb");
        BombTimerA = 0;
        BombPhase = 0;
        if (afterHikari) {
            StartAs(HeroineHikari);
            RunToEnd();
        }
        StartAs(HeroineMikoto);
        int firstOut = 0;
        RunToEnd([&](int frame) {
            if (firstOut == 0 && MissilePool[0].active) firstOut = frame;
        });
        EXPECT_EQ(firstOut, c.firstOut);
    }
}

TEST_F(Bomb, HikariChargesRisesAndDashesUntouchableAndUnmovable) {
    StartAs(HeroineHikari);
    HeroineRecord& h = Heroine;
    h.hitX = 54;
    h.hitY = 156;
    std::vector<int> chargePicture;
    RunToEnd([&](int frame) {
        // Charge pictures are drawn at hitX - 370, hitY - 310 during the first 96 frames.
        if (frame <= 96) {
            int shown = -1;
            for (int p = 0; p < 3; ++p)
                if (Logged(DrawAt(kBombPictures[p], h.hitX - 370, h.hitY - 310))) shown = p;
            chargePicture.push_back(shown);
        }
        if (h.stats.bombActive) {
            EXPECT_EQ(NoHits, 1);
            EXPECT_EQ(h.stats.moveLocked, 1);
            EXPECT_EQ(h.stats.shotLocked, 1);
        }
    });
    // 31 + 32 + 32 frames of charge pictures, none on the frame she leaves.
    std::vector<int> expected(31, 0);
    expected.insert(expected.end(), 32, 1);
    expected.insert(expected.end(), 32, 2);
    expected.push_back(-1);
    EXPECT_EQ(chargePicture, expected);
    // Her dash ends at 100, 212, and NoHits and both locks are released together.
    EXPECT_EQ(h.x, 100);
    EXPECT_EQ(h.y, 212);
    EXPECT_EQ(NoHits + h.stats.moveLocked + h.stats.shotLocked, 0);
    EXPECT_EQ(BombPhase, 0);
}

}  // namespace
