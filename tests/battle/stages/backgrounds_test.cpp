/*
 * Tests the stage background and foreground drawers: cloud layers that wait off screen and come
 * back with a random wait, height and picture, scrolling stars and bands, stage 2's moon, stage
 * 3's lightning and rain, stage 4's sky after frame 11980, and the order in which each stage
 * paints. The fixture installs fake picture handles, a chatter counter and a random-bound
 * recorder, and parks stage 3's lightning and rain so they make no random draws of their own.
 * Draws are read back by parsing the headless log's draw lines; random use is watched both through
 * RandomNumberTrace and through RandomWordsUsed.
 */
#include "battle/stages/backgrounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_kit.h"
#include "frame/random.h"
#include "frame/scene.h"

namespace {

// Pretend handles: cloud n is 1000 + n, so the log tells the clouds apart.
constexpr int kBack = 701, kStars = 702, kMoon = 703, kRain = 704, kLightning = 705;
// Tests turn a drawn picture back into its cloud number by subtracting Cloud(0).
int Cloud(int n) { return 1000 + n; }

// Counts StageChatter calls; the fixture resets it to 0 for each test.
int chatterCalls = 0;
void CountChatter() { ++chatterCalls; }

// The bounds of the random draws made while RandomNumberTrace points here.
std::vector<int> bounds;
// Installed as RandomNumberTrace, it keeps each draw's bound in order of drawing.
void RecordBound(int max) { bounds.push_back(max); }

// Equality lets whole vectors of draws be compared; PrintTo makes gtest print a failing draw the
// way the log writes it.
struct Draw {
    int picture, x, y;
    bool operator==(const Draw& o) const { return picture == o.picture && x == o.x && y == o.y; }
};

void PrintTo(const Draw& d, std::ostream* os) { *os << "draw " << d.picture << " at " << d.x << "," << d.y; }

class Backgrounds : public BattleKit {
protected:
    // StageFrame 100 lies before every background's last chatter frame, so each background calls
    // the chatter once per draw; the large bandTimer holds the band still, as the band tests that
    // set it to 1000 also rely on.
    Backgrounds() {
        BackPicture = kBack;
        StarPicture = kStars;
        MoonPicture = kMoon;
        RainDropPicture = kRain;
        LightningPicture = kLightning;
        for (int n = 1; n <= CloudPictureCount; ++n) CloudPictures[n - 1] = Cloud(n);
        StageChatter = CountChatter;
        RandomNumberTrace = nullptr;
        bounds.clear();
        chatterCalls = 0;
        StageFrame = 100;
        Paused = 0;
        bandX = -100;
        bandTimer = 100000;
        QuietStage3();
    }

    // Stage 3's other random sources held still: no lightning due, and every
    // drop parked off screen where it neither moves nor ends.
    static void QuietStage3() {
        flashOn = 0;
        lightningTimer = 100000;
        // Each drop is active at x 1000, y -1000 with zero steps, so it never moves or leaves the
        // screen; FallingDrops leaves out drops drawn at x 1000.
        for (RainDrop* pool : {BackRain, FrontRain}) {
            const int n = pool == BackRain ? BackRainDrops : FrontRainDrops;
            for (int i = 0; i < n; ++i) pool[i] = RainDrop{1, 1000, -1000, 0, 0};
        }
    }

    // Every draw of the log since it was last cleared.
    static std::vector<Draw> Draws() {
        std::vector<Draw> out;
        for (const std::string& line : HeadlessLog()) {
            Draw d{};
            // sscanf returns 3 only for a full draw line, so rect and tint lines are left out.
            if (std::sscanf(line.c_str(), "draw %d at %d,%d", &d.picture, &d.x, &d.y) == 3) out.push_back(d);
        }
        return out;
    }

    // Rain drawn this frame, leaving out the parked drops.
    static std::vector<Draw> FallingDrops() {
        std::vector<Draw> out;
        for (const Draw& d : DrawsOf(kRain))
            if (d.x != 1000) out.push_back(d);
        return out;
    }

    static std::vector<Draw> DrawsOf(int picture) {
        std::vector<Draw> out;
        for (const Draw& d : Draws())
            if (d.picture == picture) out.push_back(d);
        return out;
    }
};

// ---------------------------------------------------------------- cloud layers

constexpr int kSkip = 0, kKeep = -1;

// One cloud layer's behaviour. goneAt is the x at which the layer counts as gone and skipTo is
// where a skip sends it. Bounds are inclusive: a bound of 3 yields four outcomes.
struct LayerCase {
    const char* name;
    void (*draw)();
    CloudLayer* layer;
    std::vector<CloudLayer*> others;   // the other layers of the same draw
    int goneAt;
    int waitMax, waitBase;             // waitMax < 0: always waitBase
    int yMax, yBase;                   // yMax < 0: always yBase, no draw
    int choiceMax;                     // < 0: no choice
    std::vector<int> outcomes;         // cloud number, kSkip or kKeep
    int skipTo;
    int period;                        // drifts once every `period` frames
    bool drawFirst;
    int fixedCloud;                    // > 0: always drawn with this cloud
};

// Stage 1's cloud, for example, waits 60 to 660 frames, has no height draw, and picks cloud 1, 2
// or 3 or skips to -900; stage 3's front cloud B always waits 180, draws only a height from -380
// to 380, and is always drawn as cloud 2.
std::vector<LayerCase> Layers() {
    return {
        {"stage 1 cloud", DrawStage1Background, &Stage1Cloud, {}, -800, 600, 60, -1, 0, 3, {1, 2, 3, kSkip}, -900, 1, false, 0},
        {"stage 2 front cloud", DrawStage2Foreground, &Stage2FrontCloud, {}, -700, 250, 0, -1, 0, 3, {1, 2, 3, kSkip}, -800, 1, false, 0},
        {"stage 3 passing cloud", DrawStage3Background, &Stage3PassingCloud, {}, -710, 240, 60, 560, -280, 1, {2, kSkip}, -800, 3, false, 0},
        {"stage 3 front cloud A", DrawStage3Foreground, &Stage3FrontCloudA, {&Stage3FrontCloudB}, -650, 300, 0, 760, -380, 1, {2, kSkip}, -700, 1, false, 0},
        {"stage 3 front cloud B", DrawStage3Foreground, &Stage3FrontCloudB, {&Stage3FrontCloudA}, -650, -1, 180, 760, -380, -1, {}, 0, 1, false, 2},
        {"stage 4 layer A", DrawStage4Background, &Stage4LayerA, {&Stage4LayerB, &Stage4LayerC}, -650, 420, 0, -1, 0, 6, {1, 2, 3, 4, 5, 6, 7}, 0, 2, false, 0},
        {"stage 4 layer B", DrawStage4Background, &Stage4LayerB, {&Stage4LayerA, &Stage4LayerC}, -650, -1, 120, 760, -380, 5, {1, 3, 5, 6, 7, kSkip}, -700, 2, false, 0},
        {"stage 4 layer C", DrawStage4Background, &Stage4LayerC, {&Stage4LayerA, &Stage4LayerB}, -650, 300, 60, 760, -380, 5, {1, 3, 5, 6, 7, kSkip}, -700, 1, true, 0},
        {"stage 5 layer A", DrawStage5Background, &Stage5LayerA, {&Stage5LayerB, &Stage5LayerC}, -650, 240, 0, -1, 0, 3, {1, 2, 4, kSkip}, -700, 2, false, 0},
        {"stage 5 layer B", DrawStage5Background, &Stage5LayerB, {&Stage5LayerA, &Stage5LayerC}, -650, 240, 60, -1, 0, 2, {1, 2, 4}, 0, 2, false, 0},
        {"stage 5 layer C", DrawStage5Background, &Stage5LayerC, {&Stage5LayerA, &Stage5LayerB}, -650, -1, 120, 660, -280, 2, {3, 5, kKeep}, 0, 1, true, 0},
    };
}

// The other layers of the draw show at x 100 and draw nothing at random.
void ParkOthers(const LayerCase& c) {
    for (CloudLayer* other : c.others) *other = CloudLayer{100, 0, 0, 0, 0};
}

// The picture a gone layer holds while it waits; a choice that keeps it leaves it.
constexpr int kKept = 999;

// Draws the gone layer's entry frame from `seed` with the others parked.
void EnterFromSeed(const LayerCase& c, uint32_t seed) {
    ParkOthers(c);
    *c.layer = CloudLayer{c.goneAt, 12345, -1, 0, kKept};
    ClearHeadlessLog();
    SeedRandomNumbers(seed);
    // Cleared after seeding so only the bounds of this draw's own random draws are kept.
    bounds.clear();
    RandomNumberTrace = RecordBound;
    c.draw();
    RandomNumberTrace = nullptr;
}

// For seeds 1 to 80, each layer must draw its wait, y and choice bounds in that order, leave wait
// and y within their ranges, enter at x 650 unless it skipped, draw nothing at 650 in that frame,
// and across the seeds produce every outcome in its list.
TEST_F(Backgrounds, AGoneLayerDrawsItsWaitYAndChoiceInOrderAndShowsNothingThatFrame) {
    for (const LayerCase& c : Layers()) {
        std::vector<int> expectedBounds;
        for (int bound : {c.waitMax, c.yMax, c.choiceMax})
            if (bound >= 0) expectedBounds.push_back(bound);
        std::set<int> seen;
        for (uint32_t seed = 1; seed <= 80; ++seed) {
            EnterFromSeed(c, seed);
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            EXPECT_EQ(bounds, expectedBounds);
            EXPECT_GE(c.layer->wait, c.waitBase);
            EXPECT_LE(c.layer->wait, c.waitBase + std::max(c.waitMax, 0));
            EXPECT_GE(c.layer->y, c.yBase);
            EXPECT_LE(c.layer->y, c.yBase + std::max(c.yMax, 0));
            // Which of the layer's outcomes came: a skip leaves it gone, further off.
            int outcome = 1;
            if (c.choiceMax >= 0) {
                // The skip test comes first, since a skip and a keep both leave the picture at
                // kKept; only a skip also moves x to skipTo.
                if (c.layer->x == c.skipTo && c.layer->picture == kKept) {
                    outcome = kSkip;
                } else if (c.layer->picture == kKept) {
                    outcome = kKeep;
                } else {
                    outcome = c.layer->picture - Cloud(0);
                }
                EXPECT_NE(std::find(c.outcomes.begin(), c.outcomes.end(), outcome), c.outcomes.end());
            }
            if (outcome != kSkip) {
                EXPECT_EQ(c.layer->x, 650);
            }
            if (c.choiceMax < 0) {
                EXPECT_EQ(c.layer->picture, kKept);
            }
            seen.insert(outcome);
            for (const Draw& d : Draws()) EXPECT_NE(d.x, 650) << "drawn in its entry frame";
        }
        if (c.choiceMax >= 0) {
            EXPECT_EQ(seen.size(), c.outcomes.size()) << c.name << ": every outcome comes";
        }
    }
}

TEST_F(Backgrounds, AGoneLayerComesBackWithTheWaitPlaceAndCloudItsSeedGives) {
    struct Entry {
        uint32_t seed;
        int wait, y, x, picture;
    };
    // Worked out from the generator's words for each seed; per choosing layer,
    // one seed for each of its outcomes.
    const struct {
        const char* name;
        std::vector<Entry> entries;
    } layers[] = {
        {"stage 1 cloud", {{1, 557, 0, -900, kKept}, {2, 296, 0, 650, Cloud(2)}, {5, 348, 0, 650, Cloud(1)},
                {13, 529, 0, 650, Cloud(3)}}},
        {"stage 2 front cloud", {{1, 207, 0, -800, kKept}, {2, 98, 0, 650, Cloud(2)}, {5, 120, 0, 650, Cloud(1)},
                {13, 196, 0, 650, Cloud(3)}}},
        {"stage 3 passing cloud", {{1, 259, 244, 650, Cloud(2)}, {3, 101, 279, -800, kKept}}},
        {"stage 3 front cloud A", {{1, 249, 330, 650, Cloud(2)}, {3, 52, 379, -700, kKept}}},
        {"stage 3 front cloud B", {{1, 180, 250, 650, kKept}, {2, 180, -81, 650, kKept}}},
        {"stage 4 layer A", {{1, 348, 0, 650, Cloud(7)}, {2, 165, 0, 650, Cloud(2)}, {4, 168, 0, 650, Cloud(4)},
                {5, 201, 0, 650, Cloud(1)}, {9, 38, 0, 650, Cloud(6)}, {13, 328, 0, 650, Cloud(5)},
                {24, 140, 0, 650, Cloud(3)}}},
        {"stage 4 layer B", {{1, 120, 250, -700, kKept}, {2, 120, -81, 650, Cloud(3)},
                {4, 120, -75, 650, Cloud(5)}, {5, 120, -16, 650, Cloud(1)}, {9, 120, -310, 650, Cloud(7)},
                {13, 120, 214, 650, Cloud(6)}}},
        {"stage 4 layer C", {{1, 309, 330, 650, Cloud(1)}, {2, 178, -172, 650, Cloud(5)},
                {3, 112, 379, 650, Cloud(7)}, {5, 204, -274, 650, Cloud(3)}, {8, 284, -32, -700, kKept},
                {15, 143, -220, 650, Cloud(6)}}},
        {"stage 5 layer A", {{1, 199, 0, -700, kKept}, {2, 94, 0, 650, Cloud(2)}, {5, 115, 0, 650, Cloud(1)},
                {13, 188, 0, 650, Cloud(4)}}},
        {"stage 5 layer B", {{1, 259, 0, 650, Cloud(4)}, {2, 154, 0, 650, Cloud(1)}, {4, 156, 0, 650, Cloud(2)}}},
        {"stage 5 layer C", {{1, 120, 267, 650, kKept}, {2, 120, -21, 650, Cloud(3)}, {4, 120, -15, 650, Cloud(5)}}},
    };
    const std::vector<LayerCase> cases = Layers();
    // The table must list the same layers, in the same order and by the same names, as Layers().
    ASSERT_EQ(cases.size(), std::size(layers));
    for (size_t i = 0; i < cases.size(); ++i) {
        const LayerCase& c = cases[i];
        ASSERT_STREQ(c.name, layers[i].name);
        for (const Entry& e : layers[i].entries) {
            EnterFromSeed(c, e.seed);
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(e.seed));
            EXPECT_EQ(c.layer->wait, e.wait);
            EXPECT_EQ(c.layer->y, e.y);
            EXPECT_EQ(c.layer->x, e.x);
            EXPECT_EQ(c.layer->picture, e.picture);
        }
    }
}

// A wait of 3 holds the layer still for four draws, and the fifth brings it in at 650 or skips it
// to skipTo.
TEST_F(Backgrounds, AGoneLayerWaitsItsCountOutBeforeItComesBack) {
    for (const LayerCase& c : Layers()) {
        ParkOthers(c);
        *c.layer = CloudLayer{c.goneAt - 3, 0, 3, 0, kKept};
        for (int frame = 1; frame <= 4; ++frame) {
            c.draw();
            EXPECT_EQ(c.layer->x, c.goneAt - 3) << c.name << ", frame " << frame;
        }
        c.draw();
        EXPECT_TRUE(c.layer->x == 650 || c.layer->x == c.skipTo) << c.name;
    }
}

// A layer that draws first draws at its x and then steps one pixel each frame; the others step on
// frames 1, 1 + period and so on, then draw. With period 2 over 12 frames that is six steps, 300
// to 294. Only draws with the layer's picture at y 40 are compared, which leaves out the parked
// layers at y 0.
TEST_F(Backgrounds, AShowingLayerDriftsAtItsPaceAndIsDrawnBeforeOrAfterItsStep) {
    for (const LayerCase& c : Layers()) {
        ParkOthers(c);
        *c.layer = CloudLayer{300, 40, 7, -1, 1234};   // the step acts in the first frame
        // A layer with a fixed cloud is drawn as that cloud whatever picture it holds.
        const int picture = c.fixedCloud > 0 ? Cloud(c.fixedCloud) : 1234;
        ClearHeadlessLog();
        std::vector<Draw> expected;
        int x = 300;
        for (int frame = 1; frame <= 12; ++frame) {
            c.draw();
            if (c.drawFirst) {
                expected.push_back({picture, x, 40});
                x -= 1;
            } else {
                if ((frame - 1) % c.period == 0) x -= 1;
                expected.push_back({picture, x, 40});
            }
        }
        std::vector<Draw> drawn;
        for (const Draw& d : Draws())
            if (d.picture == picture && d.y == 40) drawn.push_back(d);
        EXPECT_EQ(drawn, expected) << c.name;
        EXPECT_EQ(c.layer->x, x) << c.name;
    }
}

// One outcome in four is a skip, so about 100 of 400 seeds should leave the cloud at -900.
TEST_F(Backgrounds, TheStage1CloudSkipsOneTimeInFour) {
    int skips = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        Stage1Cloud = CloudLayer{-900, 0, -1, 0, 0};
        SeedRandomNumbers(seed);
        DrawStage1Background();
        skips += Stage1Cloud.x == -900 ? 1 : 0;
    }
    EXPECT_GT(skips, 70);
    EXPECT_LT(skips, 130);
}

// ---------------------------------------------------------------- stage 1

TEST_F(Backgrounds, Stage1StarsScrollOnePixelEveryThreeFramesAndWrap) {
    // starScroll steps down one per draw before the stars are drawn: -1 and -2 draw at 0, -3 to -5
    // at -1 and -6 at -2, consistent with the paused check where -30 draws at -10.
    starScroll = 0;
    Stage1Cloud = CloudLayer{100, 0, 0, 0, Cloud(1)};
    std::vector<int> xs;
    for (int frame = 1; frame <= 6; ++frame) {
        ClearHeadlessLog();
        DrawStage1Background();
        xs.push_back(DrawsOf(kStars).at(0).x);
    }
    EXPECT_EQ(xs, (std::vector<int>{0, 0, -1, -1, -1, -2}));
    EXPECT_EQ(Draws().front(), (Draw{kBack, 0, 0}));

    // -2386 steps to -2387, and the draw after that wraps starScroll to 0.
    starScroll = -2386;
    DrawStage1Background();
    EXPECT_EQ(starScroll, -2387);
    DrawStage1Background();
    EXPECT_EQ(starScroll, 0);
}

// Under the pause each draw repeats the same back, stars and cloud, with nothing moved and no
// chatter.
TEST_F(Backgrounds, PausingStage1FreezesItsSkyAndHoldsTheChatter) {
    starScroll = -30;
    Stage1Cloud = CloudLayer{100, 0, -1, 0, Cloud(2)};
    Paused = 1;
    const uint64_t words = RandomWordsUsed();
    for (int frame = 1; frame <= 5; ++frame) {
        ClearHeadlessLog();
        DrawStage1Background();
        EXPECT_EQ(Draws(), (std::vector<Draw>{{kBack, 0, 0}, {kStars, -10, 0}, {Cloud(2), 100, 0}}));
    }
    EXPECT_EQ(starScroll, -30);
    EXPECT_EQ(Stage1Cloud.x, 100);
    EXPECT_EQ(chatterCalls, 0);

    // A gone cloud does not wait out its count under the pause either.
    Stage1Cloud = CloudLayer{-900, 0, -1, 0, 0};
    for (int frame = 1; frame <= 5; ++frame) DrawStage1Background();
    EXPECT_EQ(Stage1Cloud.wait, -1);
    EXPECT_EQ(RandomWordsUsed(), words);
}

// The pause stops only stage 1: stage 2's band with its timer run out, stage 2's front cloud,
// stage 3's band, stage 4's stars and stage 5's layer C each still move one step. Each of the four
// backgrounds calls the chatter once, making 4.
TEST_F(Backgrounds, Stages2To5AndTheForegroundsMoveOnUnderThePause) {
    Paused = 1;
    bandTimer = -1;
    bandX = -100;
    DrawStage2Background();
    EXPECT_EQ(bandX, -101);
    Stage2FrontCloud = CloudLayer{100, 0, 0, 0, 0};
    DrawStage2Foreground();
    EXPECT_EQ(Stage2FrontCloud.x, 99);
    bandTimer = -1;
    DrawStage3Background();
    EXPECT_EQ(bandX, -102);
    starScroll = -10;
    DrawStage4Background();
    EXPECT_EQ(starScroll, -11);
    Stage5LayerC = CloudLayer{100, 0, 0, 0, 0};
    DrawStage5Background();
    EXPECT_EQ(Stage5LayerC.x, 99);
    EXPECT_EQ(chatterCalls, 4);
}

// Each background calls the chatter on every frame up to and including its last, and never after
// it.
TEST_F(Backgrounds, EachBackgroundRunsTheChatterUpToItsLastFrame) {
    const struct {
        void (*draw)();
        int last;
    } cases[] = {
        {DrawStage1Background, 8000}, {DrawStage2Background, 9400}, {DrawStage3Background, 8600},
        {DrawStage4Background, 11500}, {DrawStage5Background, 10900},
    };
    for (const auto& c : cases) {
        for (int frame : {0, c.last - 1, c.last, c.last + 1, c.last + 500}) {
            chatterCalls = 0;
            StageFrame = frame;
            c.draw();
            EXPECT_EQ(chatterCalls, frame <= c.last ? 1 : 0) << "last " << c.last << ", frame " << frame;
        }
    }
    // The foregrounds never talk.
    chatterCalls = 0;
    StageFrame = 100;
    DrawStage2Foreground();
    DrawStage3Foreground();
    EXPECT_EQ(chatterCalls, 0);
}

// ---------------------------------------------------------------- stage 2

TEST_F(Backgrounds, Stage2MoonAndBandCreepLeftAtTheirOwnPaces) {
    // From timer 0 the moon moves on frames 2, 154 and 306 and the band on frames 2, 10, 18 and
    // 26; the moon is drawn once per frame at its current x.
    moonX = 150;
    moonTimer = 0;
    bandX = -100;
    bandTimer = 0;
    std::vector<int> moonMoves, bandMoves;
    for (int frame = 1; frame <= 320; ++frame) {
        const int moon = moonX, band = bandX;
        ClearHeadlessLog();
        DrawStage2Background();
        if (moonX != moon) moonMoves.push_back(frame);
        if (bandX != band && frame <= 26) bandMoves.push_back(frame);
        ASSERT_EQ(DrawsOf(kMoon), (std::vector<Draw>{{kMoon, moonX, 0}}));
    }
    EXPECT_EQ(moonMoves, (std::vector<int>{2, 154, 306}));
    EXPECT_EQ(bandMoves, (std::vector<int>{2, 10, 18, 26}));
    EXPECT_TRUE(Logged("rect 0,0-640,480 colour 313131"));
}

// The copies of cloud 3 show only inside their windows: at bandX -630 the first copy still shows
// at -630, at -631 it is gone; at -900 a third copy appears at 700; at -2931 nothing shows.
TEST_F(Backgrounds, Stage2BandCopiesShowInsideTheirWindows) {
    const struct {
        int bandX;
        std::vector<int> xs;
    } cases[] = {
        {-100, {-100, 400, 1000}},
        {-630, {-630, -130, 470}},
        {-631, {-131, 469}},
        {-899, {-399, 201}},
        {-900, {-400, 200, 700}},
        {-1600, {-500, 0, 700}},
        {-1730, {-630, -130, 570}},
        {-2230, {-630, 70}},
        {-2231, {69}},
        {-2930, {-630}},
        {-2931, {}},
    };
    for (const auto& c : cases) {
        bandX = c.bandX;
        bandTimer = 1000;
        ClearHeadlessLog();
        DrawStage2Background();
        std::vector<int> xs;
        for (const Draw& d : DrawsOf(Cloud(3))) {
            EXPECT_EQ(d.y, 0);
            xs.push_back(d.x);
        }
        EXPECT_EQ(xs, c.xs) << "bandX " << c.bandX;
    }
}

TEST_F(Backgrounds, Stage2BandNeverRunsOutFromItsStartToItsEnd) {
    // Every bandX from -100 to -2930 must leave at least one copy overlapping the screen span -630
    // to 639.
    for (bandX = -100; bandX >= -2930; --bandX) {
        const int at = bandX;
        bandTimer = 1000;
        ClearHeadlessLog();
        DrawStage2Background();
        bool onScreen = false;
        for (const Draw& d : DrawsOf(Cloud(3))) onScreen = onScreen || (d.x >= -630 && d.x < 640);
        ASSERT_TRUE(onScreen) << "bandX " << at;
        // bandX is put back so the loop's own decrement is the only change and every value gets
        // checked.
        bandX = at;
    }
}

// ---------------------------------------------------------------- stage 3

TEST_F(Backgrounds, Stage3LightningFlashesTwentyTwoFramesBlinkingYellowThenWaits) {
    // At timer 0 the first draw does not flash and the second starts one; the flash's place and
    // the wait after it use bounds 560, 350 and 600, the widths of 20..580, 30..380 and 600..1200.
    lightningTimer = 0;
    blinkTimer = 0;
    // The flash's place, then the wait after it, as seed 11's first three
    // words give them for 20..580, 30..380 and 600..1200.
    const int x = 57, y = 104, wait = 725;

    SeedRandomNumbers(11);
    RandomNumberTrace = RecordBound;
    DrawStage3Background();   // old 0: not yet
    EXPECT_EQ(flashOn, 0);
    DrawStage3Background();   // old -1: the flash starts
    ASSERT_EQ(flashOn, 1);
    EXPECT_EQ(flashX, x);
    EXPECT_EQ(flashY, y);

    ClearHeadlessLog();
    int frames = 0;
    // The count is capped at 100 so a flash that never ends fails instead of looping forever.
    while (flashOn != 0 && frames < 100) {
        DrawStage3Background();
        ++frames;
    }
    EXPECT_EQ(frames, 22);
    EXPECT_EQ(bounds, (std::vector<int>{560, 350, 600}));
    EXPECT_EQ(lightningTimer, wait);
    // A blink on every 4th frame, the last frame included, each under a
    // yellow tint that is put back at once.
    EXPECT_EQ(DrawsOf(kLightning), std::vector<Draw>(6, Draw{kLightning, x, y}));
    std::vector<std::string> around;
    for (const std::string& line : HeadlessLog()) {
        if (line.rfind("tint", 0) == 0 || line.rfind("draw " + std::to_string(kLightning), 0) == 0)
            around.push_back(line.substr(0, 14));
    }
    // Six blinks with three lines each, the tint, the lightning draw and the tint put back; only
    // each line's first 14 characters are compared.
    ASSERT_EQ(around.size(), 18u);
    for (size_t i = 0; i < around.size(); i += 3) {
        EXPECT_EQ(around[i], "tint 255,255,0");
        EXPECT_EQ(around[i + 2], "tint 255,255,2");
    }

    int gap = 0;
    while (flashOn == 0 && gap < 2000) {
        DrawStage3Background();
        ++gap;
    }
    // After the 725-frame wait the next flash starts 727 draws later.
    EXPECT_EQ(gap, wait + 2);
}

TEST_F(Backgrounds, ARainDropLeavingTheScreenIsDrawnOnceMoreThenPlacedAnew) {
    // The spent drop's place and speed: seed 5's words give x 496 (of 0..1035)
    // and y 20 - 14 (of 0..100), then the speed within the pool's range.
    const struct {
        const char* name;
        void (*draw)();
        RainDrop* pool;
        int speedMax, speedBase;
        int speed1;
    } cases[] = {
        {"back rain", DrawStage3Background, BackRain, 3, 4, 5},
        {"front rain", DrawStage3Foreground, FrontRain, 1, 7, 7},
    };
    for (const auto& c : cases) {
        QuietStage3();
        // All three stage-3 cloud layers are held showing at x 100, so they make no entry draws
        // that would shift the rain's random words.
        Stage3PassingCloud = Stage3FrontCloudA = Stage3FrontCloudB = CloudLayer{100, 0, 0, 0, 0};
        // Drop 0 at 3,100 with step 4 is drawn at -1,104 and freed; drop 1 starts free and is
        // placed anew; drop 2 at 500,477 with step 5 is drawn at 495,482 and freed.
        c.pool[0] = RainDrop{1, 3, 100, 4, 4};
        c.pool[1] = RainDrop{0, 0, 0, 0, 0};
        c.pool[2] = RainDrop{1, 500, 477, 5, 5};
        SeedRandomNumbers(5);
        ClearHeadlessLog();
        c.draw();
        // Drop 1 was spent: placed and moved in this frame.
        const int x1 = 496, y1 = 6, speed1 = c.speed1;
        // Drops are drawn in record order; drop 1 is placed and moved by its speed within the same
        // frame.
        EXPECT_EQ(FallingDrops(), (std::vector<Draw>{{kRain, -1, 104}, {kRain, x1 - speed1, y1 + speed1}, {kRain, 495, 482}}))
            << c.name;
        EXPECT_EQ(c.pool[0].active, 0) << c.name;
        EXPECT_EQ(c.pool[2].active, 0) << c.name;
        EXPECT_EQ(c.pool[1].stepX, speed1);
        EXPECT_EQ(c.pool[1].stepY, speed1);

        // Next frame the two spent drops come back, in record order.
        const uint64_t words = RandomWordsUsed();
        c.draw();
        // Placing the two spent drops takes six random words, three for each drop.
        EXPECT_EQ(RandomWordsUsed() - words, 6u) << c.name;
        EXPECT_EQ(c.pool[0].active + c.pool[2].active, 2) << c.name;
        EXPECT_GE(c.pool[0].stepX, c.speedBase);
        EXPECT_LE(c.pool[0].stepX, c.speedBase + c.speedMax);
    }
}

TEST_F(Backgrounds, Stage3BandCopiesShowInOrderWhileAboveTheirLimits) {
    // At bandX -100 the band's nine copies, clouds 2 and 3 mixed, are drawn in this order; the
    // passing cloud is gone with a long wait, so it draws nothing.
    const std::vector<Draw> all = {
        {Cloud(3), -150, 0}, {Cloud(2), -150, 0}, {Cloud(2), 150, 0}, {Cloud(3), 250, 0}, {Cloud(3), 600, 0},
        {Cloud(3), 900, 0}, {Cloud(2), 900, 0}, {Cloud(2), 1200, 0}, {Cloud(3), 1300, 0},
    };
    bandX = -100;
    bandTimer = 1000;
    Stage3PassingCloud = CloudLayer{-800, 0, 1000, 0, 0};
    ClearHeadlessLog();
    DrawStage3Background();
    std::vector<Draw> clouds;
    for (const Draw& d : Draws())
        if (d.picture == Cloud(2) || d.picture == Cloud(3)) clouds.push_back(d);
    EXPECT_EQ(clouds, all);

    const struct {
        int bandX;
        size_t shown;
    } cases[] = {{-580, 9}, {-581, 7}, {-880, 7}, {-881, 6}, {-1630, 4}, {-1631, 2}, {-2030, 1}, {-2031, 0}};
    for (const auto& c : cases) {
        bandX = c.bandX;
        ClearHeadlessLog();
        DrawStage3Background();
        EXPECT_EQ(DrawsOf(Cloud(2)).size() + DrawsOf(Cloud(3)).size(), c.shown) << "bandX " << c.bandX;
    }
}

TEST_F(Backgrounds, Stage3BackgroundPaintsSkyLightningRainBandAndCloudInThatOrder) {
    // With both timers at -1 the flash begins in this draw, so the lightning's part of the paint
    // order is present.
    lightningTimer = -1;   // the flash starts now
    blinkTimer = -1;
    flashOn = 0;
    BackRain[0] = RainDrop{1, 300, 100, 4, 4};
    bandX = -100;
    bandTimer = 1000;
    Stage3PassingCloud = CloudLayer{100, 50, 0, 0, Cloud(2)};
    SeedRandomNumbers(3);
    ClearHeadlessLog();
    DrawStage3Background();
    ASSERT_EQ(flashOn, 1);
    const std::vector<std::string>& log = HeadlessLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "rect 0,0-640,480 colour 222635");
    const int rain = IndexOf("draw " + std::to_string(kRain));
    const int band = IndexOf("draw " + std::to_string(Cloud(3)) + " at -150,0");
    const int cloud = IndexOf("draw " + std::to_string(Cloud(2)) + " at 100,50");
    // rain > 0 places the rain after the sky rect at log index 0; the band's first copy must come
    // after the rain and the passing cloud after the band.
    EXPECT_TRUE(rain > 0 && band > rain && cloud > band) << rain << " " << band << " " << cloud;
}

// ---------------------------------------------------------------- stage 4

TEST_F(Backgrounds, Stage4ScrollsStarsUnderTheMoonAndItsLayersUpToFrame11980) {
    // At frame 11980 starScroll -3459 wraps to 0 in one draw, and the sky paints stars, moon, then
    // layers A, B and C.
    StageFrame = 11980;
    starScroll = -3459;
    Stage4LayerA = CloudLayer{100, 0, 0, 5, Cloud(1)};
    Stage4LayerB = CloudLayer{200, 10, 0, 5, Cloud(3)};
    Stage4LayerC = CloudLayer{300, 20, 0, 5, Cloud(5)};
    ClearHeadlessLog();
    DrawStage4Background();
    EXPECT_EQ(starScroll, 0);
    EXPECT_EQ(HeadlessLog().at(0), "rect 0,0-640,480 colour 222635");
    EXPECT_EQ(Draws(), (std::vector<Draw>{{kStars, 0, 0}, {kMoon, 400, 0}, {Cloud(1), 100, 0}, {Cloud(3), 200, 10},
                                          {Cloud(5), 300, 20}}));
    // -9 steps to -10 and the stars are drawn at -2.
    starScroll = -9;
    ClearHeadlessLog();
    DrawStage4Background();
    EXPECT_EQ(DrawsOf(kStars), (std::vector<Draw>{{kStars, -2, 0}}));
}

TEST_F(Backgrounds, Stage4PastFrame11980EmptiesItsSkyWithoutRandomDraws) {
    // Past frame 11980 the layers are drawn before the stars and moon and still drift one pixel
    // per draw; starScroll stays at -50 and no random words are used.
    StageFrame = 11981;
    starScroll = -50;
    Stage4LayerA = CloudLayer{100, 0, -1, -1, Cloud(1)};
    // Layer B sits past its gone point yet keeps drifting, reaching -703 after three draws instead
    // of waiting to come back.
    Stage4LayerB = CloudLayer{-700, 10, -1, -1, Cloud(3)};   // gone: waits no more
    Stage4LayerC = CloudLayer{300, 20, -1, -1, Cloud(5)};
    const uint64_t words = RandomWordsUsed();
    for (int frame = 0; frame < 3; ++frame) {
        ClearHeadlessLog();
        DrawStage4Background();
        EXPECT_EQ(Draws(), (std::vector<Draw>{{Cloud(1), 100 - frame, 0}, {Cloud(3), -700 - frame, 10},
                                              {Cloud(5), 300 - frame, 20}, {kStars, -10, 0}, {kMoon, 400, 0}}));
    }
    EXPECT_EQ(starScroll, -50);
    EXPECT_EQ(Stage4LayerB.x, -703);
    EXPECT_EQ(RandomWordsUsed(), words);
}

// ---------------------------------------------------------------- stage 5

TEST_F(Backgrounds, Stage5DrawsItsBackThenLayersAThroughC) {
    // Stage 5 paints its back picture first, then layers A, B and C in that order.
    Stage5LayerA = CloudLayer{100, 0, 0, 5, Cloud(1)};
    Stage5LayerB = CloudLayer{200, 0, 0, 5, Cloud(2)};
    Stage5LayerC = CloudLayer{300, 30, 0, 5, Cloud(3)};
    ClearHeadlessLog();
    DrawStage5Background();
    EXPECT_EQ(Draws(), (std::vector<Draw>{{kBack, 0, 0}, {Cloud(1), 100, 0}, {Cloud(2), 200, 0}, {Cloud(3), 300, 30}}));
}

}  // namespace
