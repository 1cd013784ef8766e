/*
 * Tests the fade routines and the seven-digit counter. The first two tests need no kit: they count
 * how many calls each fade takes to finish and check that each kind keeps one global level, shared
 * by every caller and carried over between fades. The fixture tests start a headless kit per test,
 * load pictures that the test itself writes as bitmaps, and read pixels and the headless log back
 * to check what each call drew.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/fades.h"
#include "frame/random.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "support/temp_dir.h"

namespace {

// Ceiling division for positive operands, e.g. CeilDiv(255, 8) = 262 / 8 = 32.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

TEST(Fades, EachStepCompletesAfterCeil255OverStepCalls) {
    struct Kind {
        const char* name;
        bool (*fade)(int step);
    };
    const Kind kinds[] = {
        {"screen in", [](int s) { return FadeInScreen(s); }},
        {"screen out", [](int s) { return FadeOutScreen(s); }},
        {"picture in", [](int s) { return FadeInPicture(-1, 0, 0, s); }},
        {"picture out", [](int s) { return FadeOutPicture(-1, 0, 0, s); }},
    };
    for (const Kind& k : kinds) {
        for (int step : {2, 4, 6, 8, 9, 10, 12, 255, 300}) {
            // Worked numbers: step 9 gives 263 / 9 = 29 calls, and step 300 gives 554 / 300 = 1,
            // so a single call finishes.
            const int want = CeilDiv(255, step);
            int calls = 1;
            while (!k.fade(step)) {
                ++calls;
                // Bounds the loop so that a fade which never reports completion fails instead of
                // hanging.
                ASSERT_LE(calls, 1000) << k.name << " step " << step;
            }
            EXPECT_EQ(calls, want) << k.name << " step " << step;
        }
    }
    // Completion puts every level back to its start.
    EXPECT_EQ(ScreenFadeInLevel, 0);
    // These levels are globals, so the test above only passes if each finished fade leaves its
    // level ready for the next step size.
    EXPECT_EQ(ScreenFadeOutLevel, 255);
    EXPECT_EQ(PictureFadeInAlpha, 0);
    EXPECT_EQ(PictureFadeOutAlpha, 255);
}

TEST(Fades, OneSharedLevelPerKind) {
    // A fade-out abandoned half-way makes the next one shorter.
    for (int i = 0; i < 16; ++i) ASSERT_FALSE(FadeOutScreen(8));
    // 16 calls of 8 take 128 from 255, leaving 127.
    EXPECT_EQ(ScreenFadeOutLevel, 127);
    int calls = 1;
    while (!FadeOutScreen(8)) ++calls;
    // A full fade-out at step 8 takes 32 calls, so 16 remain after the 16 abandoned ones.
    EXPECT_EQ(calls, 16);

    // Two pictures faded through the same routine in one frame advance it twice.
    for (int frame = 0; frame < 3; ++frame) {
        FadeInPicture(-1, 0, 0, 12);
        FadeInPicture(-1, 100, 0, 12);
    }
    // Three frames of two calls each make six advances of 12, giving 72.
    EXPECT_EQ(PictureFadeInAlpha, 72);
    // The other kinds are untouched.
    EXPECT_EQ(PictureFadeOutAlpha, 255);
    EXPECT_EQ(ScreenFadeInLevel, 0);
}

// Drawing: headless kit with pictures written by the test ----------------------

// A 24-bit BMP of `count` squares of `size` px in a row, square d in DigitColour(d).
uint32_t DigitColour(int d) { return (static_cast<uint32_t>(20 * d + 30) << 16) | (static_cast<uint32_t>(255 - 20 * d) << 8) | 128u; }

void WriteSquaresBmp(const char* name, int count, int size) {
    const int width = count * size, height = size;
    // Pads each BMP row to a multiple of 4 bytes, e.g. 80 px × 3 = 240 bytes, which is already
    // aligned.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    // 54 bytes is the 14-byte file header plus the 40-byte info header.
    const uint32_t fileSize = 54 + static_cast<uint32_t>(rowBytes * height);
    std::vector<unsigned char> b(fileSize, 0);
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i)); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, fileSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    b[26] = 1;
    b[28] = 24;
    put32(34, static_cast<uint32_t>(rowBytes * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each pixel is stored low byte first (blue, green, red), so a 0x00RRGGBB value splits
            // byte by byte.
            const uint32_t c = DigitColour(x / size);
            const size_t at = 54 + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * 3;
            b[at] = static_cast<unsigned char>(c);
            b[at + 1] = static_cast<unsigned char>(c >> 8);
            b[at + 2] = static_cast<unsigned char>(c >> 16);
        }
    }
    WriteWholeFile(name, b);
}

class FadeDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        EnableHeadless(HeadlessConfig{});
        ASSERT_EQ(StartUpKit(), 0);
        SeedRandomNumbers(StartSeed());   // as the program's start-up does
        ASSERT_EQ(ProcessMessage(), 0);
    }
    void TearDown() override { ShutDownKit(); }

    // The tint now, read back from a white box drawn under it.
    int TintLevel() {
        ClearDrawTarget();
        DrawRectangle(0, 0, 640, 480, PackColour(255, 255, 255), 1);
        // A white box under the tint makes the low byte of the centre pixel equal the tint level.
        return static_cast<int>(ReadBackBufferPixel(320, 240) & 0xff);
    }

    TempWorkingDirectory dir_;
};

TEST_F(FadeDrawing, ScreenFadesSetTheTintTheyLeave) {
    for (int call = 1; call < 32; ++call) {
        ASSERT_FALSE(FadeOutScreen(8));
        // Worked numbers: call 1 reads 247 and call 31 reads 7; the 32nd call finishes at 0.
        EXPECT_EQ(TintLevel(), 255 - 8 * call) << "fade-out call " << call;
    }
    EXPECT_TRUE(FadeOutScreen(8));
    EXPECT_EQ(TintLevel(), 0);

    for (int call = 1; call < 43; ++call) {
        ASSERT_FALSE(FadeInScreen(6));
        // 42 calls of 6 reach 252, and the 43rd (ceil of 255 / 6) finishes at 255.
        EXPECT_EQ(TintLevel(), 6 * call) << "fade-in call " << call;
    }
    EXPECT_TRUE(FadeInScreen(6));
    EXPECT_EQ(TintLevel(), 255);
}

TEST_F(FadeDrawing, PictureFadesDrawAtTheirAlphaAndLeaveFullAlphaBlending) {
    WriteSquaresBmp("square.bmp", 1, 8);
    const int picture = LoadImageFile("square.bmp");
    ASSERT_GT(picture, 0);
    const uint32_t colour = DigitColour(0);

    ClearDrawTarget();
    ASSERT_FALSE(FadeInPicture(picture, 10, 10, 64));
    // (14, 14) lies inside the 8-px square drawn at (10, 10); its green channel scaled by 64/255
    // must match within 2.
    const int green = static_cast<int>((ReadBackBufferPixel(14, 14) >> 8) & 0xff);
    EXPECT_NEAR(green, static_cast<int>((colour >> 8) & 0xff) * 64 / 255, 2);

    while (!FadeInPicture(picture, 10, 10, 64)) {
    }
    const std::vector<std::string>& log = HeadlessLog();
    std::string lastBlend;
    for (const std::string& line : log) {
        // rfind at position 0 is a prefix test that keeps the last blend line logged.
        if (line.rfind("blend", 0) == 0) lastBlend = line;
    }
    EXPECT_EQ(lastBlend, "blend 1 255");

    while (!FadeOutPicture(picture, 10, 10, 100)) {
    }
    lastBlend.clear();
    for (const std::string& line : log) {
        if (line.rfind("blend", 0) == 0) lastBlend = line;
    }
    EXPECT_EQ(lastBlend, "blend 1 255");
}

TEST_F(FadeDrawing, SevenDigitsWithLeadingZerosClampedToTheirRange) {
    WriteSquaresBmp("digits.bmp", 10, 8);
    int digits[10];
    // Zero means the load succeeded; the test then relies on handle d drawing the square in
    // DigitColour(d).
    ASSERT_EQ(LoadDividedImageFile("digits.bmp", 10, 10, 1, 8, 8, digits), 0);
    const struct {
        int value;
        const char* shown;
    } cases[] = {
        {0, "0000000"},       {1234567, "1234567"}, {9999999, "9999999"}, {305, "0000305"},
        {-5, "0000000"},      {INT_MIN, "0000000"}, {10000000, "9999999"}, {INT_MAX, "9999999"},
    };
    for (const auto& c : cases) {
        ClearDrawTarget();
        DrawSevenDigitNumber(100, 50, digits, c.value, 10);
        for (int i = 0; i < 7; ++i) {
            // Digits sit 10 px apart, and the sample at x + 4, y 54 hits the middle of each 8-px
            // square.
            EXPECT_EQ(ReadBackBufferPixel(100 + 10 * i + 4, 54), DigitColour(c.shown[i] - '0'))
                << c.value << " digit " << i;
        }
        // The gap between digits stays empty: each digit is drawn once, at its place.
        EXPECT_EQ(ReadBackBufferPixel(100 + 8, 54), 0u) << c.value;
    }
}

}  // namespace
