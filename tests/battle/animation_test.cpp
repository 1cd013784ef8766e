/*
 * Checks the battle animation tables and the per-slot player that runs them. FindAnimationSequence
 * looks a sequence up by set and index, and each sequence is a list of frames with a picture
 * index, a duration in game frames and an offset. StartAnimation copies a sequence's set, index,
 * frame count and first duration into the global AnimationSlots arrays. StepAnimation counts the
 * current frame down and moves to the next one, and DrawAnimation maps the current picture through
 * a caller's array and draws it, which the headless log records. The slot counters hand out slot
 * numbers that cycle within fixed ranges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/animation.h"
#include "platform/headless.h"

namespace {

// One row of the table test: a set number, an index within that set, and the frames' picture
// indices and durations in the order they play.
struct Expected {
    int set;
    int sequence;
    std::vector<int> pictures;
    std::vector<int> durations;
};

// Gathers the frames into one vector so a whole sequence is compared at once, and a mismatch
// prints every frame.
std::vector<int> Pictures(const AnimationSequence* s) {
    std::vector<int> out;
    for (int i = 0; i < s->frameCount; ++i) out.push_back(s->frames[i].picture);
    return out;
}

std::vector<int> Durations(const AnimationSequence* s) {
    std::vector<int> out;
    for (int i = 0; i < s->frameCount; ++i) out.push_back(s->frames[i].duration);
    return out;
}

// Builds count copies of value, so Repeat(14, 4) is {14, 14, 14, 14}, the usual four-frame idle
// timing.
std::vector<int> Repeat(int value, int count) { return std::vector<int>(count, value); }

// Steps the slot once per game frame and records the picture shown before each step.
std::vector<int> PicturesShown(int slot, int frames) {
    std::vector<int> shown;
    for (int i = 0; i < frames; ++i) {
        const AnimationSequence* s = GetAnimationSequence(slot);
        // Reads the frame index StepAnimation stored in the slot, not a local count, and fetches
        // the sequence again on each pass through GetAnimationSequence.
        shown.push_back(s->frames[AnimationSlots.slotFrame[slot]].picture);
        StepAnimation(slot);
    }
    return shown;
}

}  // namespace

TEST(AnimationTable, SequencesReadBackAsWritten) {
    // Every sequence of every set; shared lists are read through each set number.
    const std::vector<int> idle = {0, 1, 2, 1};
    const std::vector<int> pair = {0, 1};
    const std::vector<int> four = {0, 1, 2, 3};
    // In the small-enemy rows the sequence is set - 360 (set 373 plays sequence 13), except that
    // sets 366 and 367 both play sequence 7. Set 70's second sequence ends on a frame with
    // duration 0.
    const Expected cases[] = {
        // heroine
        {0, 0, idle, Repeat(14, 4)},
        {0, 1, idle, Repeat(14, 4)},
        {0, 2, idle, Repeat(14, 4)},
        {0, 3, idle, Repeat(14, 4)},
        {2, 0, {4, 5, 6, 5}, Repeat(14, 4)},
        {2, 1, {4, 5, 6, 5}, Repeat(14, 4)},
        {2, 2, {5, 6, 7, 6}, Repeat(14, 4)},
        {2, 3, {4, 5, 6, 5}, Repeat(14, 4)},
        {3, 0, {7, 8, 9, 8}, Repeat(14, 4)},
        {3, 1, {11, 12, 13, 12}, Repeat(14, 4)},
        {3, 2, {8, 9, 10, 9}, Repeat(14, 4)},
        {3, 3, {11, 12, 13, 12}, Repeat(14, 4)},
        {10, 0, {10, 11, 12, 11}, Repeat(14, 4)},
        {10, 1, {14, 15, 16, 15}, Repeat(14, 4)},
        {10, 2, {11, 12, 13, 12}, Repeat(14, 4)},
        {10, 3, {14, 15, 16, 15}, Repeat(14, 4)},
        {11, 0, {14, 15, 16, 15}, Repeat(14, 4)},
        {11, 1, {18, 19, 20, 19}, Repeat(14, 4)},
        {11, 2, {16, 17, 18, 17}, Repeat(14, 4)},
        {11, 3, {18, 19, 20, 19}, Repeat(14, 4)},
        {12, 0, {17, 18, 19, 18}, Repeat(14, 4)},
        {12, 1, {25, 26, 27, 26}, Repeat(14, 4)},
        {12, 2, {19, 20, 21, 20}, Repeat(14, 4)},
        {12, 3, {25, 26, 27, 26}, Repeat(14, 4)},
        {13, 0, {8, 9, 10, 9}, Repeat(14, 4)},
        {13, 1, {22, 23, 24, 23}, Repeat(14, 4)},
        {14, 0, {8, 9, 10, 9}, Repeat(14, 4)},
        {14, 1, {22, 23, 24, 23}, Repeat(14, 4)},
        // fairy (a fifth sequence for larimae), sparkles, skill aura
        {20, 0, four, Repeat(6, 4)},
        {20, 1, four, Repeat(6, 4)},
        {20, 2, four, Repeat(6, 4)},
        {20, 3, four, Repeat(6, 4)},
        {20, 4, four, Repeat(6, 4)},
        {22, 0, {0, 1, 2, 3, 2, 1}, Repeat(4, 6)},
        {22, 1, {4, 5, 6, 7, 6, 5}, Repeat(4, 6)},
        {22, 2, {8, 9, 10, 9}, Repeat(4, 4)},
        {22, 3, {11}, {4}},
        {100, 0, four, Repeat(20, 4)},
        // shots
        {200, 0, {0}, {6}},
        {200, 1, idle, Repeat(6, 4)},
        {200, 2, pair, {8, 8}},
        {200, 3, idle, Repeat(10, 4)},
        {200, 4, four, Repeat(8, 4)},
        {200, 5, {0}, {8}},
        {200, 6, {0}, {6}},
        // small enemies: the set is the kind, sequence kind - 360
        {360, 0, idle, Repeat(14, 4)},
        {361, 1, idle, Repeat(14, 4)},
        {362, 2, idle, Repeat(14, 4)},
        {363, 3, pair, {18, 18}},
        {364, 4, idle, Repeat(14, 4)},
        {365, 5, four, Repeat(14, 4)},
        {366, 6, pair, {18, 18}},
        {366, 7, {2, 3, 4}, {10, 10, 58}},
        {367, 7, {2, 3, 4}, {10, 10, 58}},
        {368, 8, idle, Repeat(14, 4)},
        {369, 9, idle, Repeat(14, 4)},
        {370, 10, {0, 1, 2, 1, 0, 3, 6, 5, 4, 5, 6, 5, 6, 3}, {18, 18, 18, 18, 18, 6, 24, 24, 24, 24, 24, 24, 24, 6}},
        {371, 11, idle, Repeat(14, 4)},
        {372, 12, idle, Repeat(14, 4)},
        {373, 13, {0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5}, {16, 22, 22, 34, 18, 18, 14, 14, 14, 14, 14, 14}},
        {374, 14, {0, 4, 2, 3, 1, 5}, Repeat(16, 6)},
        {375, 15, {0, 4, 2, 3, 1, 5}, Repeat(16, 6)},
        {376, 16, idle, Repeat(14, 4)},
        {377, 17, idle, Repeat(14, 4)},
        {378, 18, idle, Repeat(14, 4)},
        {379, 19, idle, Repeat(14, 4)},
        {380, 20, pair, {18, 18}},
        {381, 21, {0, 1, 2, 1}, {42, 10, 120, 8}},
        {382, 22, idle, Repeat(14, 4)},
        // bosses
        {350, 0, idle, Repeat(14, 4)},
        {350, 1, {3, 4, 5, 6, 7, 6, 5, 6, 7, 6, 5, 6, 7, 6, 5, 4, 3},
         {14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 6, 6}},
        {352, 0, idle, Repeat(14, 4)},
        {352, 1, {3, 4, 5, 6, 7, 6, 5, 6, 7, 6, 5, 6, 7, 6, 5, 4, 3},
         {14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 6, 6}},
        {351, 0, {2, 3, 4}, Repeat(30, 3)},
        {351, 1, {4, 5}, {14, 14}},
        {351, 2, {6, 7}, {14, 14}},
        {353, 0, {1}, {20}},
        {353, 1, {7, 6, 5, 4, 3, 2, 1}, Repeat(20, 7)},
        {353, 2, {1, 6, 7}, Repeat(20, 3)},
        {354, 0, pair, {22, 22}},
        {354, 1, {2, 3, 4, 5, 6, 5, 4, 5, 6, 5, 4, 5, 6, 5, 4, 5, 6, 5},
         {14, 14, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 30}},
        {354, 2, {4, 5, 6, 5}, Repeat(22, 4)},
        // stage-4 boss beams and launchers
        {70, 0, {0, 1, 0}, {30, 20, 20}},
        {70, 1, {0, 1, 0, 2}, {30, 50, 20, 0}},
    };
    // SCOPED_TRACE tags every failure with its row. ASSERT_NE leaves the whole test on a missing
    // sequence, so the rows after it go unchecked rather than reading through a null pointer.
    for (const Expected& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set << " sequence " << c.sequence);
        const AnimationSequence* s = FindAnimationSequence(c.set, c.sequence);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(Pictures(s), c.pictures);
        EXPECT_EQ(Durations(s), c.durations);
    }
}

TEST(AnimationTable, SequenceCountsPerSet) {
    const struct { int set; int count; } cases[] = {
        {0, 4},   {2, 4},   {3, 4},   {10, 4},  {11, 4},  {12, 4},  {13, 2},  {14, 2},
        {20, 5},  {22, 4},  {70, 2},  {100, 1}, {200, 7}, {350, 2}, {351, 3}, {352, 2},
        {353, 3}, {354, 3}, {360, 23}, {371, 23}, {382, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set);
        // A set of count sequences answers index count - 1 and rejects count and -1. For example,
        // set 20 has 5 sequences: index 4 is found, index 5 is null. The small-enemy sets 360, 371
        // and 382 each answer all 23 indices, 0 to 22.
        EXPECT_NE(FindAnimationSequence(c.set, c.count - 1), nullptr);
        EXPECT_EQ(FindAnimationSequence(c.set, c.count), nullptr);
        EXPECT_EQ(FindAnimationSequence(c.set, -1), nullptr);
    }
}

TEST(AnimationTable, OnlyTheListedSetsExist) {
    // The probes sit in the gaps between listed sets and just past each range, such as 383 after
    // the last small enemy (382) and 355 after the last boss (354).
    for (int set : {-1, 1, 4, 9, 15, 19, 21, 23, 69, 71, 99, 101, 199, 201, 349, 355, 359, 383, 384, 385, 410}) {
        EXPECT_EQ(FindAnimationSequence(set, 0), nullptr) << "set " << set;
    }
}

TEST(AnimationTable, OnlySetSeventyLauncherHoldFrameHasAnOffset) {
    for (int i = 0; i < AnimationSetCount; ++i) {
        const AnimationSet& set = AnimationSetTable[i];
        for (int q = 0; q < set.sequenceCount; ++q) {
            const AnimationSequence& s = set.sequences[q];
            for (int f = 0; f < s.frameCount; ++f) {
                // The one frame with an offset is the zero-duration last frame of set 70, sequence
                // 1, which stores dx 22. Every other frame of every set stores 0 for both dx and
                // dy.
                const bool launcherHold = set.first == 70 && q == 1 && f == 3;
                EXPECT_EQ(s.frames[f].dx, launcherHold ? 22 : 0) << set.first << "/" << q << "/" << f;
                EXPECT_EQ(s.frames[f].dy, 0) << set.first << "/" << q << "/" << f;
            }
        }
    }
}

TEST(AnimationTable, SharedListsAreTheSameData) {
    // Pointer equality shows that one sequence object is reached through two set numbers, not two
    // equal copies.
    EXPECT_EQ(FindAnimationSequence(13, 1), FindAnimationSequence(14, 1));
    EXPECT_EQ(FindAnimationSequence(350, 1), FindAnimationSequence(352, 1));
    EXPECT_EQ(FindAnimationSequence(360, 13), FindAnimationSequence(382, 13));
}

TEST(AnimationSlots, ZeroAtProgramStart) {
    // 409 sits just under 410, which StartAnimation rejects further down.
    for (int slot : {0, 100, 409}) {
        EXPECT_EQ(AnimationSlots.slotSet[slot], 0);
        EXPECT_EQ(AnimationSlots.slotSequence[slot], 0);
        EXPECT_EQ(AnimationSlots.slotFrameCount[slot], 0);
        EXPECT_EQ(AnimationSlots.slotFrame[slot], 0);
        EXPECT_EQ(AnimationSlots.slotFramesLeft[slot], 0);
    }
}

TEST(AnimationSlots, StartSetsTheSlotAndRestartsFromFrameZero) {
    // The arguments are slot, sequence, set. Set 373, sequence 13 has 12 frames and a first
    // duration of 16.
    const AnimationSequence* s = StartAnimation(351, 13, 373);
    ASSERT_EQ(s, FindAnimationSequence(373, 13));
    EXPECT_EQ(AnimationSlots.slotSet[351], 373);
    EXPECT_EQ(AnimationSlots.slotSequence[351], 13);
    EXPECT_EQ(AnimationSlots.slotFrameCount[351], 12);
    EXPECT_EQ(AnimationSlots.slotFrame[351], 0);
    EXPECT_EQ(AnimationSlots.slotFramesLeft[351], 16);

    // Sixteen steps use up frame 0, and the next four come off frame 1's 22, which leaves 18.
    for (int i = 0; i < 20; ++i) StepAnimation(351);
    EXPECT_EQ(AnimationSlots.slotFrame[351], 1);
    EXPECT_EQ(AnimationSlots.slotFramesLeft[351], 18);

    StartAnimation(351, 13, 373);  // the same sequence again still starts over
    EXPECT_EQ(AnimationSlots.slotFrame[351], 0);
    EXPECT_EQ(AnimationSlots.slotFramesLeft[351], 16);
}

TEST(AnimationSlots, FramesShowForTheirDurationsAndLoop) {
    // One loop takes 10 + 10 + 58 = 78 steps, so 156 steps play two loops and end back on frame 0
    // with its 10 loaded.
    StartAnimation(360, 7, 366);  // 2:10 3:10 4:58
    std::vector<int> expected;
    for (int round = 0; round < 2; ++round) {
        auto tail = Repeat(2, 10);
        expected.insert(expected.end(), tail.begin(), tail.end());
        tail = Repeat(3, 10);
        expected.insert(expected.end(), tail.begin(), tail.end());
        tail = Repeat(4, 58);
        expected.insert(expected.end(), tail.begin(), tail.end());
    }
    EXPECT_EQ(PicturesShown(360, 156), expected);
    EXPECT_EQ(AnimationSlots.slotFrame[360], 0);
    EXPECT_EQ(AnimationSlots.slotFramesLeft[360], 10);
}

TEST(AnimationSlots, SingleFrameSequenceReloadsItsCounter) {
    StartAnimation(201, 0, 200);  // picture 0 for 6
    for (int step = 1; step <= 13; ++step) {
        StepAnimation(201);
        EXPECT_EQ(AnimationSlots.slotFrame[201], 0);
        // The lone frame reloads 6 when its count runs out. Step 1 leaves 5, step 6 leaves 6, and
        // step 13 leaves 6 - 13 % 6 = 5.
        EXPECT_EQ(AnimationSlots.slotFramesLeft[201], step % 6 == 0 ? 6 : 6 - step % 6) << "step " << step;
    }
}

TEST(AnimationSlots, ZeroDurationFrameHoldsForGood) {
    StartAnimation(70, 1, 70);  // 0:30 1:50 0:20 2:0
    // 30 + 50 + 20 = 100 steps reach frame 3 with its duration of 0 loaded.
    for (int i = 0; i < 100; ++i) StepAnimation(70);
    EXPECT_EQ(AnimationSlots.slotFrame[70], 3);
    EXPECT_EQ(AnimationSlots.slotFramesLeft[70], 0);
    // After that the counter keeps falling below zero and the frame never advances, so 5000 more
    // steps leave -5000.
    for (int i = 0; i < 5000; ++i) StepAnimation(70);
    EXPECT_EQ(AnimationSlots.slotFrame[70], 3);
    EXPECT_EQ(AnimationSlots.slotFramesLeft[70], -5000);
}

TEST(AnimationSlots, UnknownSetOrSlotIsInert) {
    // Set 383 does not exist. StartAnimation still stores the set number but leaves the frame
    // count at 0 and returns null, and stepping then changes nothing.
    EXPECT_EQ(StartAnimation(5, 0, 383), nullptr);
    EXPECT_EQ(AnimationSlots.slotSet[5], 383);
    EXPECT_EQ(AnimationSlots.slotFrameCount[5], 0);
    EXPECT_EQ(GetAnimationSequence(5), nullptr);
    StepAnimation(5);
    EXPECT_EQ(AnimationSlots.slotFrame[5], 0);
    EXPECT_EQ(AnimationSlots.slotFramesLeft[5], 0);

    // A valid set with a sequence index past its end is rejected the same way.
    EXPECT_EQ(StartAnimation(6, 4, 22), nullptr);  // set 22 has sequences 0-3 only
    EXPECT_EQ(GetAnimationSequence(6), nullptr);

    int pictures[4] = {11, 12, 13, 14};
    // Slots outside the arrays must be ignored by every call. The draws have no expectation, so
    // the test passes as long as these calls return.
    for (int slot : {-1, 410, 100000}) {
        EXPECT_EQ(StartAnimation(slot, 0, 0), nullptr);
        EXPECT_EQ(GetAnimationSequence(slot), nullptr);
        StepAnimation(slot);
        DrawAnimation(slot, pictures, 0, 0);
    }
    DrawAnimation(5, pictures, 0, 0);
}

TEST(AnimationSlots, EachFairyHasAnIdleSequence) {
    // The fairy's slot plays sequence FairyId - 4 for FairyId 4..8.
    for (int fairy = 4; fairy <= 8; ++fairy) {
        // Each of sequences 0 to 4 plays pictures 0 to 3 for 6 steps each. A loop takes 24 steps,
        // so 26 steps show picture 0 twice more after the wrap.
        ASSERT_NE(StartAnimation(20, fairy - 4, 20), nullptr) << "fairy " << fairy;
        EXPECT_EQ(PicturesShown(20, 26), (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2,
                                                           2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 0, 0}));
    }
}

TEST(DrawAnimation, DrawsTheCurrentPictureAtTheFirstFramesOffset) {
    EnableHeadless(HeadlessConfig{});
    // Picture index i maps to image 100 + i, so the log shows which picture was drawn.
    const int sheet[10] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};

    StartAnimation(360, 7, 366);  // 2:10 3:10 4:58
    // Frame 0 shows picture 2, which is logged as 102.
    DrawAnimation(360, sheet, 40, 50);
    for (int i = 0; i < 10; ++i) StepAnimation(360);
    // Ten steps move to frame 1, picture 3, which is logged as 103 at the given point, unclipped.
    DrawAnimation(360, sheet, -30, 500);  // far off-screen is still the kit's business

    StartAnimation(75, 1, 70);  // the held last frame stores (22, 0), frame 0 stores none
    for (int i = 0; i < 100; ++i) StepAnimation(75);
    ASSERT_EQ(AnimationSlots.slotFrame[75], 3);
    // The held frame shows picture 2. The log places it at (200, 120), not (222, 120), because the
    // draw uses frame 0's offset, which is zero.
    DrawAnimation(75, sheet, 200, 120);

    EXPECT_EQ(HeadlessLog(), (std::vector<std::string>{"draw 102 at 40,50", "draw 103 at -30,500",
                                                       "draw 102 at 200,120"}));
}

TEST(DrawAnimation, PictureIndexPastTheArrayOrUnknownSetDrawsNothing) {
    EnableHeadless(HeadlessConfig{});
    const int sheet[10] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};

    // Set 12, sequence 1 shows picture 25, past the ten entries.
    StartAnimation(0, 1, 12);      // pictures 25-27: past a 10-entry sheet
    DrawAnimation(0, sheet, 0, 0);
    StartAnimation(1, 1, 200);     // 0 1 2 1 at 6: picture 2 is past a 2-entry array
    // Twelve steps at 6 each reach frame 2, which shows picture 2.
    for (int i = 0; i < 12; ++i) StepAnimation(1);
    ASSERT_EQ(AnimationSlots.slotFrame[1], 2);
    // The five-argument form passes the array's length: 2 does not reach index 2, and a null array
    // draws nothing whatever length is given.
    DrawAnimation(1, sheet, 2, 0, 0);
    DrawAnimation(1, nullptr, 10, 0, 0);
    StartAnimation(2, 0, 383);     // no such set
    DrawAnimation(2, sheet, 0, 0);
    EXPECT_TRUE(HeadlessLog().empty());

    // A length of 3 admits index 2, so the same frame now draws image 102.
    DrawAnimation(1, sheet, 3, 7, 8);  // the same frame with the picture inside the array
    EXPECT_EQ(HeadlessLog(), (std::vector<std::string>{"draw 102 at 7,8"}));
}

// Each counter names the slot it handed out last: the first take gives the
// slot above the range's bottom, the top one is followed by the bottom one.
// Who puts them back is tested with the resets: a stage's set-up the shell
// and enemy counters, the play's reset all three.
TEST(SlotCounters, EachCycleStartsAboveItsBottomAndWrapsAfterItsTop) {
    // Each row gives a name, the global counter, its take function and the range from first to
    // last.
    const struct {
        const char* name;
        int32_t* counter;
        int (*take)();
        int first, last;
    } counters[] = {
        {"shell", &ShellSlotCounter, TakeShellSlot, 200, 291},
        {"enemy", &EnemySlotCounter, TakeEnemySlot, 350, 401},
        {"beam", &BeamSlotCounter, TakeBeamSlot, 70, 81},
    };
    for (const auto& c : counters) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(*c.counter, c.first);   // at program start
        std::vector<int> got;
        // Takes last - first + 2 slots. For the shell counter, starting at 200, that is 201
        // through 291, then 200 and 201, which leaves the counter at 201.
        for (int i = c.first + 1; i <= c.last + 2; ++i) got.push_back(c.take());
        std::vector<int> want;
        for (int slot = c.first + 1; slot <= c.last; ++slot) want.push_back(slot);
        want.push_back(c.first);
        want.push_back(c.first + 1);
        EXPECT_EQ(got, want);
        EXPECT_EQ(*c.counter, c.first + 1);
    }
}

TEST(SlotCounters, NeverHandOutASlotOutsideTheirRange) {
    // Before the first battle set-up the counters already sit in their ranges.
    EXPECT_EQ(TakeShellSlot(), 201);
    EXPECT_EQ(TakeEnemySlot(), 351);

    const struct { int32_t* counter; int (*take)(); int first; int last; } counters[] = {
        {&ShellSlotCounter, TakeShellSlot, 200, 291},
        {&EnemySlotCounter, TakeEnemySlot, 350, 401},
        {&BeamSlotCounter, TakeBeamSlot, 70, 81},
    };
    for (const auto& c : counters) {
        // Each start outside the range, or at the slot just below it, makes the next take hand out
        // the range's bottom slot.
        for (int32_t start : {0, -7, c.first - 1, c.last + 1, 100000}) {
            *c.counter = start;
            const int slot = c.take();
            EXPECT_EQ(slot, c.first) << "range " << c.first << " from " << start;
        }
    }
}
