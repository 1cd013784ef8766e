/*
 * Tests the SP gauge step (charging, draining during a metamorphosis, and the lock-out after an
 * empty gauge) and the status display's drawing. The free helpers reset the shared globals that
 * UpdateSpGauge reads, such as HeroineId, Heroine.stats, SpGauge, SpChargeCounter, GaugeLockout
 * and GaugeDrainTier, and then step the gauge frame by frame, recording when it moved. The
 * StatusDisplay fixture gives every picture its own made-up handle so that one DrawStatusDisplay
 * call can be checked line by line in the headless log. All of this state is global, so each test
 * sets every value it depends on before stepping or drawing.
 */
#include "battle/status_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_kit.h"
#include "battle/battle_setup.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "frame/demo.h"
#include "frame/scene.h"

namespace {

// The frames (1-based) on which the gauge changed, over `frames` gauge steps.
std::vector<int> FramesGaugeChanged(int frames) {
    // Calls UpdateSpGauge `frames` times and keeps the 1-based index of each call that changed
    // SpGauge. A gauge that gains a pixel every 101 frames, checked over 303 calls, yields {101,
    // 202, 303}.
    std::vector<int> changed;
    for (int f = 1; f <= frames; ++f) {
        const int before = SpGauge;
        UpdateSpGauge();
        if (SpGauge != before) changed.push_back(f);
    }
    return changed;
}

// Builds an arithmetic run of `count` values; Every(2, 11, 4) is {2, 13, 24, 35}.
std::vector<int> Every(int first, int step, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(first + i * step);
    return out;
}

// Clears the metamorphosis and special flags, the gauge, the counter and the lock-out so that only
// the charge path runs. HeroineId is set because the charge depends on the heroine: Tukino's
// special stops it, while other heroines' specials do not.
void StartCharging(int heroine, int spCharge) {
    HeroineId = heroine;
    Heroine.stats.spCharge = spCharge;
    Heroine.stats.metamorphosisActive = 0;
    Heroine.stats.specialActive = 0;
    SpGauge = 0;
    SpChargeCounter = 0;
    GaugeLockout = 0;
}

// Only the metamorphosis flag, the counter, the gauge and the tier change here. The charge
// settings are kept, so a test that follows StartCharging can switch to draining.
void StartMetamorphosisAt(int gauge, int tier) {
    Heroine.stats.metamorphosisActive = 1;
    SpChargeCounter = 0;   // as the metamorphosis start leaves it
    SpGauge = gauge;
    GaugeDrainTier = tier;
}

// Each period is the integer quotient of the threshold (100, or 40 in a demo) by spCharge, plus
// one. For example, 100/3 + 1 = 34 and 40/3 + 1 = 14.
TEST(SpGaugeCharge, OnePixelEveryThresholdOverChargePlusOneFrames) {
    const struct {
        int spCharge;
        bool demo;
        int period;
    } cases[] = {
        {1, false, 101}, {2, false, 51}, {3, false, 34}, {4, false, 26}, {6, false, 17},
        {1, true, 41},   {2, true, 21},  {3, true, 14},  {4, true, 11},
    };
    for (const auto& c : cases) {
        StartCharging(HeroineMikoto, c.spCharge);
        DemoActive = c.demo ? 1 : 0;
        // Exactly 3 * period steps must give one pixel at the period, one at twice the period and
        // one at three times the period, with none in between.
        EXPECT_EQ(FramesGaugeChanged(3 * c.period), Every(c.period, c.period, 3))
            << "spCharge " << c.spCharge << (c.demo ? " in a demo" : "");
    }
}

TEST(SpGaugeCharge, UnitsAreRecountedAtEachChargeAndTheGaugeStopsAtItsMaximum) {
    // 100/101 is 0, so the period is 0 + 1 = 1 and the gauge gains a pixel on every step.
    StartCharging(HeroineSayo, 101);   // a pixel every frame
    SpGauge = 35;
    SpUnits = 0;
    UpdateSpGauge();
    EXPECT_EQ(SpGauge, 36);
    // SpUnits is recounted from the gauge on each charge, so the stale 0 becomes 2 for a gauge of
    // 36.
    EXPECT_EQ(SpUnits, 2);

    SpGauge = 147;
    UpdateSpGauge();
    UpdateSpGauge();
    EXPECT_EQ(SpGauge, 148);
    // 147 reaches 148 on the first step and stays there on the second, so 148 is the maximum and
    // gives 8 units.
    EXPECT_EQ(SpUnits, 8);

    // A gauge spent below zero climbs back a pixel per charge.
    SpGauge = -1;
    UpdateSpGauge();
    EXPECT_EQ(SpGauge, 0);
    EXPECT_EQ(SpUnits, 0);
}

TEST(SpGaugeCharge, TukinosSpecialRunsTheCounterButAddsNothing) {
    StartCharging(HeroineTukino, 60);
    Heroine.stats.specialActive = 1;
    SpGauge = 40;
    // With spCharge 60 the period is 100/60 + 1 = 2, so the first step leaves the counter at 60
    // and the second step wraps it.
    SpUnits = 5;   // a count from before the special paid its unit
    UpdateSpGauge();
    EXPECT_EQ(SpChargeCounter, 60);
    UpdateSpGauge();
    EXPECT_EQ(SpChargeCounter, 0);   // reset all the same
    EXPECT_EQ(SpGauge, 40);
    // The gauge holds at 40, yet the units are still recounted from it, from 5 down to 2.
    EXPECT_EQ(SpUnits, 2);

    // Any other heroine's special does not stop the charge.
    StartCharging(HeroineHikari, 60);
    Heroine.stats.specialActive = 1;
    UpdateSpGauge();
    UpdateSpGauge();
    // The same period of 2 with no block on the charge gives one pixel after two steps.
    EXPECT_EQ(SpGauge, 1);
}

TEST(SpGaugeCharge, PauseStopsTheChargeAndTheLockOutButNotTheDrain) {
    StartCharging(HeroineMikoto, 101);
    Paused = 1;
    EXPECT_TRUE(FramesGaugeChanged(50).empty());

    GaugeLockout = 1;
    GaugeLockoutCountdown = 5;
    FramesGaugeChanged(50);
    // The countdown is frozen while paused, so the lock-out cannot expire under the pause menu.
    EXPECT_EQ(GaugeLockoutCountdown, 5);

    GaugeLockout = 0;
    StartMetamorphosisAt(100, 3);
    // Tier 3 drains every 3 frames, starting on the second step, even though Paused is still 1.
    EXPECT_EQ(FramesGaugeChanged(8), (std::vector<int>{2, 5, 8}));
}

TEST(SpGaugeDrain, FirstPixelOnTheSecondFrameThenEveryTiersInterval) {
    const int periods[4] = {11, 8, 6, 3};
    for (int tier = 0; tier < 4; ++tier) {
        StartMetamorphosisAt(100, tier);
        // 2 + 3 * period steps cover exactly four drain pixels, at 2, 2 + p, 2 + 2p and 2 + 3p.
        EXPECT_EQ(FramesGaugeChanged(2 + 3 * periods[tier]), Every(2, periods[tier], 4)) << "tier " << tier;
    }
}

TEST(SpGaugeDrain, AnEmptyGaugeEndsTheMetamorphosisAndLocksTheChargeOut) {
    HeroineId = HeroineMikoto;
    Heroine.stats.spCharge = 101;   // would charge every frame
    StartMetamorphosisAt(SpGaugeMax, 3);
    SpUnits = 8;
    int frame = 0;
    while (Heroine.stats.metamorphosisActive != 0 && frame < 1000) {
        UpdateSpGauge();
        ++frame;
    }
    // The first drain comes on step 2 and the rest follow every 3 steps, so the step that finds 0
    // after 148 pixels is 2 + 148 * 3 = 446.
    EXPECT_EQ(frame, 446);   // the 149th drain step finds the gauge at 0
    EXPECT_EQ(SpGauge, -1);
    EXPECT_EQ(SpUnits, 0);
    EXPECT_EQ(GaugeLockout, 1);

    // 602 unpaused frames without charge; paused frames do not count.
    for (int f = 1; f <= 300; ++f) UpdateSpGauge();
    // These 100 paused steps must not count toward the 602 steps of the lock-out.
    Paused = 1;
    for (int f = 1; f <= 100; ++f) UpdateSpGauge();
    Paused = 0;
    for (int f = 301; f <= 602; ++f) UpdateSpGauge();
    EXPECT_EQ(SpGauge, -1);
    // After 602 unpaused steps the lock-out is clear, but the gauge has not yet moved.
    EXPECT_EQ(GaugeLockout, 0);
    UpdateSpGauge();
    // With the lock-out gone, spCharge 101 charges on the very next step, from -1 to 0.
    EXPECT_EQ(SpGauge, 0);
}

TEST(SpGaugeDrain, AnUnknownTierDrainsAtTheSlowestRate) {
    StartMetamorphosisAt(100, 7);
    // Tier 7 falls back to the 11-frame interval of tier 0: pixels at 2, 13 and 24.
    EXPECT_EQ(FramesGaugeChanged(24), (std::vector<int>{2, 13, 24}));
}

// Made-up handles, one per picture, so the log tells every picture apart.
class StatusDisplay : public BattleKit {
protected:
    // HpBarTrail starts at HpBarPixels with no loss, so the trail begins at full width. Skill
    // slots 0, 3 and 4 map to the icon handles 970, 973 and 974.
    StatusDisplay() {
        StatusFramePictures[0] = 901, StatusFramePictures[1] = 902;
        HpBarPictures[0] = 911, HpBarPictures[1] = 912;
        for (int i = 0; i < 8; ++i) SpUnitIcons[i] = 921 + i;
        BossBarPictures[0] = 931, BossBarPictures[1] = 932;
        GaugeBarPicture = 940;
        BombIconPicture = 941;
        BossBarFramePicture = 942;
        for (int i = 0; i < 10; ++i) NumberPictures[i] = 950 + i;
        for (int i = 0; i < 4; ++i) StatusPortraits[i] = 960 + i;
        for (int i = 0; i < 5; ++i) SkillIcons[i] = 970 + i;
        HpBarTrail = HpBarPixels;
        HpBarLost = 0.0;
        FairyId = FairyRuby;   // skill costs 1 2 3 4 6
        SkillSlots[0] = 0, SkillSlots[1] = 3, SkillSlots[2] = 4;
        Heroine.stats.spCharge = 0;   // keep the gauge still
    }

    // The log is cleared first, so the returned lines belong to this one draw alone.
    static std::vector<std::string> Draw() {
        ClearHeadlessLog();
        DrawStatusDisplay();
        return HeadlessLog();
    }

    static std::vector<std::string> DrawsOf(int picture) {
        std::vector<std::string> out;
        // The trailing space keeps handle 91 from matching lines for 911.
        const std::string a = "draw " + std::to_string(picture) + " ";
        const std::string b = "draw part " + std::to_string(picture) + " ";
        for (const std::string& line : HeadlessLog())
            if (line.rfind(a, 0) == 0 || line.rfind(b, 0) == 0) out.push_back(line);
        return out;
    }
};

TEST_F(StatusDisplay, DrawsItsPartsInOrderAndEndsAtFullTint) {
    SpGauge = 40;
    SpUnits = 2;
    Heroine.stats.bombs = 2;
    Heroine.stats.score = 1234;
    BossBarShown = 1;
    const std::vector<std::string> log = Draw();
    const char* order[] = {
        "draw 902 at 5,5",       "draw 960 at 10,11",   "draw part 911 at 67,16", "draw part 940 at 74,25",
        "draw 921 at 74,25",     "draw 922 at 92,25",   "draw 901 at 5,5",        "draw 950 at 230,15",
        "draw 942 at 479,459",   "draw part 931 at 485,464", "draw 941 at 62,59", "draw 941 at 81,38",
        "draw 970 at 111,43",    "draw 973 at 149,43",  "draw 974 at 187,43",
    };
    // Each expected line is searched for only after the previous match, so the lines must appear
    // in this relative order, with other lines allowed between them.
    int at = -1;
    for (const char* line : order) {
        const int found = IndexOf(line, at + 1);
        EXPECT_GT(found, at) << line;
        if (found > at) at = found;
    }
    ASSERT_FALSE(log.empty());
    // The last line restores a full tint, so the tints used for the skill icons do not carry over
    // into later drawing.
    EXPECT_EQ(log.back(), "tint 255,255,255");
}

TEST_F(StatusDisplay, HitPointBarTrailShrinksOnePixelAFrameTowardTheBar) {
    HpBarLost = 10.5;   // the bar is 137.5 pixels: drawn 137 wide
    std::vector<std::string> trail;
    for (int frame = 0; frame < 14; ++frame) {
        Draw();
        const std::vector<std::string> t = DrawsOf(912);
        trail.push_back(t.empty() ? "" : t[0]);
        EXPECT_EQ(DrawsOf(911), std::vector<std::string>{"draw part 911 at 67,16 from 0,0 size 137x6 solid"});
    }
    // The trail is drawn at widths 147 down to 137 on frames 0 to 10. From frame 11 it is not
    // drawn and rests at the bar's 137.
    for (int frame = 0; frame < 11; ++frame)
        EXPECT_EQ(trail[frame], "draw part 912 at 67,16 from 0,0 size " + std::to_string(147 - frame) + "x6 solid");
    EXPECT_EQ(trail[11], "");
    EXPECT_EQ(HpBarTrail, 137);

    // A trail shorter than the bar (after a heal) is neither drawn nor grown.
    HpBarTrail = 100;
    HpBarLost = 20.0;
    Draw();
    EXPECT_TRUE(DrawsOf(912).empty());
    EXPECT_EQ(HpBarTrail, 100);
}

TEST_F(StatusDisplay, BossBarShowsOnlyWhileSetWithItsOwnTrail) {
    BossBarShown = 0;
    Draw();
    EXPECT_TRUE(DrawsOf(942).empty());
    EXPECT_TRUE(DrawsOf(931).empty());

    BossBarShown = 1;
    BossBarTrail = BossBarPixels;
    BossBarLost = 44.9;
    Draw();
    EXPECT_EQ(DrawsOf(942), std::vector<std::string>{"draw 942 at 479,459"});
    // On this first draw the trail is drawn at its full 143 pixels, while the bar after a loss of
    // 44.9 is 99 pixels wide.
    EXPECT_EQ(DrawsOf(932), std::vector<std::string>{"draw part 932 at 485,464 from 0,0 size 143x6 solid"});
    EXPECT_EQ(DrawsOf(931), std::vector<std::string>{"draw part 931 at 485,464 from 0,0 size 99x6 solid"});
    EXPECT_EQ(BossBarTrail, 143);
}

TEST_F(StatusDisplay, GaugeBarIsAsWideAsTheGaugeAndAbsentWhenEmpty) {
    const struct {
        int gauge;
        const char* draw;
    } cases[] = {
        {50, "draw part 940 at 74,25 from 0,0 size 50x25 solid"},
        {148, "draw part 940 at 74,25 from 0,0 size 148x25 solid"},
        {0, nullptr},
        {-1, nullptr},
    };
    for (const auto& c : cases) {
        SpGauge = c.gauge;
        Draw();
        // A gauge of zero or below draws no bar at all, rather than a bar of width 0.
        EXPECT_EQ(DrawsOf(940), c.draw ? std::vector<std::string>{c.draw} : std::vector<std::string>{})
            << c.gauge;
    }
}

TEST_F(StatusDisplay, UnitIconsShowOutsideAMetamorphosisOnly) {
    SpUnits = 3;
    Heroine.stats.metamorphosisActive = 0;
    Draw();
    EXPECT_EQ(Lines("draw 92").size(), 3u);   // handles 921-923 (920s hold only unit icons)
    // The unit icons are 18 pixels apart starting at 74, so the third one sits at 74 + 2 * 18 =
    // 110.
    EXPECT_EQ(DrawsOf(923), std::vector<std::string>{"draw 923 at 110,25"});

    Heroine.stats.metamorphosisActive = 1;
    Draw();
    EXPECT_TRUE(Lines("draw 92").empty());
    EXPECT_EQ(Lines("draw 97").size(), 3u);   // the skill icons still show
}

TEST_F(StatusDisplay, SkillIconsLightWhenTheUnitsCoverTheSlotsCost) {
    // Slots hold ruby's skills 0, 3 and 4, costing 1, 4 and 6 units.
    const struct {
        int units;
        int tints[3];
    } cases[] = {
        {0, {150, 150, 150}}, {1, {255, 150, 150}}, {3, {255, 150, 150}},
        {4, {255, 255, 150}}, {5, {255, 255, 150}}, {6, {255, 255, 255}},
    };
    const int icons[3] = {970, 973, 974};
    for (const auto& c : cases) {
        SpUnits = c.units;
        Draw();
        for (int k = 0; k < 3; ++k) {
            // The slots sit at 111 + 38k, that is 111, 149 and 187. Requiring an index above 0
            // guarantees that a line exists just before the icon for the tint check.
            const int at = IndexOf("draw " + std::to_string(icons[k]) + " at " + std::to_string(111 + 38 * k) + ",43");
            ASSERT_GT(at, 0);
            const int v = c.tints[k];
            EXPECT_EQ(HeadlessLog()[at - 1], "tint " + std::to_string(v) + "," + std::to_string(v) + "," +
                                                 std::to_string(v))
                << "units " << c.units << " slot " << k;
        }
    }
}

TEST_F(StatusDisplay, BombIconsByBombsLeft) {
    const struct {
        int bombs;
        std::vector<std::string> draws;
    } cases[] = {
        {2, {"draw 941 at 62,59", "draw 941 at 81,38"}},
        {1, {"draw 941 at 81,38"}},
        {0, {}},
    };
    for (const auto& c : cases) {
        Heroine.stats.bombs = c.bombs;
        Draw();
        EXPECT_EQ(DrawsOf(941), c.draws) << c.bombs;
    }
}

TEST_F(StatusDisplay, PortraitsLayerHitCastingAndMetamorphosisOverTheNormalOne) {
    const struct {
        int invincible;
        uint8_t casting, metamorphosis;
        std::vector<int> portraits;
    } cases[] = {
        {0, 0, 0, {960}},
        {5, 0, 0, {960, 961}},
        {0, 1, 0, {960, 962}},
        {0, 0, 1, {960, 963}},
        {5, 1, 1, {960, 961, 962, 963}},
    };
    // The normal portrait 960 is always drawn first, followed by any overlays in the order hit,
    // casting, metamorphosis.
    for (const auto& c : cases) {
        Heroine.stats.invincibleFrames = c.invincible;
        Heroine.casting = c.casting;
        Heroine.stats.metamorphosisActive = c.metamorphosis;
        Draw();
        std::vector<int> drawn;
        for (const std::string& line : Lines("draw 96")) {
            EXPECT_NE(line.find(" at 10,11"), std::string::npos) << line;
            // Skipping "draw " leaves the handle first in the string, and stoi stops at the space
            // that follows it.
            drawn.push_back(std::stoi(line.substr(5)));
        }
        EXPECT_EQ(drawn, c.portraits);
    }
}

}  // namespace
