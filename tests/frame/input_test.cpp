#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "battle/heroine/heroine.h"
#include "frame/demo.h"
#include "frame/input.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "support/temp_dir.h"

namespace {

constexpr int kPad = PadKeyboardAndFirst;
constexpr int Z = 0x10, X = 0x20, C = 0x40;

// Headless kit with scripted input: each Hold() is one pass of the main loop
// with exactly those pad bits and keys down.
class PadReaders : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessConfig config;
        config.draw = false;
        config.input = [this](long, HeadlessInput& input) { input = next_; };
        EnableHeadless(config);
        ASSERT_EQ(StartUpKit(), 0);
        SeedRandomNumbers(StartSeed());   // as the program's start-up does
    }
    void TearDown() override { ShutDownKit(); }

    void Hold(uint32_t pad, std::initializer_list<int> keys = {}) {
        next_ = HeadlessInput{};
        next_.pad = pad;
        for (int key : keys) next_.keys[key] = true;
        ASSERT_EQ(ProcessMessage(), 0);
    }

    // One poll per pass: the pad bits held and the answer expected.
    void ExpectPresses(int mask, const std::vector<std::pair<uint32_t, int>>& script) {
        for (size_t i = 0; i < script.size(); ++i) {
            Hold(script[i].first);
            EXPECT_EQ(PollButtonPress(kPad, mask), script[i].second) << "pass " << i + 1;
        }
    }

    TempWorkingDirectory dir_;   // a demo end saves "init.dat"
    HeadlessInput next_;
};

TEST_F(PadReaders, PressEdgeNeedsTheButtonSeenUpFirst) {
    // Held from the start: nothing until it was polled up once.
    ExpectPresses(Z, {{Z, 0}, {Z, 0}, {0, 0}, {Z, 1}, {Z, 0}, {Z, 0}, {0, 0}, {Z, 1}});
}

TEST_F(PadReaders, ArmingHappensOnlyWhenAsked) {
    ExpectPresses(Z, {{0, 0}, {Z, 1}});
    // Released and pressed again between polls: the poll never saw it up.
    Hold(0);
    Hold(Z);
    EXPECT_EQ(PollButtonPress(kPad, Z), 0);
}

TEST_F(PadReaders, DirectionsShareOneSlot) {
    // Up held, then down: no edge while up (the last mask of the slot) is down.
    ExpectPresses(PadUp, {{0, 0}, {PadUp, 1}});
    ExpectPresses(PadDown, {{PadUp | PadDown, 0}, {PadUp, 0}, {PadDown, 0}, {0, 0}, {PadDown, 1}});
}

TEST_F(PadReaders, AMaskOfSeveralBitsIsPressedByAnyOfThem) {
    ExpectPresses(Z | X, {{0, 0}, {X, 1}, {Z, 0}, {0, 0}, {Z, 1}});
}

TEST_F(PadReaders, ButtonsOfTheirOwnSlotsKeepSeparateEdges) {
    ExpectPresses(Z, {{0, 0}});
    ExpectPresses(X, {{0, 0}});
    Hold(Z | X);
    EXPECT_EQ(PollButtonPress(kPad, Z), 1);
    EXPECT_EQ(PollButtonPress(kPad, X), 1);
}

TEST_F(PadReaders, RepeatFiresAtOnceThenEveryIntervalPlusOne) {
    std::vector<int> got;
    for (int i = 0; i < 20; ++i) {
        Hold(Z);
        got.push_back(PollButtonRepeat(kPad, Z, 8));
    }
    const std::vector<int> want = {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(got, want);

    // A release for one call resets the timer: the next press fires at once.
    Hold(0);
    EXPECT_EQ(PollButtonRepeat(kPad, Z, 8), 0);
    Hold(Z);
    EXPECT_EQ(PollButtonRepeat(kPad, Z, 8), 1);
    Hold(Z);
    EXPECT_EQ(PollButtonRepeat(kPad, Z, 8), 0);
}

TEST_F(PadReaders, MasksOutsideTheSlotTableStayInBounds) {
    const struct { int mask; int slot; } slots[] = {
        {0x10, 1}, {0x20, 2}, {0x40, 3}, {0x80, 4}, {0x100, 5}, {0x200, 6}, {0x1000, 7},
        {0x1, 0}, {0x8, 0}, {0x400, 0}, {0x800, 0}, {0x2000, 0}, {0x30, 0}, {0, 0}, {-1, 0}, {0x40000000, 0},
    };
    for (const auto& s : slots) EXPECT_EQ(ButtonSlotOfMask(s.mask), s.slot) << std::hex << s.mask;

    // A shot assigned to 0x800 or to two buttons repeats through the shared slot.
    for (int mask : {0x800, 0x400, 0x30}) {
        Hold(0);
        PollButtonRepeat(kPad, mask, 4);
        Hold(mask);
        EXPECT_EQ(PollButtonRepeat(kPad, mask, 4), 1) << std::hex << mask;
        EXPECT_EQ(ButtonLast[0][0], mask);
    }
}

TEST_F(PadReaders, KeyPressNeedsEverythingSeenUp) {
    // Space held from the start is not reported until nothing at all was down.
    Hold(0, {KIT_KEY_SPACE});
    EXPECT_EQ(PollKeyPress(KIT_KEY_SPACE), 0);
    Hold(0);
    EXPECT_EQ(PollKeyPress(KIT_KEY_SPACE), 0);
    Hold(0, {KIT_KEY_SPACE});
    EXPECT_EQ(PollKeyPress(KIT_KEY_SPACE), 1);
    Hold(0, {KIT_KEY_SPACE});
    EXPECT_EQ(PollKeyPress(KIT_KEY_SPACE), 0);
    // Space released while another key (or a pad button) is down: still disarmed.
    Hold(0, {KIT_KEY_Q});
    EXPECT_EQ(PollKeyPress(KIT_KEY_SPACE), 0);
    Hold(Z);
    EXPECT_EQ(PollKeyPress(KIT_KEY_SPACE), 0);
    Hold(0, {KIT_KEY_SPACE});
    EXPECT_EQ(PollKeyPress(KIT_KEY_SPACE), 0);
    Hold(0);
    EXPECT_EQ(PollKeyPress(KIT_KEY_SPACE), 0);
    Hold(0, {KIT_KEY_SPACE, KIT_KEY_Q});
    EXPECT_EQ(PollKeyPress(KIT_KEY_SPACE), 1);
    // Key codes beyond the keyboard table never report.
    Hold(0);
    PollKeyPress(-1);
    Hold(0, {KIT_KEY_SPACE});
    EXPECT_EQ(PollKeyPress(300), 0);
}

TEST_F(PadReaders, MoveHeroineClampsLeftRightDownUpInThatOrder) {
    struct Case {
        const char* what;
        int x, y, speed;
        uint32_t held;
        int wantX, wantY;
    };
    const Case cases[] = {
        {"still", 100, 100, 6, 0, 100, 100},
        {"right and down", 100, 100, 6, PadRight | PadDown, 106, 106},
        {"left into the edge", 3, 100, 6, PadLeft, 0, 100},
        {"right into the edge", 577, 100, 6, PadRight, 580, 100},
        {"up into the edge", 100, 2, 6, PadUp, 100, 0},
        {"down into the edge", 100, 418, 6, PadDown, 100, 420},
        // Opposites cancel, except that the first one's clamp comes before the second move.
        {"left then right at the left edge", 2, 100, 6, PadLeft | PadRight, 6, 100},
        {"left then right at the right edge", 578, 100, 6, PadLeft | PadRight, 578, 100},
        {"down then up at the bottom", 100, 418, 6, PadDown | PadUp, 100, 414},
        {"any speed stays on screen", 300, 200, 100000, PadLeft | PadDown, 0, 420},
        {"the button bits do not move her", 50, 60, 6, 0x10 | 0x1000 | 0x2000, 50, 60},
    };
    for (const Case& c : cases) {
        Heroine.x = c.x;
        Heroine.y = c.y;
        Heroine.hitOffsetX = 13;
        Heroine.hitOffsetY = 10;
        Heroine.stats.speed = c.speed;
        Hold(c.held);
        MoveHeroine(kPad, 0);
        EXPECT_EQ(Heroine.x, c.wantX) << c.what;
        EXPECT_EQ(Heroine.y, c.wantY) << c.what;
        EXPECT_EQ(Heroine.hitX, c.wantX + 13) << c.what;
        EXPECT_EQ(Heroine.hitY, c.wantY + 10) << c.what;
        EXPECT_EQ(InputState[0], static_cast<int>(c.held)) << c.what;
    }
}

// Demo playback --------------------------------------------------------------

void StartPlayback(std::initializer_list<uint8_t> log) {
    int n = 0;
    for (uint8_t b : log) DemoBuffer[n++] = b;
    DemoLength = n;
    DemoPosition = 0;
    DemoActive = 1;
    DemoMode = 1;
    TopScene = SceneBattle;
}

TEST_F(PadReaders, PlaybackReadsTheLogByteInsteadOfThePad) {
    ExpectPresses(Z, {{0, 0}});
    ExpectPresses(0x100, {{0, 0}});
    StartPlayback({0x00, Z | PadRight, Z, 0x00});
    Hold(Z);   // live Z is ignored
    EXPECT_EQ(PollButtonPress(kPad, Z), 0);
    DemoPosition = 1;
    Hold(0);
    EXPECT_EQ(PollButtonPress(kPad, Z), 1);
    EXPECT_EQ(InputState[0], Z | PadRight);
    DemoPosition = 2;
    Hold(0x100);   // only the low byte is recorded: 0x100 never reads as down
    EXPECT_EQ(PollButtonPress(kPad, 0x100), 0);
    EXPECT_EQ(PollButtonRepeat(kPad, Z, 8), 1);
    // Past the end of the log nothing is held.
    DemoPosition = 4;
    EXPECT_EQ(PollButtonRepeat(kPad, Z, 8), 0);
    EXPECT_EQ(InputState[0], 0);
}

TEST_F(PadReaders, PlaybackReadsThePauseButtonLive) {
    StartPlayback({0x00, 0x00});
    Hold(0);
    EXPECT_EQ(PollButtonPress(kPad, PadPause), 0);
    Hold(PadPause);
    EXPECT_EQ(PollButtonPress(kPad, PadPause), 1);
    EXPECT_EQ(DemoActive, 1);   // asking for the pause button does not end a demo by itself
}

TEST_F(PadReaders, RecordingReadsThePadLive) {
    StartPlayback({0x00});
    DemoMode = 0;
    ExpectPresses(Z, {{0, 0}, {Z, 1}});
    EXPECT_EQ(InputState[0], Z);
}

TEST_F(PadReaders, MoveHeroineDuringPlaybackFollowsTheLog) {
    StartPlayback({PadRight, PadRight | PadDown});
    Heroine.x = 100;
    Heroine.y = 100;
    Heroine.stats.speed = 5;
    Hold(PadLeft | PadUp);   // live directions are ignored
    MoveHeroine(kPad, 0);
    DemoPosition = 1;
    Hold(0);
    MoveHeroine(kPad, 0);
    EXPECT_EQ(Heroine.x, 110);
    EXPECT_EQ(Heroine.y, 105);
    EXPECT_EQ(DemoActive, 1);
    EXPECT_EQ(TopScene, SceneBattle);
}

TEST_F(PadReaders, ALivePauseOrSpaceEndsTheDemoAndStillMovesByTheLog) {
    const struct {
        const char* what;
        uint32_t pad;
        int key;
    } enders[] = {{"pause press", PadPause, 0}, {"space held", 0, KIT_KEY_SPACE}};
    for (const auto& e : enders) {
        Hold(0);
        PollButtonPress(kPad, PadPause);   // armed
        StartPlayback({PadDown, PadDown});
        Heroine.x = 100;
        Heroine.y = 100;
        Heroine.stats.speed = 4;
        if (e.key != 0) {
            Hold(e.pad, {e.key});
        } else {
            Hold(e.pad);
        }
        MoveHeroine(kPad, 0);
        EXPECT_EQ(DemoActive, 0) << e.what;
        EXPECT_EQ(TopScene, SceneNewRun) << e.what;
        EXPECT_EQ(Heroine.y, 104) << e.what << ": the pass's recorded byte still moves her";
        EXPECT_EQ(Heroine.x, 100) << e.what;
    }
}

}  // namespace
