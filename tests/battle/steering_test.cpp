#include <gtest/gtest.h>

#include <cmath>

#include "battle/steering.h"
#include "frame/random.h"

TEST(AimVelocity, TruncatesEachAxisTowardZero) {
    const struct {
        double speed;
        int fromX, fromY, toX, toY;
        int vx, vy;
    } cases[] = {
        {5.0, 640, 250, 40, 150, -4, 0},    // shallow slope left: -4.93, -0.82
        {2.0, 0, 0, 10, 10, 1, 1},          // diagonal: 1.41 each way
        {2.0, 0, 0, -10, -10, -1, -1},
        {7.0, 100, 100, 40, 20, -4, -5},    // -4.2, -5.6
        {9.5, 0, 0, 30, -40, 5, -7},        // 5.7, -7.6
        {3.0, 0, 0, 0, 10, 0, 3},           // straight down
        {5.0, 0, 0, -10, 0, -5, 0},         // straight left
        {5.0, 7, 7, 7, 7, 5, 0},            // aiming at itself: heading 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " to " << c.toX << "," << c.toY);
        int vx = 99, vy = 99;
        AimVelocity(&vx, &vy, c.speed, c.fromX, c.fromY, c.toX, c.toY);
        EXPECT_EQ(vx, c.vx);
        EXPECT_EQ(vy, c.vy);
    }
}

TEST(AimVelocity, ReturnsTheHeadingWithYPointingDown) {
    int vx = 0, vy = 0;
    EXPECT_EQ(AimVelocity(&vx, &vy, 5.0, 640, 250, 40, 150), std::atan2(-100.0, -600.0));
    EXPECT_NEAR(AimVelocity(&vx, &vy, 1.0, 0, 0, 0, 50), 1.5707963, 1e-6);   // down
    EXPECT_NEAR(AimVelocity(&vx, &vy, 1.0, 0, 0, 0, -50), -1.5707963, 1e-6); // up
}

TEST(SteerToward, TurnsThenMovesWithTheNewHeading) {
    SeedRandomNumbers(1);
    int x = 100, y = 100;
    double heading = 0.0;
    const uint64_t before = RandomWordsUsed();
    SteerToward(&x, &y, &heading, 2.5, 300, 300);
    EXPECT_EQ(RandomWordsUsed() - before, 2u);
    EXPECT_EQ(heading, 0.13962631111111112);
    EXPECT_EQ(x, 102);  // trunc(2.5 * 0.990)
    EXPECT_EQ(y, 100);  // trunc(2.5 * 0.139)
}

TEST(SteerToward, TurnsAwayAndTruncatesNegativeStepsTowardZero) {
    const struct {
        int x, y;
        double heading, speed;
        int targetX, targetY;
        double newHeading;
        int newX, newY;
    } cases[] = {
        // Target above: the heading turns negative (counter-clockwise on screen).
        {100, 100, 0.0, 3.3, 300, 0, -SteerTurn, 103, 100},
        // Facing left, target below-left: cos -0.990 * 10 = -9.9 gives -9, not -10.
        {300, 200, 3.141592, 10.0, 0, 400, 3.141592 - SteerTurn, 291, 201},
        // Facing up, target to the left: turns toward the left; -1.39 and -9.90 give -1 and -9.
        {300, 300, -1.570796, 10.0, 0, 300, -1.570796 - SteerTurn, 299, 291},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << " target " << c.targetX << "," << c.targetY);
        SeedRandomNumbers(7);
        int x = c.x, y = c.y;
        double heading = c.heading;
        SteerToward(&x, &y, &heading, c.speed, c.targetX, c.targetY);
        EXPECT_EQ(heading, c.newHeading);
        EXPECT_EQ(x, c.newX);
        EXPECT_EQ(y, c.newY);
    }
}

TEST(SteerToward, HeadingIsNeverWrapped) {
    SeedRandomNumbers(3);
    int x = 100, y = 100;
    double heading = 6.2;  // just short of a full turn, target far below: turns on past 2 pi
    SteerToward(&x, &y, &heading, 5.0, 100, 1000);
    EXPECT_EQ(heading, 6.2 + SteerTurn);
    EXPECT_EQ(x, 104);  // cos(6.3396) * 5 = 4.99
    EXPECT_EQ(y, 100);  // sin(6.3396) * 5 = 0.28

    heading = -6.2;     // and the same below -2 pi
    x = 100;
    y = 100;
    SteerToward(&x, &y, &heading, 5.0, 100, -1000);
    EXPECT_EQ(heading, -6.2 - SteerTurn);
    EXPECT_EQ(x, 104);
    EXPECT_EQ(y, 100);
}

TEST(SteerToward, JitterDrawsXFirstThenY) {
    // At heading pi/4 with the target on the diagonal, the turn is positive
    // exactly when the x jitter exceeds the y jitter, so the order of the two
    // draws decides the result.
    int checked = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SeedRandomNumbers(seed);
        const int first = PickRandomNumber(30);
        const int second = PickRandomNumber(30);
        if (first == second) continue;
        ++checked;
        SeedRandomNumbers(seed);
        int x = 100, y = 100;
        double heading = 0.785398;
        SteerToward(&x, &y, &heading, 1.0, 300, 300);
        EXPECT_EQ(heading, first > second ? 0.785398 + SteerTurn : 0.785398 - SteerTurn) << "seed " << seed;
    }
    EXPECT_GT(checked, 20);
}

TEST(SteerToward, TargetPointLiesTenToFortyPixelsUpLeft) {
    // At heading 0 the turn follows the sign of dy alone: with the target 25 px
    // below, the y jitter (10..40) decides it.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SeedRandomNumbers(seed);
        PickRandomNumber(30);
        const int jitterY = PickRandomNumber(30) + 10;
        SeedRandomNumbers(seed);
        int x = 100, y = 100;
        double heading = 0.0;
        SteerToward(&x, &y, &heading, 1.0, 400, 125);
        EXPECT_EQ(heading, 125 - jitterY - 100 > 0 ? SteerTurn : -SteerTurn) << "seed " << seed;
    }
}

TEST(RotateVector, TurnsClockwiseOnScreenWithPiAs3141592) {
    const struct {
        double vx, vy, degrees;
        int positive;
        double wantX, wantY;
    } cases[] = {
        {1, 0, 90, 1, 0, 1},     // right turns to down
        {0, 1, 90, 1, -1, 0},    // down turns to left: both parts from the old values
        {1, 0, 90, 0, 0, -1},    // not positive: counter-clockwise
        {1, 0, -90, 1, 0, -1},
        {1, 0, -90, 0, 0, 1},
        {3, 4, 0, 1, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.vx << "," << c.vy << ") by " << c.degrees << " positive "
                                        << c.positive);
        double vx = c.vx, vy = c.vy;
        RotateVector(&vx, &vy, c.degrees, c.positive);
        EXPECT_NEAR(vx, c.wantX, 1e-6);
        EXPECT_NEAR(vy, c.wantY, 1e-6);
    }

    // 180 degrees is 3.141592 rad, not pi: the y part keeps sin(3.141592) = 6.536e-7.
    double vx = 1, vy = 0;
    RotateVector(&vx, &vy, 180, 1);
    EXPECT_DOUBLE_EQ(vx, std::cos(3.141592));
    EXPECT_NEAR(vy, 6.5358979e-7, 1e-13);
}
