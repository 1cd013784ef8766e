/*
 * Checks equipped items in two parts. The first part is where DrawEquippedItem places the item
 * picture for each heroine, item and firing state, and which stat bonuses each item gives. The
 * second part is which items UpdateItemUnlocks and ResetForNewRun unlock from saved progress. The
 * drawing and bonus tests set up a heroine through HeroineKit's SetUpAs and read the draw log or
 * the heroine's stats. The unlock tests write progress counters straight into the globals through
 * SetProgress, then compare an eight-character flag string.
 */
#include "battle/items.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/heroine/heroine.h"
#include "battle/heroine/heroine_kit.h"
#include "battle/heroine/shots.h"
#include "flow/main_loop.h"
#include "frame/scene.h"
#include "frame/settings.h"

namespace {

using EquipmentItems = HeroineKit;

TEST_F(EquipmentItems, DrawnAtTheHitBoxCornerPlusTheOffsetOfHeroineAndItem) {
    struct OffsetCase {
        int heroine, item;
        bool firing;
        int dx, dy;
    };
    const OffsetCase cases[] = {
        {0, 4, false, 21, -3}, {0, 4, true, 19, -3},    // tukino holds it 2 further back while firing
        {1, 4, false, 21, 2},  {1, 4, true, 21, 2},     // mikoto does not
        {2, 1, true, 13, -5},  {2, 6, false, 19, -9},
        {3, 0, false, 13, -1}, {3, 0, true, 11, -1},    // nor does sayo, but hikari does
        {3, 3, true, -4, -1},  {0, 6, false, 21, -15},
        {1, 2, false, 14, 11}, {0, 5, true, 18, -7},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE("heroine " + std::to_string(c.heroine) + " item " + std::to_string(c.item));
        // After SetUpAs, the hit box is moved to (200, 100), so each expected draw is that corner
        // plus the case's offset.
        SetUpAs(c.heroine, 4, c.item);
        Heroine.hitX = 200;
        Heroine.hitY = 100;
        ShotFiring = c.firing ? 1 : 0;
        DrawEquippedItem();
        EXPECT_EQ(Lines("draw"), std::vector<std::string>{DrawAt(ItemPictures[c.item], 200 + c.dx, 100 + c.dy)});
    }
}

TEST_F(EquipmentItems, NothingIsDrawnForNoItem) {
    // Item 7 draws nothing. A full Frame for heroine 2 with item 5 must end with the item drawn at
    // (18, -2) from the hit box corner.
    SetUpAs(0, 4, 7);
    DrawEquippedItem();
    EXPECT_TRUE(Lines("draw").empty());
    // Every frame of the heroine ends with her item.
    SetUpAs(2, 4, 5);
    Frame();
    const std::vector<std::string> draws = Lines("draw");
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back(), DrawAt(ItemPictures[5], Heroine.hitX + 18, Heroine.hitY - 2));
}

TEST_F(EquipmentItems, BonusOfEachItemOnTheSameHeroine) {
    struct BonusCase {
        int item;
        int hitPoints, attack, defence, speed, spCharge, evasion;
    };
    // Sayo with citrine: 130, 6, 15, 4, 1, 6 + 5 evasion.
    const BonusCase cases[] = {
        {0, 140, 6, 15, 4, 1, 11}, {1, 130, 6, 16, 4, 1, 11}, {2, 130, 6, 15, 5, 1, 11},
        {3, 140, 7, 16, 5, 2, 13}, {4, 130, 7, 15, 4, 1, 11}, {5, 130, 6, 15, 4, 2, 11},
        {6, 130, 6, 15, 4, 1, 13}, {7, 130, 6, 15, 4, 1, 11},
    };
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(c.item);
        // Each case equips a different item on heroine 2 and expects her base stats with that
        // item's bonus added. Item 7 shows the plain values.
        SetUpAs(2, 4, c.item);
        const HeroineStats& s = Heroine.stats;
        EXPECT_EQ(s.maxHitPoints, c.hitPoints);
        EXPECT_EQ(s.baseAttack, c.attack);
        EXPECT_EQ(s.baseDefence, c.defence);
        EXPECT_EQ(s.baseSpeed, c.speed);
        EXPECT_EQ(s.baseSpCharge, c.spCharge);
        EXPECT_EQ(s.baseEvasion, c.evasion);
    }
}

// A plain copy of the saved progress globals, so each unlock case can state only the counters it
// changes.
struct Progress {
    int bestStage = 0, continues = 0, clears = 0;
    int counters[4] = {0, 0, 0, 0};
    int levels[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};

// Also clears every unlock flag, so each case starts from nothing unlocked and cannot inherit
// flags from the one before.
void SetProgress(const Progress& p) {
    BestStage = p.bestStage;
    ContinueCount = p.continues;
    ClearCount = p.clears;
    for (int i = 0; i < 4; ++i) HeroineCounters[i] = p.counters[i];
    for (int i = 0; i < 9; ++i) FairyLevel[i] = p.levels[i];
    for (int& flag : ItemUnlocked) flag = 0;
}

// One character per item, in index order, '1' for unlocked.
std::string Unlocked() {
    std::string out;
    for (int flag : ItemUnlocked) out += flag ? '1' : '0';
    return out;
}

TEST(ItemUnlocks, RulesAtTheStartOfARun) {
    struct UnlockCase {
        const char* name;
        std::function<void(Progress&)> progress;
        const char* unlocked;   // items 0-7
    };
    // Item 6 is unlocked from the first start. The thresholds show at their edges: best stage 5
    // unlocks but 4 does not, and 10 continues unlock but 9 do not. Lowering fairy 6's level to 3
    // drops only item 3.
    const UnlockCase cases[] = {
        {"first start", [](Progress&) {}, "00000010"},
        {"fifth stage cleared", [](Progress& p) { p.bestStage = 5; }, "10000010"},
        {"fourth stage only", [](Progress& p) { p.bestStage = 4; }, "00000010"},
        {"ten continues", [](Progress& p) { p.continues = 10; }, "01000010"},
        {"nine continues", [](Progress& p) { p.continues = 9; }, "00000010"},
        {"200 clears", [](Progress& p) { p.clears = 200; }, "00000110"},
        {"every heroine 4 times", [](Progress& p) { for (int& c : p.counters) c = 4; }, "00001010"},
        {"three heroines 4 times",
         [](Progress& p) {
             for (int& c : p.counters) c = 4;
             p.counters[3] = 3;
         },
         "00000010"},
        {"mikoto 5 and larimae 4",
         [](Progress& p) {
             p.counters[1] = 5;
             p.levels[8] = 4;
         },
         "00100010"},
        {"everything",
         [](Progress& p) {
             for (int& c : p.counters) c = 5;
             for (int f = 4; f <= 8; ++f) p.levels[f] = 4;
         },
         "00111010"},
        {"one fairy short",
         [](Progress& p) {
             for (int& c : p.counters) c = 5;
             for (int f = 4; f <= 8; ++f) p.levels[f] = 4;
             p.levels[6] = 3;
         },
         "00101010"},
    };
    for (const UnlockCase& c : cases) {
        Progress p;
        c.progress(p);
        SetProgress(p);
        UpdateItemUnlocks();
        EXPECT_EQ(Unlocked(), c.unlocked) << c.name;
    }
}

// The unlocks come with the reset that starts the next run, which reads the
// last run's continues before clearing them.
TEST(ItemUnlocks, ALastRunsProgressUnlocksAtTheNextRunsStart) {
    struct RunCase {
        int bestStage, continues;
        const char* unlocked;
    };
    const RunCase cases[] = {{5, 0, "10000010"}, {0, 10, "01000010"}, {4, 9, "00000010"}};
    for (const RunCase& c : cases) {
        Progress p;
        p.bestStage = c.bestStage;
        p.continues = c.continues;
        SetProgress(p);
        // The reset must read the last run's continues before it clears them. The continue count
        // is expected to be 0 afterwards, yet 10 continues still unlock item 1.
        ResetForNewRun();
        EXPECT_EQ(Unlocked(), c.unlocked) << c.bestStage << " " << c.continues;
        EXPECT_EQ(ContinueCount, 0);
    }
}

TEST(ItemUnlocks, FlagsAreNeverCleared) {
    SetProgress(Progress{});
    ItemUnlocked[0] = ItemUnlocked[1] = ItemUnlocked[3] = 1;
    // With all progress at zero, no rule adds anything. The three flags set by hand stay, along
    // with item 6.
    UpdateItemUnlocks();
    EXPECT_EQ(Unlocked(), "11010010");
}

}  // namespace
