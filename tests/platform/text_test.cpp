/*
 * Tests text drawing on a HeadlessScreen, reading pixels back with Pixel, CountPixels and
 * CountNonBlack. The checks cover the limit of forty font handles, a row's colour and black edge,
 * proportional Latin widths, Shift-JIS characters and broken byte sequences, tint and blend,
 * rejected fonts and far positions, and the log line a draw writes. Each test builds its own
 * HeadlessScreen and makes its fonts with CreateFontToHandle before drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/headless_screen.h"

namespace {

// Makes the talk face at size 20; the tests take a positive return as a handle and expect -1 once
// forty fonts already exist.
int TalkFont() { return CreateFontToHandle("FONT_GENO", 20, 0, 3, -1, -1, 0, -1, -1); }

constexpr unsigned kTextColour = 0xBEBEF5;  // PackColour(190, 190, 245)

// The row's pixels in a box around where it is drawn.
std::vector<uint32_t> Snapshot(int x0, int y0, int x1, int y1) {
    // Row-major from (x0, y0), with x1 and y1 excluded, so two snapshots of the same box compare
    // element by element.
    std::vector<uint32_t> pixels;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
}

}  // namespace

// Forty creations succeed with rising handles, whatever the face and size; the forty-first returns
// -1.
TEST(Text, AtMostFortyFonts) {
    HeadlessScreen screen;
    std::vector<int> fonts;
    for (int i = 0; i < 40; ++i) {
        fonts.push_back(CreateFontToHandle(i % 2 ? "FONT_GENO" : "Some Other Face", 12 + i % 3, 0, 3, -1, -1, 0,
                                           -1, -1));
        ASSERT_GT(fonts.back(), 0) << i;
        if (i) {
            EXPECT_GT(fonts[i], fonts[i - 1]);
        }
    }
    EXPECT_EQ(TalkFont(), -1);
}

TEST(Text, AsciiRowIsDrawnInItsColourOverABlackEdge) {
    HeadlessScreen screen;
    const int font = TalkFont();
    ASSERT_GT(font, 0);
    // The blue fill makes both the text colour and the black edge differ from the background.
    DrawRectangle(0, 0, 640, 480, PackColour(0, 0, 255), 1);
    EXPECT_EQ(DrawTextWithFont(70, 367, "Hello, fairy!", kTextColour, font, 0, 0), 0);
    // Text colour inside the row, black edge pixels around the strokes.
    EXPECT_GT(CountPixels(60, 357, 300, 400, [](uint32_t c) { return c == kTextColour; }), 50);
    EXPECT_GT(CountPixels(60, 357, 300, 400, [](uint32_t c) { return c == 0; }), 50);
    // Nothing outside the row's box: above, left of it, and below one 20-pixel line.
    EXPECT_EQ(CountPixels(0, 0, 640, 365, [](uint32_t c) { return c != 0x0000FF; }), 0);
    // Left of x 68, two pixels before the draw position of 70.
    EXPECT_EQ(CountPixels(0, 365, 68, 480, [](uint32_t c) { return c != 0x0000FF; }), 0);
    EXPECT_EQ(CountPixels(0, 395, 640, 480, [](uint32_t c) { return c != 0x0000FF; }), 0);
}

// English rows are set in a proportional face: a row of narrow letters ends
// well before a row of as many wide ones.
TEST(Text, LatinLettersTakeTheirOwnWidths) {
    HeadlessScreen screen;
    const int font = TalkFont();
    ASSERT_GT(font, 0);
    auto rowEnd = [&](const char* row) {
        DrawRectangle(0, 0, 640, 480, PackColour(0, 0, 255), 1);
        EXPECT_EQ(DrawTextWithFont(10, 100, row, kTextColour, font, 0, 0), 0);
        int end = 0;
        for (int y = 90; y < 130; ++y)
            for (int x = 0; x < 640; ++x)
                if (Pixel(x, y) != 0x0000FF) end = std::max(end, x);
        return end;
    };
    // Both ends are measured from the start x of 10: the narrow row must reach less than two
    // thirds of the wide row's width.
    const int narrow = rowEnd("iiiiiiiiiiiiiiii"), wide = rowEnd("MMMMMMMMMMMMMMMM");
    ASSERT_GT(narrow, 10);
    EXPECT_LT(narrow - 10, (wide - 10) * 2 / 3) << "narrow row to " << narrow << ", wide row to " << wide;
}

TEST(Text, ShiftJisRowsShowTheirCharacters) {
    HeadlessScreen screen;
    const int font = TalkFont();
    ASSERT_GT(font, 0);
    // "あ", "い", "漢字", full-width "Ａ", half-width katakana "ｱ".
    const char* rows[] = {"\x82\xa0", "\x82\xa2", "\x8a\xbf\x8e\x9a", "\x82\x60", "\xb1"};
    std::vector<std::vector<uint32_t>> seen;
    for (const char* row : rows) {
        // Cleared before each row so its snapshot holds only that row.
        ClearDrawTarget();
        DrawTextWithFont(100, 100, row, 0xFFFFFF, font, 0, 0);
        EXPECT_GT(CountNonBlack(90, 90, 160, 130), 20) << row;
        seen.push_back(Snapshot(90, 90, 160, 130));
    }
    // Each is drawn as itself, not as one shared replacement mark.
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size(); ++j) EXPECT_NE(seen[i], seen[j]) << i << " " << j;
}

TEST(Text, BrokenShiftJisNeverCrashes) {
    HeadlessScreen screen;
    const int font = TalkFont();
    // Truncated and malformed byte sequences and the empty row each still return 0.
    for (const char* row : {"\x82", "abc\x82", "\xff\xfe\xfd", "\x81\x7f", "\x82\xa0\x82", "\x80\xa0", ""}) {
        ClearDrawTarget();
        EXPECT_EQ(DrawTextWithFont(100, 100, row, 0xFFFFFF, font, 0, 0), 0);
    }
    // Readable characters around a bad byte still show.
    ClearDrawTarget();
    DrawTextWithFont(100, 100, "ab\xff" "cd", 0xFFFFFF, font, 0, 0);
    EXPECT_GT(CountNonBlack(90, 90, 200, 130), 20);
}

TEST(Text, TintAndBlendApplyToText) {
    HeadlessScreen screen;
    const int font = TalkFont();
    // A tint of 150 scales white text to 0x969696, 150 in each channel, and no blue channel goes
    // above 150.
    SetDrawTint(150, 150, 150);
    DrawTextWithFont(100, 100, "WWWW", 0xFFFFFF, font, 0, 0);
    EXPECT_GT(CountPixels(90, 90, 200, 130, [](uint32_t c) { return c == 0x969696; }), 20);
    EXPECT_EQ(CountPixels(90, 90, 200, 130, [](uint32_t c) { return (c & 0xFF) > 150; }), 0);

    SetDrawTint(255, 255, 255);
    // With blend mode 1 at 128 over black, white text lands near half: blue from 126 to 129 and
    // never above.
    SetBlendMode(1, 128);
    ClearDrawTarget();
    DrawTextWithFont(100, 100, "WWWW", 0xFFFFFF, font, 0, 0);
    // Resetting to mode 0 at 255 keeps later draws unblended.
    SetBlendMode(0, 255);
    EXPECT_GT(CountPixels(90, 90, 200, 130, [](uint32_t c) { return (c & 0xFF) >= 126 && (c & 0xFF) <= 129; }),
              20);
    EXPECT_EQ(CountPixels(90, 90, 200, 130, [](uint32_t c) { return (c & 0xFF) > 129; }), 0);
}

TEST(Text, BadFontsAndFarPositionsDrawNothing) {
    HeadlessScreen screen;
    const int font = TalkFont();
    // Font 0, -1, a handle never made, and a null row all return -1.
    EXPECT_EQ(DrawTextWithFont(10, 10, "abc", 0xFFFFFF, 0, 0, 0), -1);
    EXPECT_EQ(DrawTextWithFont(10, 10, "abc", 0xFFFFFF, -1, 0, 0), -1);
    EXPECT_EQ(DrawTextWithFont(10, 10, "abc", 0xFFFFFF, font + 1000, 0, 0), -1);
    EXPECT_EQ(DrawTextWithFont(10, 10, nullptr, 0xFFFFFF, font, 0, 0), -1);
    // Positions far off every edge, INT_MIN and INT_MAX included, must leave the whole 640x480
    // screen black.
    for (int x : {INT_MIN, -1000, 700, INT_MAX})
        for (int y : {INT_MIN, -100, 10, 500, INT_MAX}) DrawTextWithFont(x, y, "abc", 0xFFFFFF, font, 0, 0);
    EXPECT_EQ(CountNonBlack(0, 0, 640, 480), 0);
    // Partly off the left edge: the rest still shows.
    DrawTextWithFont(-5, 100, "WWWW", 0xFFFFFF, font, 0, 0);
    EXPECT_GT(CountNonBlack(0, 95, 60, 125), 20);
}

TEST(Text, LogKeepsTheRowAsWritten) {
    HeadlessScreen screen;
    const int font = TalkFont();
    ClearHeadlessLog();
    DrawTextWithFont(70, 387, "Row two", 0xFFFFFF, font, 0, 0);
    ASSERT_EQ(HeadlessLog().size(), 1u);
    // The log line holds the draw position and the row exactly as passed.
    EXPECT_EQ(HeadlessLog()[0], "text 70,387 \"Row two\"");
}
