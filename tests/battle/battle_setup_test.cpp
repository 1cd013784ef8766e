/*
 * Tests `SetUpBattle` through the headless log and the globals it leaves behind. The tests cover
 * the order of picture and sound loads, the cutting of sheet images into pieces, the start of the
 * skill aura animation slot, which per-stage values are reset and which carry over, the clearing
 * of pool records, and demo start points. Each test runs in `BattleKit`'s fresh working directory,
 * so an image exists only if the test writes it. `LoadedFiles` turns the log's load lines back
 * into file names.
 */
#include "battle/battle_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/animation.h"
#include "battle/battle_kit.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine.h"
#include "battle/hit_tests.h"
#include "battle/pickups.h"
#include "battle/shells.h"
#include "battle/status_display.h"
#include "frame/demo.h"
#include "frame/scene.h"
#include "platform/headless_screen.h"
#include "talk/talk.h"

namespace {

using BattleSetup = BattleKit;

// The file names of the log's load lines, in order.
std::vector<std::string> LoadedFiles() {
    // Collects names from all three kinds of load line in log order, so pictures and sounds are
    // checked as one sequence.
    std::vector<std::string> files;
    for (const std::string& line : HeadlessLog()) {
        for (const char* prefix : {"load image ", "load divided ", "load sound "}) {
            const std::string p = prefix;
            // The three prefixes exclude one another, so each line adds at most one name.
            if (line.rfind(p, 0) != 0) continue;
            const std::string rest = line.substr(p.size());
            // Keeps the text after the prefix up to the first space. For a line starting `load
            // sound music\se\cursor.mp3 ` the entry is `music\se\cursor.mp3`. With no space at
            // all, `find` gives npos and the whole rest is kept.
            files.push_back(rest.substr(0, rest.find(' ')));
        }
    }
    return files;
}

// None of these files exist in the fresh directory, yet every load is still logged with the path
// as given, backslashes included.
TEST_F(BattleSetup, LoadsThePicturesThenTheSoundsInOrder) {
    SetUpBattle();
    const std::vector<std::string> expected = {
        "img\\stage\\stat_waku.bmp", "img\\stage\\stat_hp.bmp",    "img\\stage\\stat_sp_ok.bmp",
        "img\\stage\\bos_hp.bmp",    "img\\stage\\stat_sp.bmp",    "img\\stage\\stat_bom.bmp",
        "img\\stage\\bos_waku.bmp",  "img\\stage\\item.bmp",       "img\\stage\\dama.bmp",
        "img\\stage\\sp_position.png", "img\\end.png",             "img\\number.bmp",
        "img\\menu_moji.png",        "img\\conti_moji.png",        "img\\stage\\meta_01.png",
        "img\\stage\\evasion.bmp",   "music\\se\\enemyhit.mp3",    "music\\se\\enemydie.mp3",
        "music\\se\\playhit1.mp3",   "music\\se\\playhit2.mp3",    "music\\se\\playsp.mp3",
        "music\\se\\metamor.mp3",    "music\\se\\fairysp.mp3",     "music\\se\\item01.mp3",
        "music\\se\\item02.mp3",     "music\\se\\item03.mp3",      "music\\se\\cursor.mp3",
        "music\\se\\decide1.mp3",    "music\\se\\cancel1.mp3",
    };
    // Exact equality, so an extra load, a missing load or a swapped pair fails.
    EXPECT_EQ(LoadedFiles(), expected);
}

// Piece size is the sheet split evenly along one side. The 214x148 frame sheet in 2 pieces gives
// 214x74, and the 120x14 number sheet in 10 pieces gives 12x14.
TEST_F(BattleSetup, CutsTheSheetsIntoPiecesOfTheirSize) {
    std::filesystem::create_directories("img/stage");
    const struct {
        const char* file;
        int width, height;
        const int* pieces;
        int count, pieceWidth, pieceHeight;
    } sheets[] = {
        {"img/stage/stat_waku.bmp", 214, 148, StatusFramePictures, 2, 214, 74},
        {"img/stage/stat_sp_ok.bmp", 144, 18, SpUnitIcons, 8, 18, 18},
        {"img/number.bmp", 120, 14, NumberPictures, 10, 12, 14},
        {"img/menu_moji.png", 108, 48, PauseMenuPictures, 3, 108, 16},
        {"img/conti_moji.png", 158, 56, ContinuePictures, 2, 158, 28},
    };
    for (const auto& sheet : sheets) WriteSolid(sheet.file, sheet.width, sheet.height, 0x808080);
    SetUpBattle();
    for (const auto& sheet : sheets) {
        for (int i = 0; i < sheet.count; ++i) {
            int w = 0, h = 0;
            // The handle must be positive before its size is queried, so a failed cut is reported
            // per file instead of as a meaningless size.
            ASSERT_GT(sheet.pieces[i], 0) << sheet.file;
            QueryImageSize(sheet.pieces[i], &w, &h);
            EXPECT_EQ(w, sheet.pieceWidth) << sheet.file;
            EXPECT_EQ(h, sheet.pieceHeight) << sheet.file;
        }
    }
    // `img/end.png` is not written here, so its entry stays -1 while the other sheets load
    // normally.
    EXPECT_EQ(EndPictures[0], -1);   // a missing file loads nothing and breaks nothing
}

// Slot 100 is first given other values, so the checks show `SetUpBattle` overwrote them rather
// than finding them already set.
TEST_F(BattleSetup, StartsTheSkillAura) {
    AnimationSlots.slotSet[100] = 0;
    AnimationSlots.slotFrame[100] = 3;
    SetUpBattle();
    EXPECT_EQ(AnimationSlots.slotSet[100], 100);
    EXPECT_EQ(AnimationSlots.slotSequence[100], 0);
    EXPECT_EQ(AnimationSlots.slotFrameCount[100], 4);
    EXPECT_EQ(AnimationSlots.slotFrame[100], 0);
    EXPECT_EQ(AnimationSlots.slotFramesLeft[100], 20);
}

// Both groups start at values other than their set-up values. The first group must come back to
// fixed values, such as a trail of 144 and slot counters of 200 and 350; the second must be left
// untouched. `DemoActive` is 0 so that demo placement does not move the stage indexes.
TEST_F(BattleSetup, ResetsThePerStageStateAndNothingElse) {
    StageFrame = 5000;
    SpUnits = 6;
    BossDamageTotal = 900;
    BossBarLost = 50.5;
    BossBarTrail = 20;
    BossHold = 1;
    BossBarShown = 1;
    ShellSlotCounter = 250;
    EnemySlotCounter = 390;
    NoHits = 1;
    ShotsIgnored = 1;
    StageClearShown = 1;
    TalkRequest = 1;
    TalkState = TalkRunning;
    // Kept: they carry from one battle to the next.
    GaugeDrainTier = 2;
    GaugeLockout = 1;
    GaugeLockoutCountdown = 300;
    EvasionCountdown = 3;
    SpGauge = 77;
    SpChargeCounter = 33;
    BeamSlotCounter = 75;
    BossBarScale = 12.5;
    TalkIndex = 4;
    StageIndex = 2;
    StageSetIndex = 2;
    DemoActive = 0;

    SetUpBattle();

    EXPECT_EQ(StageFrame, 0);
    EXPECT_EQ(SpUnits, 0);
    EXPECT_EQ(BossDamageTotal, 0);
    EXPECT_EQ(BossBarLost, 0.0);
    EXPECT_EQ(BossBarTrail, 144);
    EXPECT_EQ(BossHold, 0);
    EXPECT_EQ(BossBarShown, 0);
    EXPECT_EQ(ShellSlotCounter, 200);
    EXPECT_EQ(EnemySlotCounter, 350);
    EXPECT_EQ(NoHits, 0);
    EXPECT_EQ(ShotsIgnored, 0);
    EXPECT_EQ(StageClearShown, 0);
    EXPECT_EQ(TalkRequest, 0);
    EXPECT_EQ(TalkState, TalkBegin);

    EXPECT_EQ(GaugeDrainTier, 2);
    EXPECT_EQ(GaugeLockout, 1);
    EXPECT_EQ(GaugeLockoutCountdown, 300);
    EXPECT_EQ(EvasionCountdown, 3);
    EXPECT_EQ(SpGauge, 77);
    EXPECT_EQ(SpChargeCounter, 33);
    EXPECT_EQ(BeamSlotCounter, 75);
    EXPECT_EQ(BossBarScale, 12.5);
    EXPECT_EQ(TalkIndex, 4);
    EXPECT_EQ(StageIndex, 2);
    EXPECT_EQ(StageSetIndex, 2);
}

// Every record's other fields are set too, which shows that only the `active` byte is cleared and
// the rest of each record is left as it was.
TEST_F(BattleSetup, ClearsOnlyTheActiveByteOfEveryPoolRecord) {
    for (Enemy& e : EnemyPool) e.active = 1, e.hitPoints = 40;
    for (Shell& s : ShotPool) s.active = 1, s.x = 300;
    for (Shell& s : EnemyBulletPool) s.active = 1, s.damage = 9;
    for (PickupObject& p : PickupPool) p.active = 1;
    SetUpBattle();
    for (const Enemy& e : EnemyPool) {
        EXPECT_EQ(e.active, 0);
        EXPECT_EQ(e.hitPoints, 40);
    }
    for (const Shell& s : ShotPool) {
        EXPECT_EQ(s.active, 0);
        EXPECT_EQ(s.x, 300);
    }
    for (const Shell& s : EnemyBulletPool) {
        EXPECT_EQ(s.active, 0);
        EXPECT_EQ(s.damage, 9);
    }
    // `CountActiveEnemies` must agree with the cleared flags.
    EXPECT_EQ(CountActiveEnemies(), 0);
    // Pick-ups still drifting when a stage ends float on into the next one.
    for (const PickupObject& p : PickupPool) EXPECT_EQ(p.active, 1);
}

// Each demo id maps to a stage and a start frame; ids outside the table, such as 0 and 9, keep the
// preset stage 3. `ShotPower` is reset every row, and only demo 7 raises it to 2.
TEST_F(BattleSetup, PlacesADemoAtItsStartPointByDemoId) {
    const struct {
        int demoId;
        int stage;
        int frame;
    } cases[] = {
        {1, 0, 300}, {2, 0, 300}, {3, 0, 300}, {8, 0, 300}, {4, 0, 1000},
        {5, 1, 300}, {6, 1, 300}, {7, 2, 300},
        {0, 3, 300}, {9, 3, 300},   // a recording of our own keeps its stage
    };
    for (const auto& c : cases) {
        DemoActive = 1;
        DemoId = c.demoId;
        StageIndex = 3;
        StageSetIndex = 3;
        Heroine.ShotPower = 0;
        SetUpBattle();
        EXPECT_EQ(StageIndex, c.stage) << "demo " << c.demoId;
        EXPECT_EQ(StageSetIndex, c.stage) << "demo " << c.demoId;
        EXPECT_EQ(StageFrame, c.frame) << "demo " << c.demoId;
        EXPECT_EQ(Heroine.ShotPower, c.demoId == 7 ? 2 : 0) << "demo " << c.demoId;
    }
}

TEST_F(BattleSetup, DemoSevenShootsTheLargerShots) {
    DemoActive = 1;
    DemoId = 7;
    SetUpBattle();
    // Exactly one divided load of the larger shot sheet appears for demo 7.
    EXPECT_EQ(Lines("load divided img\\shell\\tuki_nor25.bmp 3 ").size(), 1u);

    // Clears the log so the check below sees only demo 5's loads, which include nothing under
    // `img\shell\`.
    ClearHeadlessLog();
    DemoId = 5;
    SetUpBattle();
    EXPECT_TRUE(Lines("load divided img\\shell\\").empty());
}

// Outside a demo, `DemoId` 4, which gives frame 1000 inside a demo, is ignored: the stage is kept
// and starts at frame 0.
TEST_F(BattleSetup, OutsideADemoTheStageStartsAtFrameZero) {
    DemoActive = 0;
    DemoId = 4;
    StageIndex = 1;
    StageSetIndex = 1;
    SetUpBattle();
    EXPECT_EQ(StageIndex, 1);
    EXPECT_EQ(StageFrame, 0);
}

}  // namespace
