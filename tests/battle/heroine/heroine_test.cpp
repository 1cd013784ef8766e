/*
 * Tests how the heroine is set up and how her per-frame update behaves, using the HeroineKit
 * fixture: each test picks her, the fairy and the item with SetUpAs, steps frames under a scripted
 * pad, and reads back shared globals such as Heroine, SpGauge, the hit-point bar values,
 * AnimationSlots and the headless log. The set-up tests check stats, which state is reset or kept,
 * the order of loaded files and how sheets are cut. The update tests cover movement and clamping,
 * hit sounds and blinking, healing, the special gauge, bombs, and death sliding into the continue
 * screen or a new run. All this state is global, so tests often plant a value before SetUpAs or
 * Frame to see whether it survives.
 */
#include "battle/heroine/heroine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/animation.h"
#include "battle/battle_setup.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine_kit.h"
#include "battle/heroine/metamorphosis.h"
#include "battle/heroine/shots.h"
#include "frame/demo.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "menus/select.h"
#include "platform/headless_screen.h"

namespace {

using HeroineSetUp = HeroineKit;

// One expected result: the stats after the heroine's row, fairy and item are combined, and the
// hit-box offset the set-up gives her.
struct StatCase {
    int heroine, fairy, item;
    int hitPoints, attack, defence, speed, spCharge, evasion;
    int offsetX, offsetY;
};

// Each case runs SetUpAs again on the same globals, so a value left over from the previous case
// would show up as a mismatch; every live stat must also equal its base copy right after set-up.
TEST_F(HeroineSetUp, StatsAreTheRowThenFairyThenItemAndBecomeTheBase) {
    // The first two rows differ only in the item: item 0 lifts 180 hit points to 190 and leaves
    // everything else alike, while item 7 adds nothing.
    const StatCase cases[] = {
        {0, 4, 7, 180, 10, 10, 6, 2, 13, 10, 15},   // tukino, citrine, no item
        {0, 4, 0, 190, 10, 10, 6, 2, 13, 10, 15},   // item 0: +10 hit points
        {1, 5, 1, 140, 12, 8, 5, 3, 18, 6, 5},      // mikoto, ruby, item 1
        {2, 8, 3, 140, 7, 18, 5, 2, 8, 13, 10},     // sayo, larimae, item 3
        {3, 6, 5, 160, 15, 10, 7, 4, 2, 14, 6},     // hikari, amethyst, item 5
        {3, 7, 2, 160, 15, 10, 9, 2, 2, 14, 6},     // hikari, peridot, item 2
        {1, 4, 6, 140, 10, 7, 5, 3, 25, 6, 5},      // mikoto, citrine, item 6
        {2, 5, 4, 130, 9, 15, 4, 1, 6, 13, 10},     // sayo, ruby, item 4
    };
    for (const StatCase& c : cases) {
        SCOPED_TRACE("heroine " + std::to_string(c.heroine) + " fairy " + std::to_string(c.fairy) + " item " +
                     std::to_string(c.item));
        SetUpAs(c.heroine, c.fairy, c.item);
        const HeroineStats& s = Heroine.stats;
        EXPECT_EQ(s.hitPoints, c.hitPoints);
        EXPECT_EQ(s.attack, c.attack);
        EXPECT_EQ(s.defence, c.defence);
        EXPECT_EQ(s.speed, c.speed);
        EXPECT_EQ(s.spCharge, c.spCharge);
        EXPECT_EQ(s.evasion, c.evasion);
        EXPECT_EQ(s.maxHitPoints, c.hitPoints);
        EXPECT_EQ(s.baseAttack, c.attack);
        EXPECT_EQ(s.baseDefence, c.defence);
        EXPECT_EQ(s.baseSpeed, c.speed);
        EXPECT_EQ(s.baseSpCharge, c.spCharge);
        EXPECT_EQ(s.baseEvasion, c.evasion);
        // The 148-pixel bar spans exactly the hit points after all bonuses.
        EXPECT_DOUBLE_EQ(HpBarScale, c.hitPoints / 148.0);
        EXPECT_DOUBLE_EQ(148 * HpBarScale, c.hitPoints);
        // The offsets depend only on the heroine in these rows: 10,15 for heroine 0, 6,5 for 1,
        // 13,10 for 2 and 14,6 for 3.
        EXPECT_EQ(Heroine.hitOffsetX, c.offsetX);
        EXPECT_EQ(Heroine.hitOffsetY, c.offsetY);
        EXPECT_EQ(Heroine.hitWidth, 34);
        EXPECT_EQ(Heroine.hitHeight, 34);
        // She starts at (40, 150) whatever heroine, fairy or item is chosen.
        EXPECT_EQ(Heroine.x, 40);
        EXPECT_EQ(Heroine.y, 150);
    }
}

// Every field is first set to a value set-up would not produce, so each expectation below can tell
// a reset from a value carried over.
TEST_F(HeroineSetUp, ResetsTheStageStateAndLeavesScoreKeysBombAndHitPosition) {
    HeroineRecord& h = Heroine;
    HeroineStats& s = h.stats;
    s.score = 12345;
    s.bombActive = 1;
    s.shotKeyHeld = 1;
    h.hitX = 500;
    h.hitY = 400;
    s.dead = s.metamorphosisActive = s.specialActive = s.moveLocked = s.shotLocked = 1;
    h.casting = 1;
    s.invincibleFrames = 33;
    s.bombs = 0;
    h.ShotPower = 3;
    h.ShotInterval = 4;
    h.liveSubShots = 5;
    SpGauge = 120;
    HpBarTrail = 20;
    HpBarLost = 99.5;
    HpLost = 150;
    SpecialState = 3;
    SelectedSkillSlot = 2;
    SkillActive = 1;
    FairyX = 300;
    FairyY = 300;

    // SetUpAs also clears the headless log, so nothing here depends on the log.
    SetUpAs(0);

    EXPECT_EQ(s.score, 12345);
    // The key masks come from the kit's constructor; this checks that set-up leaves them alone.
    EXPECT_EQ(KeyMasks[0], 0x10);
    EXPECT_EQ(KeyMasks[3], 0x80);
    EXPECT_EQ(s.bombActive, 1);
    EXPECT_EQ(s.shotKeyHeld, 1);
    EXPECT_EQ(h.hitX, 500);   // until her first move
    EXPECT_EQ(h.hitY, 400);
    EXPECT_EQ(s.dead + s.metamorphosisActive + s.specialActive + s.moveLocked + s.shotLocked + h.casting, 0);
    EXPECT_EQ(s.invincibleFrames, 0);
    // The bomb stock refills to 2 and the shot interval returns to 8 even though they were planted
    // as 0 and 4.
    EXPECT_EQ(s.bombs, 2);
    EXPECT_EQ(h.ShotPower, 0);
    EXPECT_EQ(h.ShotInterval, 8);
    EXPECT_EQ(h.liveSubShots, 0);
    EXPECT_EQ(SpGauge, 0);
    // A trail of 148 is the full bar width, so no damage trail is shown after set-up.
    EXPECT_EQ(HpBarTrail, 148);
    EXPECT_EQ(HpBarLost, 0.0);
    EXPECT_EQ(HpLost, 0);
    EXPECT_EQ(SpecialState, 0);
    EXPECT_EQ(SelectedSkillSlot, 0);
    EXPECT_EQ(SkillActive, 0);
    EXPECT_EQ(FairyX, 40);
    EXPECT_EQ(FairyY, 150);
    // With heroine 0 and fairy 4 both sequences read 0; with heroine 1 and fairy 7, the loading
    // test below reads 1 in slot 0 and 3 in slot 20.
    EXPECT_EQ(AnimationSlots.slotSet[0], 0);
    EXPECT_EQ(AnimationSlots.slotSequence[0], 0);
    EXPECT_EQ(AnimationSlots.slotSet[20], 20);
    EXPECT_EQ(AnimationSlots.slotSequence[20], 0);

    // The first update moves her hit box onto her sprite, even with no direction held.
    Frame();
    // The hit box is her position plus her offsets: 40 + 10 = 50 and 150 + 15 = 165.
    EXPECT_EQ(h.hitX, 50);
    EXPECT_EQ(h.hitY, 165);
}

// The file part of each load line, in order.
std::vector<std::string> LoadedFiles() {
    std::vector<std::string> out;
    for (const std::string& line : HeadlessLog()) {
        if (line.rfind("load ", 0) != 0) continue;
        out.push_back(line.substr(0, line.find(" -> ")));
    }
    return out;
}

// Checks only the two ends of the load list: her own files and then the fairy's come first in
// order, and the seven item pictures come last.
TEST_F(HeroineSetUp, LoadsHerPicturesThenTheFairysThenTheItems) {
    struct LoadCase {
        int heroine, fairy;
        std::vector<std::string> files;
    };
    const std::vector<std::string> items = {
        "load image img\\item\\item01.bmp", "load image img\\item\\item02.bmp", "load image img\\item\\item03.bmp",
        "load image img\\item\\item04.bmp", "load image img\\item\\item05.bmp", "load image img\\item\\item06.bmp",
        "load image img\\item\\item07.bmp",
    };
    // Heroines 1 and 3 have no bomb sound line, so their fairy files start one place earlier than
    // those of heroines 0 and 2.
    const LoadCase cases[] = {
        {0, 4, {"load divided img\\char_dot\\tukino.bmp 20", "load divided img\\stage\\stat_tuki.png 4",
                "load divided img\\shell\\tuki_nor20.bmp 1", "load divided img\\shell\\tuki_bom.png 1",
                "load image img\\char_2d\\tuki_cut.bmp", "load sound music\\se\\bom_tuki.mp3",
                "load divided img\\char_dot\\citrine.bmp 4", "load divided img\\char_dot\\citrine_tail.bmp 12",
                "load divided img\\citrine_spicon.bmp 5", "load image img\\stage\\sptec_citrine.png"}},
        {1, 5, {"load divided img\\char_dot\\mikoto.bmp 28", "load divided img\\stage\\stat_miko.png 4",
                "load divided img\\shell\\miko_nor20.bmp 4", "load divided img\\shell\\miko_bom.bmp 1",
                "load image img\\char_2d\\miko_cut.bmp", "load divided img\\char_dot\\ruby.bmp 4",
                "load divided img\\char_dot\\ruby_tail.bmp 12", "load divided img\\ruby_spicon.bmp 5",
                "load image img\\stage\\sptec_ruby.png"}},
        {2, 6, {"load divided img\\char_dot\\sayo.bmp 22", "load divided img\\stage\\stat_sayo.png 4",
                "load divided img\\shell\\sayo_nor20.bmp 2", "load divided img\\shell\\sayo_bom.png 1",
                "load image img\\char_2d\\sayo_cut.bmp", "load sound music\\se\\bom_sayo.mp3",
                "load divided img\\char_dot\\amethyst.bmp 4", "load divided img\\char_dot\\amethyst_tail.bmp 12",
                "load divided img\\amethyst_spicon.bmp 5", "load image img\\stage\\sptec_amethyst.png"}},
        {3, 8, {"load divided img\\char_dot\\hikari.bmp 28", "load divided img\\stage\\stat_hika.png 4",
                "load divided img\\shell\\hika_nor20.bmp 1", "load divided img\\shell\\hika_bom.png 3",
                "load image img\\char_2d\\hika_cut.bmp", "load divided img\\char_dot\\larimae.bmp 4",
                "load divided img\\char_dot\\larimae_tail.bmp 12", "load divided img\\larimae_spicon.bmp 5",
                "load image img\\stage\\sptec_larimae.png"}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE("heroine " + std::to_string(c.heroine));
        HeroineId = c.heroine;
        FairyId = c.fairy;
        ClearHeadlessLog();
        SetUpHeroine();
        std::vector<std::string> expected = c.files;
        // The fairy's own skill loader may load more between hers and the items.
        std::vector<std::string> loaded = LoadedFiles();
        // Asserted rather than expected, so the two slices below cannot run past the end of a
        // short list.
        ASSERT_GE(loaded.size(), expected.size() + items.size());
        EXPECT_EQ(std::vector<std::string>(loaded.begin(), loaded.begin() + static_cast<long>(expected.size())),
                  expected);
        EXPECT_EQ(std::vector<std::string>(loaded.end() - static_cast<long>(items.size()), loaded.end()), items);
    }
    // Peridot too, and the silent bombs hold no sound.
    HeroineId = 1;
    FairyId = 7;
    ClearHeadlessLog();
    SetUpHeroine();
    // Mikoto loads five files of her own with no bomb sound, so index 5 is the fairy's first file.
    EXPECT_EQ(LoadedFiles()[5], "load divided img\\char_dot\\peridot.bmp 4");
    // The bomb sound handle stays 0 for a heroine whose list has no sound.
    EXPECT_EQ(BombSound, 0);
    EXPECT_EQ(AnimationSlots.slotSequence[20], 3);
    EXPECT_EQ(AnimationSlots.slotSequence[0], 1);
}

// w and h start at 0, so the result is 0 if the query does not write them.
int Width(int picture) {
    int w = 0, h = 0;
    QueryImageSize(picture, &w, &h);
    return w;
}
int Height(int picture) {
    int w = 0, h = 0;
    QueryImageSize(picture, &w, &h);
    return h;
}

// Sheets written at exactly pieces x size: a wrong layout leaves pieces without a picture.
TEST_F(HeroineSetUp, SheetsAreCutInTheirLayouts) {
    // A sprite sheet is across × down pieces of 60 × 60; shot and bomb sheets are count pieces of
    // the given size placed side by side.
    struct SheetCase {
        int heroine;
        const char* sprites;
        int spriteCount, across, down;
        const char* portraits;
        const char* shot;
        int shotCount, shotW, shotH;
        const char* bomb;
        int bombCount, bombW, bombH;
        const char* cutIn;
    };
    // The directories are relative to the working directory, where the set-up looks for the img
    // paths.
    std::filesystem::create_directories("img/char_dot");
    std::filesystem::create_directories("img/stage");
    std::filesystem::create_directories("img/shell");
    std::filesystem::create_directories("img/char_2d");
    const SheetCase cases[] = {
        {0, "tukino", 20, 10, 2, "stat_tuki", "tuki_nor20.bmp", 1, 20, 20, "tuki_bom.png", 1, 480, 640, "tuki_cut"},
        {1, "mikoto", 28, 14, 2, "stat_miko", "miko_nor20.bmp", 4, 20, 20, "miko_bom.bmp", 1, 50, 40, "miko_cut"},
        {2, "sayo", 22, 11, 2, "stat_sayo", "sayo_nor20.bmp", 2, 20, 20, "sayo_bom.png", 1, 590, 590, "sayo_cut"},
        {3, "hikari", 28, 14, 2, "stat_hika", "hika_nor20.bmp", 1, 20, 14, "hika_bom.png", 3, 390, 360, "hika_cut"},
    };
    const char* fairies[] = {"citrine", "ruby", "amethyst", "peridot", "larimae"};
    for (const SheetCase& c : cases) {
        // For example tukino's sheet is 600 × 120, so a 10 × 2 cut gives twenty 60 × 60 frames.
        WriteSolid(std::string("img/char_dot/") + c.sprites + ".bmp", 60 * c.across, 60 * c.down, 0x3366cc);
        WriteSolid(std::string("img/stage/") + c.portraits + ".png", 256, 64, 0x3366cc);
        WriteSolid(std::string("img/shell/") + c.shot, c.shotW * c.shotCount, c.shotH, 0x3366cc);
        WriteSolid(std::string("img/shell/") + c.bomb, c.bombW * c.bombCount, c.bombH, 0x3366cc);
        WriteSolid(std::string("img/char_2d/") + c.cutIn + ".bmp", 30, 20, 0x3366cc);
    }
    for (const char* f : fairies) {
        // The fairy sizes divide evenly by the expected cuts: 64 / 4 = 16 wide, 145 / 5 = 29 wide,
        // and a tail sheet cut into three rows gives pieces 10 high.
        WriteSolid(std::string("img/char_dot/") + f + ".bmp", 64, 16, 0x3366cc);
        WriteSolid(std::string("img/char_dot/") + f + "_tail.bmp", 40, 30, 0x3366cc);
        WriteSolid(std::string("img/") + f + "_spicon.bmp", 145, 29, 0x3366cc);
        WriteSolid(std::string("img/stage/sptec_") + f + ".png", 30, 20, 0x3366cc);
    }
    // Fairy ids 4 to 8 map to heroines 0, 1, 2, 3, 0, so every fairy is tried once and tukino
    // twice.
    for (int fairy = 4; fairy <= 8; ++fairy) {
        const SheetCase& c = cases[(fairy - 4) % 4];
        SCOPED_TRACE(std::string(c.sprites) + " with " + fairies[fairy - 4]);
        SetUpAs(c.heroine, fairy);
        for (int i = 0; i < c.spriteCount; ++i) {
            EXPECT_EQ(Width(Heroine.spriteFrames[i]), 60) << i;
            EXPECT_EQ(Height(Heroine.spriteFrames[i]), 60) << i;
        }
        // The 256-wide portrait sheet cut into four pieces gives 64 each.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Width(StatusPortraits[i]), 64) << i;
        for (int i = 0; i < c.shotCount; ++i) {
            EXPECT_EQ(Width(ShotPictures[i]), c.shotW) << i;
            EXPECT_EQ(Height(ShotPictures[i]), c.shotH) << i;
        }
        for (int i = 0; i < c.bombCount; ++i) {
            EXPECT_EQ(Width(Heroine.bombPictures[i]), c.bombW) << i;
            EXPECT_EQ(Height(Heroine.bombPictures[i]), c.bombH) << i;
        }
        EXPECT_EQ(Width(Heroine.cutInPicture), 30);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Width(FairySprites[i]), 16) << i;
        for (int i = 0; i < 12; ++i) EXPECT_EQ(Height(SparklePictures[i]), 10) << i;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Width(SkillIcons[i]), 29) << i;
        EXPECT_EQ(Width(CastPicture), 30);
    }
}

using HeroineUpdate = HeroineKit;

// At speed 6, three frames move her from (40, 150) to (58, 168), and the hit box follows at +10,
// +15. A hundred frames hit the limits 580 and 420, and a hundred frames back stop at 0.
TEST_F(HeroineUpdate, MovesLeftRightDownUpWithinTheScreen) {
    SetUpAs(0);   // speed 6
    Frames(3, PadRight | PadDown);
    EXPECT_EQ(Heroine.x, 58);
    EXPECT_EQ(Heroine.y, 168);
    EXPECT_EQ(Heroine.hitX, 68);
    EXPECT_EQ(Heroine.hitY, 183);
    Frame(PadLeft | PadRight | PadUp | PadDown);   // opposite directions cancel
    EXPECT_EQ(Heroine.x, 58);
    EXPECT_EQ(Heroine.y, 168);
    Frames(100, PadRight | PadDown);
    EXPECT_EQ(Heroine.x, 580);
    EXPECT_EQ(Heroine.y, 420);
    Frames(100, PadLeft | PadUp);
    EXPECT_EQ(Heroine.x, 0);
    EXPECT_EQ(Heroine.y, 0);
    EXPECT_EQ(Heroine.hitX, 10);
    EXPECT_EQ(Heroine.hitY, 15);
    // At an edge the clamp comes between the two: left to 0, then right by 6.
    Frame(PadLeft | PadRight | PadUp | PadDown);
    EXPECT_EQ(Heroine.x, 6);
    EXPECT_EQ(Heroine.y, 0);
}

// Each freeze is held for two frames with Right pressed; the single free frame afterwards proves
// that input still works, moving her by her speed of 6.
TEST_F(HeroineUpdate, StandsStillWhenLockedPausedOrDead) {
    SetUpAs(0);
    Heroine.stats.moveLocked = 1;
    Frames(2, PadRight);
    EXPECT_EQ(Heroine.x, 40);
    Heroine.stats.moveLocked = 0;
    Paused = 1;
    Frames(2, PadRight);
    EXPECT_EQ(Heroine.x, 40);
    Paused = 0;
    Frame(PadRight);
    EXPECT_EQ(Heroine.x, 46);
}

// One hit: 60 frames of invincibility from her update's point of view.
TEST_F(HeroineUpdate, HitSoundsPlayOncePerInvincibilityPeriod) {
    SetUpAs(0);
    HitSounds[0] = LoadTone();   // as the battle set-up loads them
    HitSounds[1] = LoadTone();
    // These are the log lines that playing each tone is expected to write, in order.
    const std::vector<std::string> hitSounds = {Played(HitSounds[0]), Played(HitSounds[1])};
    Heroine.stats.hitPoints = 100;
    Heroine.stats.invincibleFrames = 60;
    // The first frame that sees 60 invincible frames while the sound is armed plays both hit
    // sounds and disarms it.
    Frame();
    EXPECT_EQ(Lines("play sound"), hitSounds);
    EXPECT_EQ(HitSoundArmed, 0);
    ClearHeadlessLog();
    // The first frame already took the count from 60 to 59, so 58 more leave 1.
    Frames(58);
    EXPECT_EQ(Heroine.stats.invincibleFrames, 1);
    EXPECT_EQ(HitSoundArmed, 0);
    Frame();   // the last frame re-arms
    EXPECT_EQ(Heroine.stats.invincibleFrames, 0);
    EXPECT_EQ(HitSoundArmed, 1);
    EXPECT_TRUE(Lines("play sound").empty());
    Heroine.stats.invincibleFrames = 60;   // the next hit
    Frame();
    // Re-arming is what lets the second hit play both sounds again.
    EXPECT_EQ(Lines("play sound"), hitSounds);
}

// With the counter and the state at 0, the first switch lands on the seventh frame and each later
// state lasts seven frames: 6 opaque, 7 translucent, 7 opaque, 7 translucent, then opaque again.
TEST_F(HeroineUpdate, BlinksEverySevenFramesUnderBlend140AndRunsOnWhilePaused) {
    SetUpAs(0);
    Heroine.stats.invincibleFrames = 60;
    BlinkCounter = 0;
    BlinkOn = 0;
    std::string shown;
    for (int i = 0; i < 30; ++i) {
        if (i == 10) Paused = 1;   // the blink and the countdown do not stop
        ClearHeadlessLog();
        Frame();
        shown += Logged("blend 1 140") ? 'T' : 'o';
    }
    EXPECT_EQ(shown, "ooooooTTTTTTTooooooo" "TTTTTTTooo");
    // 30 frames took 30 off the 60, including the 20 paused ones.
    EXPECT_EQ(Heroine.stats.invincibleFrames, 30);
    // Translucent draws are bracketed and end opaque.
    Paused = 0;
    BlinkCounter = 0;
    BlinkOn = 1;
    ClearHeadlessLog();
    Frame();
    const int translucent = IndexOf("blend 1 140");
    ASSERT_GE(translucent, 0);
    // The opaque reset must be found at or after the translucent line, so later draws are not left
    // translucent.
    EXPECT_GE(IndexOf("blend 0 255", translucent), translucent);
}

// Full case: 175 + 20 = 195 is capped at 190, and the lost points, the lost pixels and the trail
// all return to a full bar.
TEST_F(HeroineUpdate, HealsWithCapsAndBarUpdates) {
    SetUpAs(0, 4, 0);   // 190 hit points
    Heroine.stats.hitPoints = 175;
    HpLost = 15;
    // The lost pixels are set to match the lost points, as the bar would hold them.
    HpBarLost = HpLost / HpBarScale;
    HpBarTrail = 140;
    HealHeroine(20);
    EXPECT_EQ(Heroine.stats.hitPoints, 190);
    EXPECT_EQ(HpLost, 0);
    EXPECT_EQ(HpBarLost, 0.0);
    EXPECT_EQ(HpBarTrail, 148);

    SetUpAs(0);   // 180 hit points, 180 / 148 per pixel
    Heroine.stats.hitPoints = 100;
    HpLost = 80;
    HealHeroine(20);
    EXPECT_EQ(Heroine.stats.hitPoints, 120);
    // 80 lost minus 20 healed leaves 60 lost, or 60 / (180 / 148) ≈ 49.33 pixels.
    EXPECT_EQ(HpLost, 60);
    EXPECT_DOUBLE_EQ(HpBarLost, 60 / (180 / 148.0));
    EXPECT_EQ(HpBarTrail, 98);   // 148 - 49.33, truncated: the damage trail is gone
    HealHeroine(60);
    EXPECT_EQ(Heroine.stats.hitPoints, 180);
    EXPECT_EQ(HpBarTrail, 148);
}

// The gauge is capped at 148 (140 + 18 gives 148), a negative value is simply added to (-1 + 1 =
// 0), and SpUnits stays at 3, so it is not recomputed from the gauge.
TEST(HeroineGauge, AddsUpToTheCapWithoutRecountingUnits) {
    struct GaugeCase {
        int before, added, after;
    };
    const GaugeCase cases[] = {{0, 1, 1}, {100, 18, 118}, {140, 18, 148}, {148, 1, 148}, {-1, 1, 0}, {147, 1, 148}};
    for (const GaugeCase& c : cases) {
        SpGauge = c.before;
        SpUnits = 3;
        AddSpGauge(c.added);
        EXPECT_EQ(SpGauge, c.after) << c.before << " + " << c.added;
        EXPECT_EQ(SpUnits, 3);
    }
}

// A special costs 18 gauge (147 → 129, 18 → 0). A full gauge of 148 starts a metamorphosis instead
// and keeps the gauge. With 17 and no units nothing happens and no sound plays.
TEST_F(HeroineUpdate, SpecialButtonSpendsAUnitOrStartsAMetamorphosisAtAFullGauge) {
    struct SpecialCase {
        int gauge, units;
        bool special, metamorphosis;
        int gaugeAfter;
        int sound;   // 0: none
    };
    const int special = LoadTone();
    const int metamorphosis = LoadTone();
    const SpecialCase cases[] = {
        {147, 8, true, false, 129, special},
        {148, 8, false, true, 148, metamorphosis},
        {17, 0, false, false, 17, 0},
        {18, 1, true, false, 0, special},
    };
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(c.gauge);
        SetUpAs(0);
        SpecialSound = special;
        MetamorphosisSound = metamorphosis;
        Frame();   // seen up once: the next press is an edge
        SpGauge = c.gauge;
        SpUnits = c.units;
        ClearHeadlessLog();
        Frame(kSpecialKey);
        EXPECT_EQ(Heroine.stats.specialActive, c.special ? 1 : 0);
        EXPECT_EQ(Heroine.stats.metamorphosisActive, c.metamorphosis ? 1 : 0);
        EXPECT_EQ(SpGauge, c.gaugeAfter);
        EXPECT_EQ(Lines("play sound"), c.sound ? std::vector<std::string>{Played(c.sound)} : std::vector<std::string>{});
        Frame(kSpecialKey);   // held: no second press
        EXPECT_EQ(SpGauge, c.gaugeAfter);
    }
    // No special while one runs or during a metamorphosis.
    for (int busy = 0; busy < 2; ++busy) {
        SetUpAs(0);
        Frame();
        SpGauge = 100;
        SpUnits = 5;
        if (busy == 0) Heroine.stats.specialActive = 1;
        if (busy == 1) Heroine.stats.metamorphosisActive = 1;
        Frame(kSpecialKey);
        EXPECT_EQ(SpGauge, 100);
    }
}

// Each empty Frame() between presses releases the key, so the next press counts as new; the stock
// goes from 2 to 1.
TEST_F(HeroineUpdate, BombButtonNeedsABombAndNoneRunning) {
    SetUpAs(0);
    BombSound = LoadTone();
    Frame();
    ClearHeadlessLog();
    Frame(kBombKey);
    EXPECT_EQ(Heroine.stats.bombs, 1);
    EXPECT_EQ(Lines("play sound"), std::vector<std::string>{Played(BombSound)});

    Frame();
    Heroine.stats.bombActive = 1;   // one still runs
    Frame(kBombKey);
    EXPECT_EQ(Heroine.stats.bombs, 1);

    Frame();
    Heroine.stats.bombs = 0;
    ClearHeadlessLog();
    Frame(kBombKey);
    EXPECT_EQ(Heroine.stats.bombs, 0);
    EXPECT_TRUE(Lines("play sound").empty());
}

// Where one death should lead: the continue screen, or a scene change to a new run.
struct DeathCase {
    const char* name;
    int stage;
    bool demo, tutorial, freeMode;
    bool continueScreen;
};

// The slide from (40, 150): the frame whose check sees y 492 (the 172nd) sets
// BattleLeft; the countdown runs from the next frame and acts on its 182nd.
constexpr int kSlideFrames = 172;
// 172 + 182 = 354, the frame on which the countdown acts.
constexpr int kEndFrame = kSlideFrames + 182;

// The first frame at 0 hit points marks her dead, sets her hit points to 1 and her invincibility
// to 9999, picks pose set 3, draws the end picture and moves her by (1, 2). Only stage index 2 and
// the free-mode stage index 4 lead to the continue screen.
TEST_F(HeroineUpdate, DeathSlidesOutThenLeadsToTheContinueScreenOrTheTitle) {
    const DeathCase cases[] = {
        {"stage 1", 0, false, false, false, false},
        {"stage 3", 2, false, false, false, true},
        {"stage 5 free mode", 4, false, false, true, true},
        {"demo in stage 2", 1, true, false, false, false},
        {"tutorial", 1, false, true, false, false},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpAs(0);
        // A recognisable handle, so the end picture's draw can be found in the log.
        EndPictures[1] = 555;
        StageIndex = c.stage;
        DemoActive = c.demo ? 1 : 0;
        DemoMode = 1;
        TutorialPending = c.tutorial ? 1 : 0;
        FreeMode = c.freeMode ? 1 : 0;
        TopScene = SceneBattle;
        BattleState = BattlePlay;
        Heroine.stats.score = 4321;
        // Both score tables are zeroed so that an entry of 4321 stands out.
        for (auto& row : StoryScores)
            for (int& v : row) v = 0;
        for (auto& row : FreeScores)
            for (int& v : row) v = 0;
        Heroine.stats.hitPoints = 0;

        Frame();
        EXPECT_EQ(Heroine.stats.dead, 1);
        EXPECT_EQ(Heroine.stats.hitPoints, 1);
        EXPECT_EQ(Heroine.stats.invincibleFrames, 10000 - 1);
        EXPECT_EQ(AnimationSlots.slotSet[0], 3);
        EXPECT_TRUE(Logged(DrawAt(555, 198, 200)));
        EXPECT_EQ(Heroine.x, 41);
        EXPECT_EQ(Heroine.y, 152);
        // The score is entered unless in a demo, into the free-mode table in free mode.
        EXPECT_EQ(StoryScores[0][0], (c.demo || c.freeMode) ? 0 : 4321);
        EXPECT_EQ(FreeScores[c.stage][0], (!c.demo && c.freeMode) ? 4321 : 0);

        // 170 more frames with Right held; the position still follows the slide alone.
        Frames(kSlideFrames - 2, PadRight);   // dead: no input moves her
        EXPECT_EQ(BattleLeft, 0);
        Frame();
        EXPECT_EQ(BattleLeft, 1);
        // After 172 frames of (1, 2): 40 + 172 = 212 and 150 + 344 = 494.
        EXPECT_EQ(Heroine.x, 40 + kSlideFrames);
        EXPECT_EQ(Heroine.y, 150 + 2 * kSlideFrames);
        EXPECT_EQ(Heroine.hitY, Heroine.y + 15);
        // 354 − 172 − 1 = 181 frames, leaving the countdown one short of acting.
        Frames(kEndFrame - kSlideFrames - 1);
        EXPECT_EQ(BattleState, BattlePlay);
        EXPECT_EQ(TopScene, SceneBattle);
        EXPECT_EQ(Heroine.y, 150 + 2 * kSlideFrames);   // no more sliding
        Frame();
        EXPECT_EQ(BattleState, c.continueScreen ? BattleContinue : BattlePlay);
        EXPECT_EQ(TopScene, c.continueScreen ? SceneBattle : SceneNewRun);
        EXPECT_EQ(BattleLeft, 1);
        // Cleared so that a demo case does not leave the next case in a demo.
        DemoActive = 0;
    }
}

// Paused and in the metamorphosis, death still starts: the pose switches to set 12 and the
// countdown starts at 180.
TEST_F(HeroineUpdate, DeathStartsOnceAndRunsWhilePausedWithTheMetamorphosisPose) {
    SetUpAs(1);
    Heroine.stats.metamorphosisActive = 1;
    Heroine.stats.hitPoints = -20;
    Paused = 1;
    Frame();
    EXPECT_EQ(Heroine.stats.dead, 1);
    EXPECT_EQ(AnimationSlots.slotSet[0], 12);
    EXPECT_EQ(AnimationSlots.slotSequence[0], 1);
    EXPECT_EQ(DeathCountdown, 180);
    Frame();
    EXPECT_EQ(Heroine.stats.invincibleFrames, 10000 - 2);   // not restarted
    // Two sliding frames even while paused: 150 + 2 + 2 = 154.
    EXPECT_EQ(Heroine.y, 154);
    EXPECT_EQ(AnimationSlots.slotFrame[0], 0);   // the animation stands still while paused
}

// Set-up does not clear the bomb flag either, matching the reset test above.
TEST_F(HeroineUpdate, ABombRunsOnlyWhileSheLives) {
    SetUpAs(0);
    Heroine.stats.hitPoints = 0;
    Frame();
    Heroine.stats.bombActive = 1;
    Frame();
    EXPECT_EQ(Heroine.stats.bombActive, 1);   // the bomb update did not run
    SetUpHeroine();
    EXPECT_EQ(Heroine.stats.bombActive, 1);
}

}  // namespace
