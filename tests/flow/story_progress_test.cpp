// What a won story run opens: the rules themselves, which runs count as won,
// and a won run through the real program with what it leaves in "init.dat".
#include "flow/story_progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "battle/battle_kit.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/items.h"
#include "flow/battle_flow.h"
#include "flow/ending.h"
#include "flow/main_loop.h"
#include "flow/pause_menu.h"
#include "frame/demo.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "menus/select.h"
#include "support/program_start.h"
#include "support/story_run.h"
#include "support/temp_dir.h"

namespace {

// Used for a heroine counter already at the int32 maximum: a win must leave it there and not wrap
// around.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Everything the progress rules may raise, to compare before and after.
struct Progress {
    int32_t heroines, fairies;
    // Copies of the 9 fairy levels, the 4 heroine counters and the 8 item flags.
    std::vector<int32_t> levels, counters, items;

    static Progress Now() {
        return {HeroinesAvailable, FairiesAvailable, std::vector<int32_t>(FairyLevel, FairyLevel + 9),
                std::vector<int32_t>(HeroineCounters, HeroineCounters + 4),
                std::vector<int32_t>(ItemUnlocked, ItemUnlocked + 8)};
    }
    // Every field of `later` at least as high as here.
    bool NothingLowerIn(const Progress& later) const {
        // Compares element by element. Both vectors come from Now, so they always have the same
        // length.
        auto atLeast = [](const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
            for (size_t i = 0; i < a.size(); ++i)
                if (b[i] < a[i]) return false;
            return true;
        };
        return later.heroines >= heroines && later.fairies >= fairies && atLeast(levels, later.levels) &&
               atLeast(counters, later.counters) && atLeast(items, later.items);
    }
};

// The state a story run's end is entered with: settings from a first start,
// the items of its start opened, then its fifth stage cleared.
void ReadyForAWin(int heroine, int fairy) {
    LoadSettings();
    // UpdateItemUnlocks opens the items of a first start, so any item a win opens shows up as new.
    UpdateItemUnlocks();
    BestStage = 5;
    // ApplyStoryWin takes no arguments; it reads the winners from HeroineId and FairyId.
    HeroineId = heroine;
    FairyId = fairy;
}

class StoryWin : public ::testing::Test {
protected:
    TempWorkingDirectory dir_;
};

TEST_F(StoryWin, WhatAWinRaisesAndTheLinesThatNameIt) {
    const struct {
        const char* what;
        int heroine, fairy;
        std::function<void()> before;   // progress of earlier runs
        std::vector<std::string> lines;
        int32_t counter, level, heroines, fairies;
    } cases[] = {
        {"the first win",
         HeroineTukino, FairyCitrine, [] {},
         {"Citrine's fifth skill is yours.", "Hikari joins you.", "Peridot joins you.", "A new item waits for you."},
         1, 4, 4, 4},
        {"a second win with the same fairy",
         HeroineTukino, FairyCitrine,
         [] {
             // These values repeat what the first win left, so the same pair winning again raises
             // only the counter, to 2, and returns no lines.
             HeroinesAvailable = FairiesAvailable = 4;
             FairyLevel[FairyCitrine] = 4;
             HeroineCounters[HeroineTukino] = 1;
             // With item 0 already open, the win returns no new-item line.
             ItemUnlocked[0] = 1;
         },
         {}, 2, 4, 4, 4},
        {"a win with peridot",
         HeroineHikari, FairyPeridot,
         [] {
             // Peridot winning raises FairiesAvailable from 4 to 5, which brings the line for
             // Larimae.
             HeroinesAvailable = FairiesAvailable = 4;
             HeroineCounters[HeroineTukino] = 1;
             ItemUnlocked[0] = 1;
         },
         {"Peridot's fifth skill is yours.", "Larimae joins you."}, 1, 4, 4, 5},
        {"a fairy's level below the clears' own",
         HeroineSayo, FairyRuby,
         [] {
             HeroinesAvailable = 4;
             FairiesAvailable = 5;
             // Ruby's level goes straight from 0 to 4: a win sets the fifth skill however low the
             // level was.
             FairyLevel[FairyRuby] = 0;
             ItemUnlocked[0] = 1;
         },
         {"Ruby's fifth skill is yours."}, 1, 4, 4, 5},
        {"a heroine's fourth win when the others have theirs",
         HeroineMikoto, FairyLarimae,
         [] {
             HeroinesAvailable = 4;
             FairiesAvailable = 5;
             // Every other heroine has 4 wins, so Mikoto's fourth win opens an item.
             for (int32_t& c : HeroineCounters) c = 4;
             HeroineCounters[HeroineMikoto] = 3;
             FairyLevel[FairyLarimae] = 4;
             ItemUnlocked[0] = 1;
         },
         {"A new item waits for you."}, 4, 4, 4, 5},
        {"mikoto's fifth win, every fairy's fifth skill open",
         HeroineMikoto, FairyLarimae,
         [] {
             HeroinesAvailable = 4;
             FairiesAvailable = 5;
             for (int32_t& c : HeroineCounters) c = 5;
             HeroineCounters[HeroineMikoto] = 4;
             for (int f = FairyCitrine; f <= FairyLarimae; ++f) FairyLevel[f] = 4;
             // With items 0 and 4 already open, this win opens more than one item, which the
             // single plural line reports.
             ItemUnlocked[0] = ItemUnlocked[4] = 1;
         },
         {"New items wait for you."}, 5, 4, 4, 5},
        {"a first win after a file that offered one heroine and one fairy",
         HeroineTukino, FairyCitrine,
         [] {
             // From a file offering one of each, the win raises both counts to 4, and each count's
             // line names all three newcomers together.
             HeroinesAvailable = 1;
             FairiesAvailable = 1;
         },
         {"Citrine's fifth skill is yours.", "Mikoto, Sayo and Hikari join you.", "Ruby, Amethyst and Peridot join you.",
          "A new item waits for you."},
         1, 4, 4, 4},
        {"a counter at its maximum",
         HeroineSayo, FairyAmethyst,
         [] {
             HeroinesAvailable = 4;
             FairiesAvailable = 5;
             HeroineCounters[HeroineSayo] = kMax;
             FairyLevel[FairyAmethyst] = 4;
             ItemUnlocked[0] = 1;
         },
         {}, kMax, 4, 4, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadyForAWin(c.heroine, c.fairy);
        // Each case first gets first-start settings from ReadyForAWin, then the earlier progress
        // its own lambda sets.
        c.before();
        const Progress before = Progress::Now();
        EXPECT_EQ(ApplyStoryWin(), c.lines);
        EXPECT_EQ(HeroineCounters[c.heroine], c.counter);
        EXPECT_EQ(FairyLevel[c.fairy], c.level);
        EXPECT_EQ(HeroinesAvailable, c.heroines);
        EXPECT_EQ(FairiesAvailable, c.fairies);
        // No value of progress may fall, whatever else the win raises.
        EXPECT_TRUE(before.NothingLowerIn(Progress::Now()));
        // Only her counter and her fairy's level move.
        for (int h = 0; h < 4; ++h) {
            if (h != c.heroine) {
                EXPECT_EQ(HeroineCounters[h], before.counters[h]) << h;
            }
        }
        for (int f = 0; f < 9; ++f) {
            if (f != c.fairy) {
                EXPECT_EQ(FairyLevel[f], before.levels[f]) << f;
            }
        }
    }
}

// Items are opened by the next run's start, from what the wins so far raised.
TEST_F(StoryWin, WinsOpenItemsAtTheNextRunsStart) {
    struct Win {
        int heroine, fairy;
        // How many times ApplyStoryWin runs with this heroine and fairy.
        int times;
    };
    const struct {
        const char* what;
        std::vector<Win> wins;
        const char* items;   // ItemUnlocked 0-7 after the next run's start
    } cases[] = {
        {"one win", {{HeroineTukino, FairyCitrine, 1}}, "10000010"},
        {"four wins each", {{0, 4, 4}, {1, 4, 4}, {2, 4, 4}, {3, 4, 4}}, "10001010"},
        {"mikoto's fifth win once larimae has her fifth skill",
         {{0, FairyPeridot, 1}, {1, FairyLarimae, 5}}, "10100010"},
        {"mikoto's five wins before larimae's level", {{0, FairyPeridot, 1}, {1, FairyCitrine, 5}}, "10000010"},
        {"five wins each and every fairy's fifth skill",
         {{0, 4, 5}, {1, 5, 5}, {2, 6, 5}, {3, 7, 5}, {3, 8, 1}}, "10111010"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadyForAWin(HeroineTukino, FairyCitrine);
        for (const Win& w : c.wins) {
            HeroineId = w.heroine;
            FairyId = w.fairy;
            // Wins alone change no item flag; the check follows the run start below.
            for (int i = 0; i < w.times; ++i) ApplyStoryWin();
        }
        ContinueCount = 0;
        // ResetForNewRun is the run start that opens items from the progress the wins raised.
        ResetForNewRun();
        std::string items;
        // Builds one character per ItemUnlocked entry, from index 0 to 7: '1' for open, '0' for
        // shut.
        for (int32_t flag : ItemUnlocked) items += flag ? '1' : '0';
        EXPECT_EQ(items, c.items);
    }
}

// The battle scene from the moment a run reaches its fifth clear, its end, or
// the way it is left: only a story run's end after the fifth clear is a win.
class RunsThatCount : public BattleKit {
protected:
    RunsThatCount() { Ready(); }
    // Running Ready again on teardown deletes "init.dat" and resets the globals, so nothing
    // carries into the next test.
    ~RunsThatCount() override { Ready(); }

    // Sayo with amethyst in the fifth stage, first-start settings.
    static void Ready() {
        // With the file gone, LoadSettings gives first-start settings.
        std::filesystem::remove("init.dat");
        LoadSettings();
        UpdateItemUnlocks();
        TutorialPending = 0;
        FreeMode = 0;
        DemoActive = 0;
        DemoMode = 1;
        ClosePauseMenu();
        ContinueCursor = 0;
        TopScene = SceneBattle;
        HeroineId = HeroineSayo;
        FairyId = FairyAmethyst;
        KeyMasks[0] = 0x10;
        StageIndex = StageSetIndex = 4;
        // BestStage 4 with stage index 4 puts the run in its fifth stage before that stage is
        // cleared; ReadyForAWin uses 5 for the cleared state.
        BestStage = 4;
        ResetEnding();
    }
};

TEST_F(RunsThatCount, OnlyAStoryRunsEndAfterItsFifthClearOpensAnything) {
    const struct {
        const char* what;
        std::function<void()> start;
        std::function<void(long pass, HeadlessInput&)> keys;   // pass counted from the case's start
        bool won;
    } cases[] = {
        {"a story run's fifth clear", [] { BattleState = BattleStageClear; }, nullptr, true},
        {"free mode's fifth stage",
         [] {
             FreeMode = 1;
             BattleState = BattleStageClear;
         },
         nullptr, false},
        {"an attract demo",
         [] {
             DemoActive = 1;
             DemoMode = 1;
             BattleState = BattleStageClear;
         },
         nullptr, false},
        {"a recording",
         [] {
             DemoActive = 1;
             DemoMode = 0;
             BattleState = BattleStageClear;
         },
         nullptr, false},
        {"the tutorial, skipped",
         [] {
             TutorialPending = 1;
             BattleState = BattleStageLoad;
         },
         [](long pass, HeadlessInput& in) { in.keys[KIT_KEY_SPACE] = pass > 20; }, false},
        {"a lost run given up at the continue screen",
         [] {
             BattleState = BattleContinue;
             ContinueCursor = 1;
         },
         [](long pass, HeadlessInput& in) { in.keys[KIT_KEY_Z] = pass == 2; }, false},
        {"a run given up from the pause menu during the fifth clear",
         [] { BattleState = BattleStageClear; },
         [](long pass, HeadlessInput& in) {
             // The menu is opened by setting Paused directly; the passes between down on 6 and Z
             // on 8 release the keys, so each is a fresh press that selects back-to-title.
             if (pass == 4) Paused = 1;
             in.keys[KIT_KEY_DOWN] = pass == 6;
             in.keys[KIT_KEY_Z] = pass == 8;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ready();
        c.start();
        // Pass numbers given to the case's keys are counted from here.
        const long start = HeadlessPass();
        HoldKeys([&c, start](long pass, HeadlessInput& in) {
            if (c.keys) c.keys(pass - start, in);
        });
        std::vector<std::string> shown;
        // Runs up to 1500 passes, until the game leaves the battle scene or returns to selection.
        // shown keeps the last non-empty set of ending lines, because EndingOpenedLines may be
        // cleared later.
        for (int n = 0; n < 1500 && TopScene == SceneBattle && BattleState != BattleSelectStart; ++n) {
            Pass();
            if (!EndingOpenedLines.empty()) shown = EndingOpenedLines;
        }
        ASSERT_TRUE(TopScene != SceneBattle || BattleState == BattleSelectStart) << "the run was left";

        // In memory, then as the file holds it.
        for (int reading = 0; reading < 2; ++reading) {
            SCOPED_TRACE(reading == 0 ? "in memory" : "from init.dat");
            if (reading == 1) {
                // A run that is not won may never write the file, and then there is nothing to
                // read back.
                if (!c.won && !std::filesystem::exists("init.dat")) continue;
                ASSERT_TRUE(std::filesystem::exists("init.dat"));
                LoadSettings();
            }
            // A win gives Sayo one counter, Amethyst level 4 and four of each; any other ending
            // leaves the first-start counts of 3.
            EXPECT_EQ(HeroineCounters[HeroineSayo], c.won ? 1 : 0);
            if (c.won) {
                EXPECT_EQ(FairyLevel[FairyAmethyst], 4);
            } else {
                EXPECT_LT(FairyLevel[FairyAmethyst], 4) << "a clear alone stops at 3";
            }
            EXPECT_EQ(HeroinesAvailable, c.won ? 4 : 3);
            EXPECT_EQ(FairiesAvailable, c.won ? 4 : 3);
        }
        if (c.won) {
            EXPECT_EQ(shown, (std::vector<std::string>{"Amethyst's fifth skill is yours.", "Hikari joins you.",
                                                       "Peridot joins you.", "A new item waits for you."}));
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
}

// Two story runs through the real program, each ending in a win: the first
// with tukino and citrine, the second with hikari and peridot, whom the first
// opened.
TEST(StoryWinThroughTheProgram, WinsAreSavedAndASecondLowersNothing) {
    TempWorkingDirectory dir;
    struct Run {
        int heroineCursor, fairyCursor;
        std::vector<std::string> lines;
        int32_t counters[4];
        int32_t levels[5];   // citrine to larimae: the clears bring the fairy played to 3, the win to 4
        int32_t heroines, fairies;
        // Opened by the reset after the win's return to the title, a run's start
        // once the fifth stage was cleared; the close that then ends the program
        // keeps it, as QUIT would.
        int32_t firstItem;
    };
    const Run runs[] = {
        {0, 0,
         {"Citrine's fifth skill is yours.", "Hikari joins you.", "Peridot joins you.", "A new item waits for you."},
         {1, 0, 0, 0}, {4, 1, 1, 0, 0}, 4, 4, 1},
        {3, 3, {"Peridot's fifth skill is yours.", "Larimae joins you."}, {1, 0, 0, 1}, {4, 1, 1, 4, 0}, 4, 5, 1},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.heroineCursor);
        ResetGameToProgramStart();   // each run a new start of the program, with only "init.dat" kept
        std::vector<std::string> shown;
        StoryRunHooks hooks;
        // At the selection screens the hook forces the heroine and fairy cursors to this run's
        // choice. At frame 30 of each stage not yet cleared it jumps to stage clear, so the run
        // reaches its fifth clear without playing each stage out.
        hooks.inBattle = [&](long, HeadlessInput&) {
            if (BattleState == BattleSelect && SelectState == SelectHeroine) HeroineCursor = run.heroineCursor;
            if (BattleState == BattleSelect && SelectState == SelectFairy) FairyCursor = run.fairyCursor;
            if (BattleState == BattlePlay && StageClearShown == 0 && StageFrame == 30) BattleState = BattleStageClear;
            if (!EndingOpenedLines.empty()) shown = EndingOpenedLines;
        };
        ASSERT_TRUE(PlayStoryRun(3, 20000, hooks));
        EXPECT_EQ(shown, run.lines);

        // Reloading checks what the program saved, not what it kept in memory.
        LoadSettings();
        for (int h = 0; h < 4; ++h) EXPECT_EQ(HeroineCounters[h], run.counters[h]) << "heroine " << h;
        // The second run's row keeps Citrine at 4 and the first run's counter, while Peridot rises
        // to 4 and FairiesAvailable to 5.
        for (int f = 0; f < 5; ++f) EXPECT_EQ(FairyLevel[FairyCitrine + f], run.levels[f]) << "fairy " << f;
        EXPECT_EQ(HeroinesAvailable, run.heroines);
        EXPECT_EQ(FairiesAvailable, run.fairies);
        EXPECT_EQ(ItemUnlocked[0], run.firstItem);
    }
}

}  // namespace
