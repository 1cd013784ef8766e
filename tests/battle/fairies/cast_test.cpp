// Casting a fairy skill: the slot choice, the wait, the flash per cost unit,
// the start and its order, and the cancels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/fairies/cast_kit.h"
#include "battle/fairies/support_skills.h"

namespace {

using Casting = CastKit;

TEST_F(Casting, PressesChooseSlotsOneToThreeAndEachRestartsTheWait) {
    struct Case {
        std::vector<int> presses;   // frames, the first press at frame 0
        int slot;                   // slot chosen in the end
        int accepted;               // select sounds
        int driverFrame;            // first flash after the last accepted press
    };
    // Each row's first flash comes 30 frames after its last accepted press: 0 gives 30, 10 gives
    // 40, 30 gives 60, 35 gives 65. The row with four presses plays three sounds and keeps 50,
    // because its press at 25 is not accepted.
    const Case cases[] = {
        {{0}, 1, 1, 30},
        {{0, 10}, 2, 2, 40},
        {{0, 10, 20}, 3, 3, 50},
        {{0, 10, 20, 25}, 3, 3, 50},   // a fourth press is ignored
        {{0, 30}, 2, 2, 60},           // the press is read before the wait ends
        {{0, 35}, 2, 2, 65},           // a press during the flashing
    };
    // SetUpFairy restores the full gauge and the known handles for every row, so a row's frames,
    // sounds and flashes do not carry into the next row.
    for (const Case& c : cases) {
        SCOPED_TRACE("presses ending at frame " + std::to_string(c.presses.back()));
        SetUpFairy(FairyLarimae, {4, 4, 4});
        int sounds = 0;
        std::vector<int> flashFrames;
        for (int frame = 0; frame <= 80; ++frame) {
            // The log is cleared each frame, so FlashDrawn and the select-sound count see only
            // what this frame logged.
            ClearHeadlessLog();
            const bool press = std::find(c.presses.begin(), c.presses.end(), frame) != c.presses.end();
            // Each press frame is followed by frames with the pad at 0, so every listed press is a
            // fresh press edge.
            FairyFrame(press ? kSkillKey : 0);
            sounds += Count(Played(SkillSelectSound));
            if (FlashDrawn()) flashFrames.push_back(frame);
            // The press frame itself sets casting and opens a window of 29, and the first flash
            // comes 30 frames later.
            if (press && frame == 0) {
                EXPECT_EQ(Heroine.casting, 1);
                EXPECT_EQ(CastWindow, 29);
            }
        }
        EXPECT_EQ(SelectedSkillSlot, c.slot);
        EXPECT_EQ(sounds, c.accepted);
        // Only accepted presses count here, so for four presses this reads the press at 20, not
        // the ignored one at 25.
        const int lastAccepted = c.presses[c.accepted - 1];
        const auto after = std::find_if(flashFrames.begin(), flashFrames.end(),
                                        [&](int f) { return f > lastAccepted; });
        ASSERT_NE(after, flashFrames.end());
        EXPECT_EQ(*after, c.driverFrame);
        // Slot 3 holds Larimae's skill 4 of cost 6, which is 72 frames of flashing, so from frame
        // 50 the flashing outlasts frame 80.
        EXPECT_EQ(flashFrames.back(), 80);   // flashing every frame since
    }
}

TEST_F(Casting, APressWhileASkillRunsIsLostEvenWhenHeldPastItsEnd) {
    SetUpFairy(FairyPeridot, {0, 0, 0});
    PressSkill();
    // This is 30 + 12 * 1 - 1 for Peridot's cost-1 skill.
    ASSERT_EQ(FramesUntilRunning(), 41);
    ClearHeadlessLog();
    int frames = 0;
    // The button is held for the whole run, so no release is seen. The 2000 bound stops the loop
    // if the skill never ends.
    while (SkillActive && frames < 2000) {
        FairyFrame(kSkillKey);
        ++frames;
    }
    ASSERT_EQ(SkillActive, 0);
    // Three more held frames give no press edge, so no slot, sound or casting follows.
    FairyFrames(3, kSkillKey);
    EXPECT_FALSE(Logged(Played(SkillSelectSound)));
    EXPECT_EQ(SelectedSkillSlot, 0);
    EXPECT_EQ(Heroine.casting, 0);
    // Released and pressed again: taken.
    FairyFrame();
    PressSkill();
    EXPECT_EQ(SelectedSkillSlot, 1);
    EXPECT_TRUE(Logged(Played(SkillSelectSound)));
}

TEST_F(Casting, OneFlashOfTwelveFramesPerUnitWithItsRectangleAndAlpha) {
    SetUpFairy(FairyCitrine, {3, 3, 3});   // the heal, cost 3
    QuietFairy();
    PressSkill();
    // The press frame plus 29 frames fill the window, so nothing is flashed yet.
    FairyFrames(29);
    EXPECT_FALSE(FlashDrawn());
    for (int unit = 1; unit <= 3; ++unit) {
        for (int k = 1; k <= 12; ++k) {
            SCOPED_TRACE("unit " + std::to_string(unit) + " frame " + std::to_string(k));
            ClearHeadlessLog();
            FairyFrame();
            // The radius grows by 24 a frame, and the alpha falls by 22 a frame. At k = 5 the
            // radius is 120 and the alpha 145. The twelfth frame resets both to 0 and 255.
            const int r = k < 12 ? 24 * k : 0;
            const int alpha = k < 12 ? 255 - 22 * k : 255;
            // The rectangle stands r out from the fairy on each side, plus 16 on the right and
            // bottom.
            const int at = IndexOf(Stretch(kCastPicture, FairyX - r, FairyY - r, FairyX + r + 16, FairyY + r + 16));
            // Greater than 0, not only found, so the line before it, its blend, can be read.
            ASSERT_GT(at, 0);
            EXPECT_EQ(HeadlessLog()[at - 1], "blend 1 " + std::to_string(alpha));
            ASSERT_LT(at + 1, static_cast<int>(HeadlessLog().size()));
            EXPECT_EQ(HeadlessLog()[at + 1], "blend 0 255");
            const CastFlashState& f = CastFlash[0];
            EXPECT_EQ(f.radius, r);
            EXPECT_EQ(f.alpha, alpha);
            // The count rises at each unit's twelfth frame and wraps to 0 after the third unit.
            // That same frame starts the skill.
            EXPECT_EQ(f.count, k < 12 ? unit - 1 : unit % 3);
            EXPECT_EQ(SkillActive, unit == 3 && k == 12 ? 1 : 0);
        }
    }
}

TEST_F(Casting, ASkillStartsThirtyPlusTwelveTimesItsCostMinusOneFramesAfterThePress) {
    struct Case {
        int fairy, skill, cost;
    };
    const Case cases[] = {{FairyPeridot, 0, 1}, {FairyCitrine, 3, 3}, {FairyLarimae, 4, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE("fairy " + std::to_string(c.fairy) + " skill " + std::to_string(c.skill));
        SetUpFairy(c.fairy, {c.skill, c.skill, c.skill});
        PressSkill();
        // Cost 1 gives 41, cost 3 gives 65 and cost 6 gives 101. The gauge drops 18 per unit of
        // cost.
        EXPECT_EQ(FramesUntilRunning(), 30 + 12 * c.cost - 1);
        EXPECT_EQ(SpGauge, SpGaugeMax - 18 * c.cost);
        // CastFlash is indexed by the fairy counted from Citrine, and its count is back at 0 once
        // the skill runs.
        EXPECT_EQ(CastFlash[c.fairy - FairyCitrine].count, 0);
    }
}

TEST_F(Casting, TooFewUnitsWhenTheCastIsDueCancelsItSilently) {
    SetUpFairy(FairyLarimae, {4, 4, 4});   // cost 6
    QuietFairy();
    SpUnits = 5;
    PressSkill();
    // The 29 frames end the wait, and the next frame is the one where the cast is due.
    FairyFrames(29);
    ClearHeadlessLog();
    DrawRecorder draws;
    FairyFrame();
    EXPECT_EQ(Heroine.casting, 0);
    EXPECT_EQ(SelectedSkillSlot, 0);
    EXPECT_FALSE(FlashDrawn());
    EXPECT_EQ(Lines("play sound").size(), 0u);
    // Only the flight's two draws are made. QuietFairy holds off the trail and the idle roll, and
    // the cancel draws nothing.
    EXPECT_EQ(draws.bounds(), (std::vector<int>{30, 30}));
    EXPECT_EQ(SpGauge, SpGaugeMax);
}

TEST_F(Casting, UnitsLostDuringTheFlashCancelInThatFrameAndForgetTheFlash) {
    SetUpFairy(FairyLarimae, {4, 4, 4});
    PressSkill();
    // After the 29 waiting frames, 19 flash frames are 12 for the first unit and 7 into the
    // second, so the radius is 24 * 7 = 168.
    FairyFrames(29 + 19);   // 19 driver frames: one flash made, the second at 7
    const CastFlashState& f = CastFlash[FairyLarimae - FairyCitrine];
    ASSERT_EQ(f.count, 1);
    ASSERT_EQ(f.radius, 24 * 7);
    // Five units are below the cost of 6.
    SpUnits = 5;
    ClearHeadlessLog();
    FairyFrame();
    EXPECT_FALSE(FlashDrawn());
    EXPECT_EQ(Heroine.casting, 0);
    EXPECT_EQ(SelectedSkillSlot, 0);
    EXPECT_EQ(f.count, 0);
    EXPECT_EQ(f.radius, 0);
    EXPECT_EQ(f.alpha, 255);
    // The next cast flashes its whole cost again: six flashes, not five.
    SpUnits = 8;
    PressSkill();
    // A full cost-6 cast again: 30 + 12 * 6 - 1 = 101 frames.
    EXPECT_EQ(FramesUntilRunning(), 101);
}

TEST_F(Casting, APressDuringTheFlashingStartsTheNewSkillsFlashFromTheBeginning) {
    // Two flashes of a cost-3 skill made, then slot 2 holds a cost-1 skill:
    // with the count kept it would never equal 1 and the cast would flash on.
    SetUpFairy(FairyPeridot, {3, 0, 0});
    PressSkill();
    // After the 29 waiting frames, 24 frames finish two flashes and 5 more go into the third.
    FairyFrames(29 + 24 + 5);
    ASSERT_EQ(CastFlash[FairyPeridot - FairyCitrine].count, 2);
    PressSkill();
    EXPECT_EQ(SelectedSkillSlot, 2);
    // The new press restarts both the wait and the flash count, so the cost-1 skill starts after
    // 41 frames and takes one unit (18).
    EXPECT_EQ(FramesUntilRunning(), 41);
    EXPECT_EQ(SpGauge, SpGaugeMax - 18);
}

TEST_F(Casting, CitrineSpeaksBeforeHerSkillsFirstStepTheOthersAfter) {
    struct Case {
        int fairy, skill;
        std::vector<int> draws;   // the start frame's, after the fairy's flight
    };
    // Two sparkles, each in kind 3's draw order.
    const std::vector<int> sparkles = {50, 20, 1, 3, 50, 20, 1, 3};
    std::vector<int> citrine = {30, 30, 2};
    citrine.insert(citrine.end(), sparkles.begin(), sparkles.end());
    std::vector<int> larimae = {30, 30, 10};
    larimae.insert(larimae.end(), sparkles.begin(), sparkles.end());
    larimae.push_back(1);
    const Case cases[] = {{FairyCitrine, 3, citrine}, {FairyLarimae, 2, larimae}};
    for (const Case& c : cases) {
        SCOPED_TRACE("fairy " + std::to_string(c.fairy));
        SetUpFairy(c.fairy, {c.skill, c.skill, c.skill});
        QuietFairy();
        PressSkill();
        const int cost = FairySkillTable[c.fairy - FairyCitrine].costs[c.skill];
        // One frame short of the start, which comes 30 + 12 * cost - 1 frames after the press.
        FairyFrames(30 + 12 * cost - 2);
        HealSparkleCountdown = -1;
        ASSERT_EQ(SkillActive, 0);
        DrawRecorder draws;
        // This is the frame where the skill starts. The recorder holds every draw bound from the
        // flight onward.
        FairyFrame();
        ASSERT_EQ(SkillActive, 1);
        EXPECT_EQ(draws.bounds(), c.draws);
    }
}

TEST_F(Casting, AnUnknownFairyOrSkillFliesButCancelsTheDueCastDrawingNothing) {
    struct Case {
        int fairy;
        int skill;
        int units;
    };
    // A skill number the table does not hold costs nothing in the cost lookups:
    // with no units at all it must still not flash.
    const Case cases[] = {{0, 0, 8}, {3, 0, 8}, {9, 4, 8}, {FairyCitrine, 7, 0}, {FairyRuby, -1, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE("fairy " + std::to_string(c.fairy) + " skill " + std::to_string(c.skill));
        SetUpFairy(c.fairy, {c.skill, c.skill, c.skill});
        QuietFairy();
        SpUnits = c.units;
        const int x = FairyX, y = FairyY;
        PressSkill();
        // The press is still taken and chooses slot 1.
        EXPECT_EQ(SelectedSkillSlot, 1);
        FairyFrames(29);
        // Flight goes on during the window for any fairy number.
        EXPECT_TRUE(FairyX != x || FairyY != y);
        ClearHeadlessLog();
        DrawRecorder draws;
        FairyFrame();
        EXPECT_EQ(Heroine.casting, 0);
        EXPECT_EQ(SelectedSkillSlot, 0);
        EXPECT_EQ(SkillActive, 0);
        EXPECT_FALSE(FlashDrawn());
        EXPECT_EQ(Lines("play sound").size(), 0u);
        // The due frame makes only the two flight draws, with no flash, no sound and no gauge
        // spent.
        EXPECT_EQ(draws.bounds(), (std::vector<int>{30, 30}));
        EXPECT_EQ(SpGauge, SpGaugeMax);
    }
}

}  // namespace
