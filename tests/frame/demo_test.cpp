/*
 * Tests how demo records are written and played back. A record is a twelve-byte header (seed,
 * first skill slot, log length, each a little-endian 32-bit word) followed by the input log.
 * PrepareDemo draws one pick of eight, sets that record's table loadout and then takes the seed,
 * slot and log from a valid file. StartDemo resets battle state and swaps in the demo's settings,
 * and ReturnToTitle gives the player's back. DemoRecords calls these functions directly through
 * BattleKit. AttractDemo runs the whole program headless through WinMain in a temporary folder and
 * watches the state that each pass leaves.
 */
#include "flow/demo_playback.h"
#include "frame/demo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/animation.h"
#include "battle/battle_kit.h"
#include "battle/battle_setup.h"
#include "battle/enemies/bosses.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/metamorphosis.h"
#include "battle/heroine/shots.h"
#include "battle/pickups.h"
#include "battle/stages/backgrounds.h"
#include "battle/status_display.h"
#include "battle/voices.h"
#include "flow/main_loop.h"
#include "frame/input.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "frame/title_return.h"
#include "menus/title.h"
#include "support/demo_start.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Builds a record file image; for example, seed 77 with slot 1 and length 1 gives 4D 00 00 00, 01
// 00 00 00, 01 00 00 00, then the log byte.
std::vector<unsigned char> RecordBytes(int32_t seed, int32_t firstSlot, int32_t n, std::vector<unsigned char> log) {
    std::vector<unsigned char> bytes;
    for (int32_t v : {seed, firstSlot, n}) {
        const uint32_t u = static_cast<uint32_t>(v);
        // Shifts 0, 8, 16 and 24 put the lowest byte first, and the unsigned cast gives a negative
        // seed such as -123456 its two's-complement bytes.
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<unsigned char>(u >> shift));
    }
    bytes.insert(bytes.end(), log.begin(), log.end());
    return bytes;
}

void WriteRecord(int demoId, const std::vector<unsigned char>& bytes) {
    fs::create_directories("demo");
    // Playback records sit under demo/ as data0N.dat; the ids used here run from 1 to 8, so N is
    // one digit.
    const std::string name = "demo/data0" + std::to_string(demoId) + ".dat";
    WriteWholeFile(name.c_str(), bytes);
}

std::vector<int> bounds;
// Installed as RandomNumberTrace, this collects the bound that each traced draw reports.
void RecordBound(int max) { bounds.push_back(max); }

// The kit started headless in a fresh folder, in playback mode as the game starts it.
class DemoRecords : public BattleKit {
protected:
    DemoRecords() {
        DemoMode = 1;
        // `bounds` is global, so it is emptied for each test.
        bounds.clear();
    }

    // The word the generator gives next, without disturbing it for the caller's check.
    static int NextWordAfterSeed(uint32_t seed, int drawsBefore) {
        // Reseeds the shared generator and replays the earlier draws, so callers take their own
        // value first; drawsBefore 1 matches PrepareDemo's single bound-7 pick.
        SeedRandomNumbers(seed);
        for (int i = 0; i < drawsBefore; ++i) PickRandomNumber(7);
        return PickRandomNumber(1000000);
    }
};

// A link at the record's name is replaced by the record, its target left as it was.
TEST_F(DemoRecords, ARecordingReplacesALinkAtItsNameAndLeavesItsTargetAlone) {
    const std::vector<unsigned char> outside = {'k', 'e', 'e', 'p'};
    WriteWholeFile("outside.txt", outside);
    // Recording writes data01.dat in the working folder, and a link placed there must be replaced
    // rather than followed; symlink_status catches a leftover .tmp entry even when it is a
    // dangling link.
    ASSERT_EQ(::symlink("outside.txt", "data01.dat"), 0);
    DemoMode = 0;
    PrepareDemo();
    // One logged byte makes DemoLength 1, so the header's length word is 1.
    DemoBuffer[DemoLength++] = 0x10;
    RandomSeed = 77;
    SkillSlots[0] = 1;
    WriteRecordedPlay();
    EXPECT_EQ(ReadWholeFile("outside.txt"), outside);
    EXPECT_FALSE(fs::is_symlink("data01.dat"));
    EXPECT_EQ(ReadWholeFile("data01.dat"), RecordBytes(77, 1, 1, {0x10}));
    EXPECT_FALSE(fs::exists(fs::symlink_status("data01.dat.tmp")));
}

TEST_F(DemoRecords, TheRecordingPathWritesWhatPlaybackReadsBack) {
    DemoMode = 0;
    PrepareDemo();
    EXPECT_EQ(DemoLength, 0);
    const std::vector<unsigned char> log = {0x00, 0x10, 0x81, 0x0f, 0xff};
    for (unsigned char b : log) DemoBuffer[DemoLength++] = b;
    RandomSeed = -123456;   // a seed with the top bit set survives the trip
    SkillSlots[0] = 3;
    WriteRecordedPlay();
    const std::vector<unsigned char> file = ReadWholeFile("data01.dat");
    EXPECT_EQ(file, RecordBytes(-123456, 3, 5, log));

    // The recorded file is copied as playback record 6, and the override forces that pick so the
    // same bytes are read back.
    WriteRecord(6, file);
    RandomSeed = 0;
    DemoMode = 1;
    DemoPickOverride = 6;
    PrepareDemo();
    EXPECT_EQ(DemoId, 6);
    EXPECT_EQ(RandomSeed, -123456);
    EXPECT_EQ(SkillSlots[0], 3);   // the record's, over the table's 2
    EXPECT_EQ(SkillSlots[1], 3);
    ASSERT_EQ(DemoLength, 5);
    EXPECT_EQ(std::vector<unsigned char>(DemoBuffer, DemoBuffer + 5), log);
    EXPECT_EQ(DemoPosition, 0);
    // Seeded with the record's seed: the next word is the seed's first.
    const int next = PickRandomNumber(1000000);
    // The comparison reseeds with the same bits as a uint32_t, so both sides start from the
    // record's seed with no draws between.
    EXPECT_EQ(next, NextWordAfterSeed(static_cast<uint32_t>(-123456), 0));
}

TEST_F(DemoRecords, EachPickSetsItsLoadoutAndStartPoint) {
    const struct {
        // Expected loadout for records 1 to 8 in order; stage, frame and power are what
        // SetUpBattle gives for that record while DemoActive is set.
        int heroine, fairy, slots[3], item, stage, frame, power;
    } table[8] = {
        {0, 4, {0, 1, 2}, 7, 0, 300, 0}, {0, 5, {0, 2, 3}, 7, 0, 300, 0}, {1, 4, {1, 3, 4}, 7, 0, 300, 0},
        {2, 6, {0, 0, 1}, 7, 0, 1000, 0}, {1, 6, {2, 3, 4}, 7, 1, 300, 0}, {2, 5, {2, 3, 4}, 5, 1, 300, 0},
        {0, 7, {0, 1, 2}, 6, 2, 300, 2}, {3, 8, {0, 2, 3}, 7, 0, 300, 0},
    };
    for (int id = 1; id <= 8; ++id) {
        SCOPED_TRACE("record " + std::to_string(id));
        const auto& row = table[id - 1];
        DemoPickOverride = id;   // no files here: the loadout is set all the same
        PrepareDemo();
        EXPECT_EQ(DemoId, id);
        EXPECT_EQ(HeroineId, row.heroine);
        EXPECT_EQ(FairyId, row.fairy);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(SkillSlots[s], row.slots[s]) << "slot " << s;
        EXPECT_EQ(EquippedItem, row.item);
        DemoActive = 1;
        // Power is zeroed first so that the check sees what setup gave, and DemoActive is cleared
        // after each round so that only these calls run as a demo.
        Heroine.ShotPower = 0;
        SetUpBattle();
        EXPECT_EQ(StageIndex, row.stage);
        EXPECT_EQ(StageFrame, row.frame);
        EXPECT_EQ(Heroine.ShotPower, row.power);
        DemoActive = 0;
    }
}

TEST_F(DemoRecords, ABadRecordLoadsNoInputAndKeepsTheGenerator) {
    const std::vector<unsigned char> three = {1, 2, 3};
    std::vector<unsigned char> eleven = RecordBytes(5, 1, 0, {});
    // Dropping one byte leaves 11, one short of the twelve-byte header.
    eleven.pop_back();
    const struct {
        const char* what;
        bool write;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"missing", false, {}},
        {"11 bytes", true, eleven},
        {"negative length", true, RecordBytes(5, 1, -1, three)},
        {"longer than the log", true, RecordBytes(5, 1, DemoLogCapacity + 1, std::vector<unsigned char>(4801, 1))},
        {"length past the file's end", true, RecordBytes(5, 1, 4, three)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the folder makes the missing case truly have no file and clears the previous
        // case's record.
        fs::remove_all("demo");
        if (c.write) WriteRecord(2, c.bytes);
        // Leftovers of an earlier record that must not be played.
        DemoBuffer[0] = 0x0f;
        DemoLength = 3;
        DemoPosition = 2;
        RandomSeed = 99;
        SkillSlots[0] = 4;
        // The stale log, position, seed and slot, plus a known generator state, let each check
        // tell whether anything came from the bad record.
        SeedRandomNumbers(777);
        DemoPickOverride = 2;
        PrepareDemo();
        EXPECT_EQ(DemoLength, 0);
        EXPECT_EQ(DemoPosition, 0);
        EXPECT_EQ(RandomSeed, 99);
        EXPECT_EQ(DemoId, 2);
        // Fairy 5 and slot 0 come from record 2's table row, so the loadout is set even when the
        // file is refused.
        EXPECT_EQ(FairyId, 5);
        EXPECT_EQ(SkillSlots[0], 0);   // the table's
        // Not reseeded: the generator goes on from the pick.
        const int next = PickRandomNumber(1000000);
        // One draw for the pick and no reseed means the next word is the second one after seed
        // 777.
        EXPECT_EQ(next, NextWordAfterSeed(777, 1));
    }
}

TEST_F(DemoRecords, AFirstSlotOutsideTheSkillsKeepsTheTables) {
    // -1, 5 and 1000 all fall outside the skills, and record 3's table first slot of 1 stays while
    // the seed and log are still taken.
    for (int32_t slot : {-1, 5, 1000}) {
        WriteRecord(3, RecordBytes(42, slot, 2, {0x01, 0x02}));
        DemoPickOverride = 3;
        PrepareDemo();
        EXPECT_EQ(SkillSlots[0], 1) << slot;
        EXPECT_EQ(DemoLength, 2) << slot;   // the rest of the record is good
        EXPECT_EQ(RandomSeed, 42) << slot;
    }
}

TEST_F(DemoRecords, PlaybackDrawsOnePickOfEightWhateverTheFile) {
    RandomNumberTrace = RecordBound;
    PrepareDemo();   // no file
    WriteRecord(1, RecordBytes(1, 0, 0, {}));
    WriteRecord(5, RecordBytes(1, 0, 0, {}));
    DemoPickOverride = 5;
    PrepareDemo();   // a file: the pick, then the reseed
    // Each playback PrepareDemo makes exactly one draw with bound 7, whether or not a file exists
    // or an override is set, and reseeding adds no traced draw.
    EXPECT_EQ(bounds, (std::vector<int>{7, 7}));
    // Recording draws nothing.
    DemoMode = 0;
    PrepareDemo();
    EXPECT_EQ(bounds.size(), 2u);
}

TEST_F(DemoRecords, ADemoStartsFromProgramStartValuesAndKeepsItsLoadout) {
    struct IntAtStart {
        const char* name;
        int* value;
        int atStart;
    };
    const IntAtStart ints[] = {
        {"GaugeLockout countdown", &GaugeLockoutCountdown, 0}, {"drain tier", &GaugeDrainTier, 0},
        {"charge", &SpChargeCounter, 0},          {"evasion mark", &EvasionCountdown, 8},
        {"blink", &BlinkCounter, 0},              {"blink on", &BlinkOn, 0},
        {"hit sound armed", &HitSoundArmed, 1},   {"death countdown", &DeathCountdown, 0},
        {"gauge", &SpGauge, 0},                   {"special state", &SpecialState, 0},
        {"special timer", &SpecialTimer, 0},      {"bomb angle", &BombAngle, BombStartAngle},
        {"strike frame", &StrikeFrame, 0},
        {"bomb phase", &BombPhase, 0},            {"meta heal", &MetaHealTimer, 0},
        {"chatter wait", &ChatterWait, 0},        {"chatter phase", &ChatterPhase, 0},
        {"last solo clip", &LastSoloClip, 0},     {"star scroll", &starScroll, 0},
        {"lightning", &lightningTimer, 0},        {"moon", &moonTimer, 0},
        {"enemy cursor", &EnemyCursor, 0},        {"pick-up cursor", &PickupCursor, 0},
        {"shell slots", &ShellSlotCounter, 200},  {"enemy slots", &EnemySlotCounter, 350},
        {"beam slots", &BeamSlotCounter, 70},     {"guard", &GuardTimer, 0},
        {"support unit", &SupportUnit.delay, 120}, {"button last", &ButtonLast[0][1], 0},
        {"button armed", &ButtonArmed[0][1], 0},  {"repeat", &RepeatTimer[0], 0},
        {"pad state", &InputState[0], 0},         {"stage frame", &StageFrame, 0},
    };
    // Adding 37 makes every listed value differ from its start value, so any that StartDemo leaves
    // alone fails its check.
    for (const IntAtStart& i : ints) *i.value = i.atStart + 37;
    GaugeLockout = 1;
    ChatterActive = 1;
    EnemyPool[3] = {};
    EnemyPool[3].x = 77;   // a stale field of a freed record
    EnemyPool[3].params[2] = 5;
    PickupPool[1].active = 1;
    Boss3State = {};
    // These structs' fields are not named here, so their first byte is set directly and StartDemo
    // must clear the whole struct.
    reinterpret_cast<unsigned char*>(&Boss3State)[0] = 1;
    Stage1Cloud = {};
    reinterpret_cast<unsigned char*>(&Stage1Cloud)[0] = 1;
    AnimationSlots.slotFramesLeft[20] = 9;
    Heroine.stats.dead = 1;
    Heroine.stats.moveLocked = 1;
    Paused = 1;
    // Record 7's loadout is heroine 0, fairy 7, item 6 and slots 0, 1, 2, and counting words here
    // shows that StartDemo draws nothing.
    SetDemoLoadout(7);
    const uint64_t words = RandomWordsUsed();

    StartDemo();
    EXPECT_EQ(DemoActive, 1);
    for (const IntAtStart& i : ints) EXPECT_EQ(*i.value, i.atStart) << i.name;
    EXPECT_EQ(GaugeLockout, 0);
    EXPECT_EQ(ChatterActive, 0);
    EXPECT_EQ(EnemyPool[3].x, 0);
    EXPECT_EQ(EnemyPool[3].params[2], 0);
    EXPECT_EQ(PickupPool[1].active, 0);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&Boss3State)[0], 0);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&Stage1Cloud)[0], 0);
    EXPECT_EQ(AnimationSlots.slotFramesLeft[20], 0);
    EXPECT_EQ(Heroine.stats.dead, 0);
    EXPECT_EQ(Heroine.stats.moveLocked, 0);
    EXPECT_EQ(Paused, 0);
    // What the record chose stays, and nothing was drawn.
    EXPECT_EQ(DemoId, 7);
    EXPECT_EQ(HeroineId, 0);
    EXPECT_EQ(FairyId, 7);
    EXPECT_EQ(EquippedItem, 6);
    EXPECT_EQ(SkillSlots[2], 2);
    EXPECT_EQ(RandomWordsUsed(), words);
    // StartDemo swapped in the demo's settings, so the player's are put back for later tests in
    // this process.
    RestorePlayerSettings();
}

TEST_F(DemoRecords, ADemoPlaysWithTheRecordsSettingsAndGivesThePlayersBack) {
    Difficulty = 2;
    VoiceOn = 0;
    // The player's masks are the demo's 0x10 << i in reverse, so each check tells which set is in
    // place.
    const int mine[4] = {0x80, 0x40, 0x20, 0x10};
    for (int i = 0; i < 4; ++i) KeyMasks[i] = mine[i];
    StartDemo();
    EXPECT_EQ(Difficulty, 1);
    EXPECT_EQ(VoiceOn, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(KeyMasks[i], 0x10 << i) << i;

    ReturnToTitle();   // the end of the demo saves the player's own
    EXPECT_EQ(DemoActive, 0);
    EXPECT_EQ(Difficulty, 2);
    EXPECT_EQ(VoiceOn, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(KeyMasks[i], mine[i]) << i;
    Difficulty = 0;
    VoiceOn = 1;
    // Clearing memory and reloading shows that the file holds the player's difficulty, voice and
    // masks, not the demo's.
    LoadSettings();
    EXPECT_EQ(Difficulty, 2);
    EXPECT_EQ(VoiceOn, 0);
    EXPECT_EQ(KeyMasks[0], 0x80);
}

// The whole program from start-up, left alone, with records in place.
class AttractDemo : public ::testing::Test {
protected:
    AttractDemo() { ResetProgram(); }

    // What an earlier run in this process left behind of the program's start.
    static void ResetProgram() {
        // Globals outlive each WinMain run in this process, so the scene, title, logo, menu and
        // demo flags are put back to their start values; DemoModeAtStart 1 selects playback.
        RestorePlayerSettings();
        DemoPickOverride = 0;
        DemoModeAtStart = 1;
        DemoActive = 0;
        TopScene = SceneNewRun;
        TitleState = TitleStateLogo;
        LogoState = 0;
        LogoTimer = 0;
        TitleMenuCursor = 0;
        TitleMenuFading = 0;
        BattleLeft = 0;
        FreeMode = 0;
        Paused = 0;
    }
    ~AttractDemo() override {
        // Later tests must not inherit a forced pick or recording mode.
        DemoPickOverride = 0;
        DemoModeAtStart = 1;
    }
    // `atPass` sees the state every pass left, at the start of the next one.
    void Run(long passes, std::function<void(long)> atPass, std::function<void(long, HeadlessInput&)> keys = nullptr) {
        HeadlessConfig config;
        config.draw = false;
        config.maxPasses = passes;
        config.seedSet = true;
        config.seed = 3;
        // atPass runs before keys on each pass, so it sees the previous pass's state; the tests
        // therefore take pass - 1 as the pass a change happened.
        config.input = [atPass, keys](long pass, HeadlessInput& input) {
            atPass(pass);
            if (keys) keys(pass, input);
        };
        EnableHeadless(config);
        WinMain(nullptr, nullptr, nullptr, 0);
    }
    TempWorkingDirectory dir_;
};

constexpr long kFirstDemoPass = 2248;   // from program start with no input

TEST_F(AttractDemo, PlaysTheLoadStepsRecordFromItsThirdByteAndPreparesTheNext) {
    // Every record: its own seed and a log whose first two bytes would move her up.
    for (int id = 1; id <= 8; ++id) {
        // All eight records hold the same log, so whichever is picked plays the same way, and seed
        // 1000 + id lets RandomSeed show which one loaded.
        WriteRecord(id, RecordBytes(1000 + id, 0, 6, {PadUp, PadUp, PadRight, PadRight, PadRight, PadRight}));
    }
    int idAtLoad = 0;
    uint64_t wordsAtLoad = 0, wordsAtStart = 0, wordsAfter = 0;
    int playPasses = 0, startX = -1, startY = -1, endX = -1, endY = -1, idAfter = 0, speed = 0;
    long startPass = 0;
    int lastTitleState = -1;
    Run(kFirstDemoPass + 12, [&](long pass) {
        // The first pass after the load step ends shows the id and the number of words used as
        // that step left them.
        if (lastTitleState == TitleStateLoad && TitleState != TitleStateLoad) {
            idAtLoad = DemoId;   // as the load step's pass left it
            wordsAtLoad = RandomWordsUsed();
        }
        lastTitleState = TitleState;
        if (DemoActive != 0 && startPass == 0) {
            // DemoActive became set during the previous pass, so that pass is the demo's first.
            startPass = pass - 1;
            wordsAtStart = RandomWordsUsed();
            EXPECT_EQ(DemoId, idAtLoad);
            EXPECT_EQ(RandomSeed, 1000 + idAtLoad);
        }
        if (DemoActive != 0 && BattleState == BattlePlay) {
            if (playPasses == 0) {
                startX = Heroine.x;
                startY = Heroine.y;
                speed = Heroine.stats.speed;
            }
            ++playPasses;
        }
        if (startPass != 0 && DemoActive == 0 && idAfter == 0) {
            endX = Heroine.x;
            endY = Heroine.y;
            idAfter = DemoId;
            wordsAfter = RandomWordsUsed();
        }
    });
    EXPECT_EQ(startPass, kFirstDemoPass);
    EXPECT_EQ(wordsAtStart, wordsAtLoad);   // the title draws nothing before the demo
    // Six logged bytes read from the third give four play passes of Right, so x moves 4 * speed
    // while y stays put.
    EXPECT_EQ(playPasses, 6 - 2);
    EXPECT_GT(speed, 0);
    EXPECT_EQ(endX - startX, 4 * speed);
    EXPECT_EQ(endY, startY);               // bytes 0 and 1 are never read
    EXPECT_GE(idAfter, 1);
    // After the demo a new id is chosen and more words are drawn, so the next record is prepared
    // on return.
    EXPECT_GT(wordsAfter, wordsAtStart);
}

TEST_F(AttractDemo, LiveEscOrSpaceEndsItOnlyWhileSheMayMove) {
    const struct {
        const char* what;
        int key;
        int heldFrom;          // demo pass from which the key is held
        bool deadOrLocked;
        bool ends;
    } cases[] = {
        {"space while free", KIT_KEY_SPACE, 4, false, true},
        {"esc while free", KIT_KEY_ESCAPE, 4, false, true},
        {"space while locked", KIT_KEY_SPACE, 4, true, false},
        {"esc while dead", KIT_KEY_ESCAPE, 4, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int id = 1; id <= 8; ++id) {
            // Two hundred zero bytes outlast the 30 passes and hold no input of their own.
            WriteRecord(id, RecordBytes(7, 0, 200, std::vector<unsigned char>(200, 0)));
        }
        ResetProgram();
        long startPass = 0, endedPass = 0;
        const bool dead = std::string(c.what).find("dead") != std::string::npos;
        Run(kFirstDemoPass + 30, [&](long pass) {
            if (DemoActive != 0 && startPass == 0) startPass = pass - 1;
            if (startPass != 0 && c.deadOrLocked && BattleState == BattlePlay && DemoActive != 0) {
                // This is applied on every play pass so that she is still dead or locked when the
                // key first arrives.
                if (dead) {
                    Heroine.stats.dead = 1;
                    BattleLeft = 0;
                    Heroine.x = 100;   // still sliding out
                } else {
                    Heroine.stats.moveLocked = 1;
                }
            }
            if (startPass != 0 && DemoActive == 0 && endedPass == 0) endedPass = pass - 1;
        }, [&](long pass, HeadlessInput& input) {
            // The first demo pass counts as 1, so heldFrom 4 holds the key from the fourth demo
            // pass on.
            if (startPass != 0 && pass - startPass + 1 >= c.heldFrom) input.keys[c.key] = true;
        });
        ASSERT_NE(startPass, 0);
        if (c.ends) {
            // The demo ends on the very pass where the key is first held.
            EXPECT_EQ(endedPass - startPass + 1, c.heldFrom);
        } else {
            EXPECT_EQ(endedPass, 0);
        }
    }
}

TEST_F(AttractDemo, ARecordingEndedByTheDeathsReturnIsNotWritten) {
    // With DemoModeAtStart 0 the attract run records, and the ReturnToTitle call ten passes in
    // stands for the return after a death; no data01.dat may be written.
    DemoModeAtStart = 0;
    long startPass = 0;
    Run(kFirstDemoPass + 20, [&](long pass) {
        if (DemoActive != 0 && startPass == 0) startPass = pass - 1;
        if (startPass != 0 && pass == startPass + 10 && DemoActive != 0) ReturnToTitle();
    });
    EXPECT_EQ(startPass, kFirstDemoPass);
    EXPECT_FALSE(fs::exists("data01.dat"));
    EXPECT_EQ(DemoActive, 0);
}

}  // namespace
