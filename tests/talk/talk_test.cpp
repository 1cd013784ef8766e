/*
 * Tests for the conversation engine, driven through TalkKit's headless frames, where each test
 * gets a fresh kit and working directory and the log holds only the latest frame's lines. The
 * tests read the engine's shared globals (state, line index, row cursor, portraits, fade levels)
 * directly, and most follow the order Request, then Frame or Tap, then checks on that frame's log.
 * Some call the engine's parts on their own instead: SetTalkPortrait to cut faces, the portrait
 * fades, AddTalkLine with ShowNextTalkLine to fill the window, and DrawTalk on a drawing kit to
 * check real pixels.
 */
#include "talk/talk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/fades.h"
#include "talk/scripts/scripts.h"
#include "talk/talk_kit.h"

namespace {

using Rows = std::vector<std::string>;

class Talk : public TalkKit {};

// Hikari's opening: h3 s f2 s h0 s d s h3 s f6 s E over /h2 /f /h /f2 f2 /h /f2.
TEST_F(Talk, OpensWithABlankFrameThenSixteenFadeFramesThenTheFirstLine) {
    // FairyId defaults to 4 here, so the right sheet loaded is citrine's; the first frame only
    // loads pictures and draws nothing.
    Request(HeroineHikari, 0);
    Frame();
    EXPECT_EQ(TalkState, TalkFadeIn);
    EXPECT_TRUE(Lines("draw").empty());
    EXPECT_TRUE(Lines("text").empty());
    EXPECT_FALSE(Lines("load image img\\char_2d\\hika_body.png").empty());
    EXPECT_FALSE(Lines("load image img\\char_2d\\citrine_body.png").empty());
    EXPECT_FALSE(Lines("load image img\\adv\\window.bmp").empty());

    // f counts frames from the request, so frame 17 is the last of the sixteen fade frames and the
    // state must be running right after the loop.
    for (int f = 2; f <= 17; ++f) {
        Frame(TalkKit::kDecide);   // presses during the fade are not seen
        SCOPED_TRACE(f);
        EXPECT_EQ(Lines("draw").size(), 4u);   // the four portrait pictures, nothing else
        EXPECT_TRUE(Lines("text").empty());
        EXPECT_TRUE(Lines("tint").empty());
    }
    EXPECT_EQ(TalkState, TalkRunning);
    EXPECT_EQ(TalkPortraitLeft.visible, 1);
    EXPECT_EQ(TalkPortraitRight.visible, 1);

    Frame(TalkKit::kDecide);   // 18th frame: still the same press, first line shown
    EXPECT_EQ(TalkStep, 1);
    EXPECT_EQ(DrawnRows(), (Rows{TalkLineTable.firstRow[0], TalkLineTable.secondRow[0], "", "", "", ""}));
    EXPECT_FALSE(Lines("load image img\\char_2d\\hika_body.png").empty());   // h3
    EXPECT_TRUE(Logged("draw " + std::to_string(TalkWindowPicture) + " at 67,364"));
    // The press made during the fade, still down, is reported at the first
    // poll after it; holding it on gives no second one.
    for (int i = 0; i < 5; ++i) Frame(TalkKit::kDecide);
    EXPECT_EQ(TalkLineIndex, 1);
    // An empty frame releases the held button, so the Tap below is a fresh press; without it the
    // Tap's press would only continue the held one and not advance.
    Frame();
    Tap();   // a new press does advance
    EXPECT_EQ(TalkLineIndex, 2);
}

TEST_F(Talk, EachPressShowsTheNextLineAndTheClosingFadeEndsIt) {
    Request(HeroineHikari, 0);
    Frames(18);
    Tap();   // f2 s: line 1 on a new page
    EXPECT_EQ(TalkLineIndex, 1);
    EXPECT_EQ(TalkWindowRows[0], TalkLineTable.firstRow[1]);
    Tap();   // h0 s: line 2
    Tap();   // d s: lines 3 and 4 together; 4 continues 3's page
    EXPECT_EQ(TalkLineIndex, 4);
    EXPECT_EQ(TalkWindowRows[0], TalkLineTable.firstRow[3]);
    EXPECT_EQ(TalkWindowRows[2], TalkLineTable.firstRow[4]);
    EXPECT_EQ(TalkWindowRows[3], TalkLineTable.secondRow[4]);
    Tap();
    Tap();
    EXPECT_EQ(TalkLineIndex, 6);
    // The press onto E: eight frames of fading with the window still up.
    Frame(TalkKit::kDecide);
    // The count starts at 1 because the pressed frame already began the fade; eight frames matches
    // a fade-out of both portraits in the fade test below.
    int fadeFrames = 1;
    while (TalkState == TalkRunning && fadeFrames < 100) {
        EXPECT_EQ(DrawnRows().size(), 6u);
        EXPECT_EQ(Lines("tint").size(), 0u);   // both portraits hidden: no dimming
        Frame();
        ++fadeFrames;
    }
    EXPECT_EQ(fadeFrames, 8);
    EXPECT_EQ(DrawnRows().size(), 6u);   // the last fade frame still shows the text
    // The fade ends with the request still up; only the next frame closes the conversation, clears
    // the request and moves TalkIndex from 0 to 1.
    EXPECT_EQ(TalkRequest, 1);
    Frame();
    EXPECT_TRUE(Lines("draw").empty());
    EXPECT_TRUE(Lines("text").empty());
    EXPECT_EQ(TalkRequest, 0);
    EXPECT_EQ(TalkIndex, 1);
    EXPECT_EQ(TalkState, TalkBegin);
    EXPECT_EQ(TalkPortraitLeft.visible, 0);
    EXPECT_EQ(TalkPortraitRight.visible, 0);
}

TEST_F(Talk, TheSpeakersPortraitIsLitAndTheOtherDimmed) {
    Request(HeroineHikari, 0);
    Frames(18);   // line 0: the heroine speaks
    // Each of the four portrait draws is preceded by a tint, and entries 0 and 2 belong to the
    // left and right sides: white for the speaker, 150 grey for the other.
    const std::vector<std::string> tints = Lines("tint");
    ASSERT_EQ(tints.size(), 4u);
    EXPECT_EQ(tints[0], "tint 255,255,255");
    EXPECT_EQ(tints[2], "tint 150,150,150");
    // Bodies stand at x 0 and 320; the faces go to each portrait's faceX and faceY, which the next
    // test checks depend only on the side.
    const std::string leftBody = "draw " + std::to_string(TalkPortraitLeft.body) + " at 0,-100";
    const std::string leftFace = "draw " + std::to_string(TalkPortraitLeft.face) + " at 120,90";
    const std::string rightBody = "draw " + std::to_string(TalkPortraitRight.body) + " at 320,-100";
    const std::string rightFace = "draw " + std::to_string(TalkPortraitRight.face) + " at 420,100";
    for (const std::string& d : {leftBody, leftFace, rightBody, rightFace}) EXPECT_TRUE(Logged(d)) << d;
    EXPECT_TRUE(Logged("blend 1 130"));
    Tap();   // line 1: the fairy speaks
    const std::vector<std::string> after = Lines("tint");
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0], "tint 150,150,150");
    EXPECT_EQ(after[2], "tint 255,255,255");
}

TEST_F(Talk, PortraitsAreCutFromTheFaceTable) {
    struct Case {
        int who, fairy, expression, side;
        const char* sheet;
        int bodyWidth, faceX, faceY;
    };
    // Cases with who 10 take their sheet from FairyId, 4 for citrine through 8 for larimae;
    // mikoto's body is 400 wide, the rest 300.
    const Case cases[] = {
        {0, 4, 3, 0, "tuki", 300, 300, 400},    {0, 4, 5, 0, "tuki", 300, 400, 0},
        {1, 4, 2, 0, "miko", 400, 400, 300},    {1, 4, 3, 0, "miko", 400, 400, 200},
        {2, 4, 5, 0, "sayo", 300, 300, 200},    {3, 4, 1, 0, "hika", 300, 300, 200},
        {10, 4, 6, 1, "citrine", 300, 400, 0},  {10, 5, 4, 1, "ruby", 300, 300, 400},
        {10, 6, 0, 1, "amethyst", 300, 300, 0}, {10, 7, 3, 1, "peridot", 300, 300, 300},
        {10, 8, 2, 1, "larimae", 300, 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        FairyId = c.fairy;
        ClearHeadlessLog();
        SetTalkPortrait(c.who, c.expression, c.side);
        // Each call loads one sheet, derives the body from 0,0 and the 100 x 100 face at the
        // table's corner, then deletes the sheet; the sheet's handle is the text after the load
        // line's last space.
        const std::vector<std::string> loads = Lines("load image");
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].find(std::string("load image img\\char_2d\\") + c.sheet + "_body.png -> "), 0u);
        const std::string sheet = loads[0].substr(loads[0].rfind(' ') + 1);
        const std::vector<std::string> derives = Lines("derive");
        ASSERT_EQ(derives.size(), 2u);
        EXPECT_EQ(derives[0].find("derive " + sheet + " 0,0 " + std::to_string(c.bodyWidth) + "x580 -> "), 0u);
        EXPECT_EQ(derives[1].find("derive " + sheet + " " + std::to_string(c.faceX) + "," +
                                  std::to_string(c.faceY) + " 100x100 -> "),
                  0u);
        EXPECT_TRUE(Logged("delete image " + sheet));
        const TalkPortrait& p = c.side == 0 ? TalkPortraitLeft : TalkPortraitRight;
        EXPECT_GT(p.body, 0);
        EXPECT_GT(p.face, 0);
        EXPECT_EQ(p.faceX, c.side == 0 ? 120 : 420);
        EXPECT_EQ(p.faceY, c.side == 0 ? 90 : 100);
    }
}

// After a valid left portrait, each call below names an expression, side, character or fairy the
// test expects refused, so none may load a sheet or replace the left pictures.
TEST_F(Talk, AMissingExpressionOrSideKeepsThePictures) {
    SetTalkPortrait(HeroineMikoto, 0, 0);
    const TalkPortrait before = TalkPortraitLeft;
    ClearHeadlessLog();
    SetTalkPortrait(HeroineMikoto, 4, 0);   // mikoto has no expression 4
    SetTalkPortrait(HeroineSayo, 6, 0);
    SetTalkPortrait(HeroineMikoto, 0, 2);
    SetTalkPortrait(7, 0, 0);
    FairyId = 9;
    SetTalkPortrait(TalkFairyPortrait, 0, 1);
    EXPECT_TRUE(Lines("load image").empty());
    EXPECT_EQ(TalkPortraitLeft.body, before.body);
    EXPECT_EQ(TalkPortraitLeft.face, before.face);
}

TEST_F(Talk, PortraitFadesTakeTheirFramesAndHideAtOnce) {
    SetTalkPortrait(HeroineTukino, 0, 0);
    SetTalkPortrait(TalkFairyPortrait, 0, 1);
    struct Case {
        bool in;
        int side;
        int frames;
        size_t drawsPerFrame;
    };
    const Case cases[] = {{true, 0, 16, 2}, {true, 1, 16, 2}, {true, 2, 16, 4},
                          {false, 0, 16, 2}, {false, 1, 16, 2}, {false, 2, 8, 4}};
    // Side 2 fades both portraits: four draws a frame instead of two, and its fade-out ends in 8
    // frames where every other case takes 16.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.in ? "in " : "out ") << c.side);
        TalkPortraitLeft.visible = 1;
        TalkPortraitRight.visible = 1;
        int frames = 0;
        uint8_t done = 0;
        while (done == 0 && frames < 100) {
            ClearHeadlessLog();
            done = c.in ? FadeInTalkPortraits(c.side) : FadeOutTalkPortraits(c.side);
            ++frames;
            EXPECT_EQ(Lines("draw").size(), c.drawsPerFrame);
        }
        EXPECT_EQ(frames, c.frames);
        // Each fade leaves the shared levels at their start values, 0 and 255, so the next case
        // and any later picture fade begin fresh.
        EXPECT_EQ(PictureFadeInAlpha, 0);
        EXPECT_EQ(PictureFadeOutAlpha, 255);
        // A fade-in leaves `visible` to its caller; a fade-out clears its side.
        EXPECT_EQ(TalkPortraitLeft.visible, c.in || c.side == 1 ? 1 : 0);
        EXPECT_EQ(TalkPortraitRight.visible, c.in || c.side == 0 ? 1 : 0);
    }
    ClearHeadlessLog();
    // Sides outside 0 to 2 return 0 at once and draw nothing.
    EXPECT_EQ(FadeInTalkPortraits(3), 0);
    EXPECT_EQ(FadeOutTalkPortraits(-1), 0);
    EXPECT_TRUE(Lines("draw").empty());
}

// A picture fade cut short elsewhere leaves the shared level part-way; the
// portraits' fade must still end, or the conversation never does.
TEST_F(Talk, PortraitFadesEndAfterAnotherFadeWasCutShort) {
    SetTalkPortrait(HeroineTukino, 0, 0);
    SetTalkPortrait(TalkFairyPortrait, 0, 1);
    struct Case {
        bool in;
        int side;
        int levelLeft;   // as the fade cut short left it
    };
    // Fade-outs start just below 255 and fade-ins just above 0, as a picture fade stopped after
    // one step would leave the shared level.
    const Case cases[] = {
        {false, 2, 255 - 16},   // a one-side fade-out left after one frame
        {false, 2, 255 - 12},   // a step-12 picture fade left after one step
        {false, 0, 255 - 8},
        {true, 2, 8},
        {true, 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.in ? "in " : "out ") << c.side << " from " << c.levelLeft);
        (c.in ? PictureFadeInAlpha : PictureFadeOutAlpha) = c.levelLeft;
        int frames = 0;
        uint8_t done = 0;
        while (done == 0 && frames < 100) {
            done = c.in ? FadeInTalkPortraits(c.side) : FadeOutTalkPortraits(c.side);
            ++frames;
        }
        EXPECT_EQ(done, 1);
        EXPECT_LE(frames, 16);
        EXPECT_EQ(PictureFadeInAlpha, 0);
        EXPECT_EQ(PictureFadeOutAlpha, 255);
    }
}

// Window rows: lines placed one after another by ShowNextTalkLine.
TEST_F(Talk, LinesFillTheWindowRowsByTheirLayout) {
    struct Line {
        const char* first;
        const char* second;
        uint8_t newPage;
    };
    struct Case {
        const char* name;
        std::vector<Line> lines;
        Rows rows;   // the six rows after the last line
        int cursor;
    };
    // Worked trace of the fourth case: a/b fill rows 0 and 1 (cursor 2), c row 2 (cursor 3), d row
    // 3 (cursor 4), then the two-row e/f fits rows 4 and 5 and the cursor wraps to 0; had a
    // two-row line come due at row 3 instead, it would start a new page as in the third case.
    const Case cases[] = {
        {"a one-row line blanks the row below it; the next starts there",
         {{"a", "b", 1}, {"c", "", 0}, {"d", "", 0}},
         {"a", "b", "c", "d", "", ""}, 4},
        {"a new page clears the window",
         {{"a", "b", 1}, {"c", "", 1}},
         {"c", "", "", "", "", ""}, 1},
        {"a two-row line due on row 3 starts a new page",
         {{"a", "", 1}, {"b", "", 0}, {"c", "", 0}, {"d", "e", 0}},
         {"d", "e", "", "", "", ""}, 2},
        {"a one-row line on row 3 and a two-row line on row 4 fill the window",
         {{"a", "b", 1}, {"c", "", 0}, {"d", "", 0}, {"e", "f", 0}},
         {"a", "b", "c", "d", "e", "f"}, 0},
        {"the cursor wraps from 6 to 0 without clearing",
         {{"a", "b", 1}, {"c", "", 0}, {"d", "", 0}, {"e", "f", 0}, {"g", "", 0}},
         {"g", "", "c", "d", "e", "f"}, 1},
        {"a line due on the last row starts a new page",
         {{"a", "b", 1}, {"c", "d", 0}, {"e", "", 0}, {"f", "", 0}},
         {"f", "", "", "", "", ""}, 1},
        {"an empty first row stays blank above the second",
         {{"a", "", 1}, {"", "b", 0}},
         {"a", "", "b", "", "", ""}, 3},
        {"a blank line with a new page shows a blank page",
         {{"a", "b", 1}, {"", "", 1}},
         {"", "", "", "", "", ""}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TalkLineIndex = 0;
        for (const Line& l : c.lines) AddTalkLine(l.first, l.second, 0, l.newPage);
        TalkLineIndex = 0;
        TalkShownOnce = 0;
        TalkRowCursor = 0;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            // ShowNextTalkLine clears TalkAdvance, as the checks below confirm, so each line must
            // be made due again.
            TalkAdvance = 1;
            ShowNextTalkLine();
        }
        // After n lines the index sits on the last one, n - 1.
        EXPECT_EQ(TalkLineIndex, static_cast<int>(c.lines.size()) - 1);
        Rows rows(TalkWindowRows, TalkWindowRows + TalkWindowRowCount);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(TalkRowCursor, c.cursor);
        EXPECT_EQ(TalkAdvance, 0);
        EXPECT_EQ(TalkLineShown, 1);
    }
}

TEST_F(Talk, NoLineIsShownUnlessOneIsDue) {
    AddTalkLine("a", "", 0, 1);
    AddTalkLine("b", "", 0, 0);
    TalkLineIndex = 0;
    TalkAdvance = 1;
    // The first call shows line a, a one-row line leaving the cursor at 1; the second call, with
    // nothing due, must change neither the index nor the cursor.
    ShowNextTalkLine();
    ShowNextTalkLine();   // nothing due
    EXPECT_EQ(TalkLineIndex, 0);
    EXPECT_EQ(TalkRowCursor, 1);
}

TEST_F(Talk, TheLineTableDropsLinesPastItsTwenty) {
    for (int i = 0; i < TalkLineCapacity + 3; ++i) AddTalkLine("x", "", 1, 0);
    // Appends past the capacity are dropped, so the fill index stops at TalkLineCapacity.
    EXPECT_EQ(TalkLineIndex, TalkLineCapacity);
    TalkLineIndex = 0;
    TalkShownOnce = 0;
    for (int i = 0; i < TalkLineCapacity + 3; ++i) {
        TalkAdvance = 1;
        ShowNextTalkLine();
    }
    // Extra due presses past the table's end keep the index on its last line instead of running
    // off.
    EXPECT_EQ(TalkLineIndex, TalkLineCapacity - 1);   // the last line stays current
}

TEST_F(Talk, OneFontServesEveryConversation) {
    int fontsMade = 0;
    for (int k = 0; k < 4; ++k) {
        // Conversations 2, 5, 8 and 11 are each the third of a stage, the after-boss talk by the
        // timeline numbering k / 3 and k % 3.
        Request(HeroineSayo, 3 * k + 2);   // after-boss talks
        Frame();
        fontsMade += static_cast<int>(Lines("font").size());
        const int font = TalkFont;
        // Forcing TalkEnd closes the conversation on the next frame without playing its lines; the
        // font handle must outlive it for reuse.
        TalkState = TalkEnd;
        Frame();
        EXPECT_EQ(TalkRequest, 0);
        EXPECT_EQ(TalkFont, font);
    }
    EXPECT_EQ(fontsMade, 1);
    EXPECT_GT(TalkFont, 0);
}

TEST_F(Talk, AConversationWithoutAScriptEndsAtOnce) {
    // An index with no script still clears the request and moves TalkIndex to k + 1, so a timeline
    // never waits on it.
    for (int k : {15, -1, 40}) {
        SCOPED_TRACE(k);
        Request(HeroineTukino, k);
        Frame();
        EXPECT_EQ(TalkRequest, 0);
        EXPECT_EQ(TalkIndex, k + 1);
        EXPECT_EQ(TalkState, TalkBegin);
    }
    // A heroine number past the four with scripts ends the same way.
    HeroineId = 4;
    TalkIndex = 0;
    TalkRequest = 1;
    Frame();
    EXPECT_EQ(TalkRequest, 0);
}

// Shift-JIS rows are drawn as they stand.
class TalkDrawn : public TalkKit {
protected:
    // Passing true makes the headless screen draw real pixels so glyphs can be counted.
    TalkDrawn() : TalkKit(true) {}
};

TEST_F(TalkDrawn, AJapaneseRowIsDrawnInTheWindow) {
    // "konnichiwa, sekai" and a half-width "ABC" after full-width kana.
    static const char kRow[] = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x81\x41\x90\xa2\x8a\x45" "ABC";
    // Window rows hold at most 46 bytes, the limit the script layout test enforces.
    ASSERT_LE(sizeof kRow - 1, 46u);
    CreateTalkFont();
    // With no window picture drawn, the pixel counts below see text only; the solid window at
    // 67,364 would light the second row's band too.
    TalkWindowPicture = -1;
    AddTalkLine(kRow, "", 0, 1);
    TalkLineIndex = 0;
    TalkAdvance = 1;
    ShowNextTalkLine();
    ClearDrawTarget();
    ClearHeadlessLog();
    DrawTalk();
    EXPECT_TRUE(Logged(TextLine(0, kRow)));
    auto lit = [](uint32_t c) { return c != 0; };
    // Row 0's text sits at y 367 and row 1's at 387, so these two bands split the rows and row 1,
    // left empty, must stay unlit.
    const int row0 = CountPixels(60, 364, 640, 387, lit);
    const int row1 = CountPixels(60, 388, 640, 407, lit);
    EXPECT_GT(row0, 200);   // eight glyphs of size 20
    EXPECT_EQ(row1, 0);
    // The text colour (190, 190, 245) shows in the glyphs' strokes.
    const int bluish = CountPixels(60, 364, 640, 387, [](uint32_t c) {
        // The mask reads the red and blue bytes from the packed pixel, red in bits 16 to 23 and
        // blue in the low byte.
        const int r = (c >> 16) & 0xFF, b = c & 0xFF;
        return b > 200 && r > 150 && r < 220;
    });
    EXPECT_GT(bluish, 20);
}

}  // namespace
