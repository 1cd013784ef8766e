/*
 * Runs a conversation frame by frame over shared globals. RunTalk moves through four states.
 * TalkBegin resets state, fills the line table through the heroine's filler and loads both
 * starting portraits. TalkFadeIn fades them in. In TalkRunning, a press makes a line due and
 * advances TalkStep, then the step function runs and DrawTalk draws. TalkEnd releases the request
 * and moves TalkIndex on. ShowNextTalkLine places table lines into the six window rows.
 * SetTalkPortrait cuts pictures from character sheets, and the fade functions report completion so
 * script codes can wait on them.
 */
#include "talk/talk.h"

#include "frame/fades.h"
#include "frame/input.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "platform/kit.h"

TalkLineTableType TalkLineTable;
TalkStateId TalkState;
int TalkStep;
int TalkLineIndex;
const char* TalkWindowRows[TalkWindowRowCount];
int TalkRowCursor;
uint8_t TalkAdvance;
uint8_t TalkLineShown;
uint8_t TalkShownOnce;
TalkPortrait TalkPortraitLeft, TalkPortraitRight;
int TalkWindowPicture;
int TalkFont;
bool TalkFontMade = false;
int TalkPauseCounter;

namespace {

// Face x marking an expression a sheet lacks; SetTalkPortrait then keeps the old pictures.
constexpr int kNone = -1;
constexpr const char* kTalkWindowFile = "img\\adv\\window.bmp";
constexpr const char* kTalkFontName = "FONT_GENO";
constexpr int kTalkFontSize = 20;

const char* RowText(const char* text) { return text != nullptr ? text : ""; }

bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

}  // namespace

// Indexed by heroine code, with faces row k being expression k: for entry 1, expression 2 cuts the
// face at (400, 300).
const TalkFaceEntry TalkFaceTable[4] = {
    {"img\\char_2d\\tuki_body.png", 300,
     {{300, 0}, {300, 100}, {300, 200}, {300, 400}, {300, 300}, {400, 0}, {kNone, 0}}},
    {"img\\char_2d\\miko_body.png", 400,
     {{400, 0}, {400, 100}, {400, 300}, {400, 200}, {kNone, 0}, {kNone, 0}, {kNone, 0}}},
    {"img\\char_2d\\sayo_body.png", 300,
     {{300, 0}, {300, 100}, {kNone, 0}, {300, 300}, {kNone, 0}, {300, 200}, {kNone, 0}}},
    {"img\\char_2d\\hika_body.png", 300,
     {{300, 0}, {300, 200}, {300, 400}, {300, 100}, {kNone, 0}, {300, 300}, {kNone, 0}}},
};

// All five fairy sheets share this layout: expression 5 missing, expression 6 at (400, 0).
#define FAIRY_FACES {{300, 0}, {300, 100}, {300, 200}, {300, 300}, {300, 400}, {kNone, 0}, {400, 0}}
const TalkFaceEntry TalkFairyFaceTable[5] = {
    {"img\\char_2d\\citrine_body.png", 300, FAIRY_FACES},
    {"img\\char_2d\\ruby_body.png", 300, FAIRY_FACES},
    {"img\\char_2d\\amethyst_body.png", 300, FAIRY_FACES},
    {"img\\char_2d\\peridot_body.png", 300, FAIRY_FACES},
    {"img\\char_2d\\larimae_body.png", 300, FAIRY_FACES},
};
#undef FAIRY_FACES

void CreateTalkFont() {
    TalkFont = CreateFontToHandle(kTalkFontName, kTalkFontSize, 0, 3, -1, -1, 0, -1, -1);
    TalkFontMade = true;
}

void PrepareTalk() {
    PrepareFont(kTalkFontName, kTalkFontSize);
    PrepareImageFile(kTalkWindowFile);
    // Every heroine sheet is prepared, but only the current fairy's sheet, and none when FairyId
    // is not a fairy.
    for (const TalkFaceEntry& entry : TalkFaceTable) PrepareImageFile(entry.sheet);
    if (IsFairy(FairyId)) PrepareImageFile(TalkFairyFaceTable[FairyIndex(FairyId)].sheet);
}

void BeginTalk() {
    // One font for the whole program: the kit holds only 40.
    if (!TalkFontMade) CreateTalkFont();
    // TalkAdvance and TalkPauseCounter are not reset here; the fade-in and the 'x' code set them.
    // The window rows are not cleared either, so a layout's leading '/' is what empties them.
    TalkLineIndex = 0;
    TalkRowCursor = 0;
    TalkShownOnce = 0;
    TalkLineShown = 0;
    TalkStep = 0;
    TalkState = TalkBegin;
    TalkRequest = 1;
    TalkWindowPicture = LoadImageFile(kTalkWindowFile);
}

void AddTalkLine(const char* firstRow, const char* secondRow, int speaker, uint8_t newPage) {
    // Lines past the twentieth are dropped; FillTalkFromScript then resets the index to 0.
    if (TalkLineIndex < 0 || TalkLineIndex >= TalkLineCapacity) return;   // a full table drops the line
    TalkLineTable.firstRow[TalkLineIndex] = firstRow;
    TalkLineTable.secondRow[TalkLineIndex] = secondRow;
    TalkLineTable.speaker[TalkLineIndex] = speaker;
    TalkLineTable.newPage[TalkLineIndex] = newPage;
    TalkLineIndex += 1;
}

void ClearTalkWindow() {
    for (const char*& row : TalkWindowRows) row = "";
    TalkRowCursor = 0;
}

void ShowNextTalkLine() {
    if (TalkAdvance == 0) return;
    TalkAdvance = 0;
    if (TalkShownOnce != 0 && TalkLineIndex < TalkLineCapacity - 1) TalkLineIndex += 1;
    const int line = TalkLineIndex;
    const char* first = RowText(TalkLineTable.firstRow[line]);
    const char* second = RowText(TalkLineTable.secondRow[line]);
    if (TalkLineTable.newPage[line] != 0) ClearTalkWindow();
    // A two-row line never starts on row 3; and a line always needs the row
    // below its first, so one due on the last row starts a new page.
    if ((!IsEmpty(second) && TalkRowCursor == 3) || TalkRowCursor >= TalkWindowRowCount - 1 ||
        TalkRowCursor < 0)
        ClearTalkWindow();
    // Examples: at cursor 4, a two-row line fills rows 4 and 5 and the cursor wraps to 0 without a
    // clear. At cursor 3, a two-row line clears first, fills rows 0 and 1, and leaves the cursor
    // at 2. A one-row line also writes its empty second row.
    TalkWindowRows[TalkRowCursor] = first;
    TalkWindowRows[TalkRowCursor + 1] = second;
    TalkRowCursor += 1;
    if (!IsEmpty(second)) TalkRowCursor += 1;
    if (TalkRowCursor >= TalkWindowRowCount) TalkRowCursor = 0;
    TalkShownOnce = 1;
    // Lets RunTalk accept the next press.
    TalkLineShown = 1;
}

void SetTalkPortrait(int who, int expression, int side) {
    const TalkFaceEntry* entry = nullptr;
    if (who >= 0 && who < 4) {
        entry = &TalkFaceTable[who];
    } else if (who == TalkFairyPortrait && IsFairy(FairyId)) {
        entry = &TalkFairyFaceTable[FairyIndex(FairyId)];
    }
    // An unknown character, expression or side keeps the pictures shown.
    if (entry == nullptr || expression < 0 || expression > 6 || (side != 0 && side != 1)) return;
    const int faceX = entry->faces[expression][0];
    const int faceY = entry->faces[expression][1];
    if (faceX == kNone) return;
    // The body is the sheet's left bodyWidth x 580 pixels, the face a 100 x 100 cut; the sheet
    // handle is deleted afterwards.
    const int sheet = LoadImageFile(entry->sheet);
    const int body = DeriveImage(0, 0, entry->bodyWidth, 580, sheet);
    const int face = DeriveImage(faceX, faceY, 100, 100, sheet);
    DeleteImage(sheet, 0);
    // visible is left unchanged, so a hidden side stays hidden until a fade-in sets it.
    TalkPortrait& portrait = side == 0 ? TalkPortraitLeft : TalkPortraitRight;
    portrait.body = body;
    portrait.face = face;
    // The face position depends on the side, not the character.
    portrait.faceX = TalkFaceX[side];
    portrait.faceY = TalkFaceY[side];
}

namespace {

constexpr int kLeftBodyX = TalkBodyX[0], kRightBodyX = TalkBodyX[1], kBodyY = TalkBodyY;

int16_t Coord(int v) { return static_cast<int16_t>(v); }

}  // namespace

// The pictures of one fade share the kit's one fade level, each call taking a
// step. A fade cut short elsewhere (a scene left mid-fade) leaves that level
// part-way, and the level may then run out on another picture than the last:
// so any picture's completion ends the fade and puts the level back, or the
// conversation would wait for ever.
uint8_t FadeInTalkPortraits(int side) {
    const TalkPortrait& l = TalkPortraitLeft;
    const TalkPortrait& r = TalkPortraitRight;
    bool done = false;
    switch (side) {
    // Each side fades its face, then its body; fading both sides passes 4 where one side passes 8.
    case 0:
        done |= FadeInPicture(l.face, Coord(l.faceX), Coord(l.faceY), 8);
        done |= FadeInPicture(l.body, kLeftBodyX, kBodyY, 8);
        break;
    case 1:
        done |= FadeInPicture(r.face, Coord(r.faceX), Coord(r.faceY), 8);
        done |= FadeInPicture(r.body, kRightBodyX, kBodyY, 8);
        break;
    case 2:
        done |= FadeInPicture(l.face, Coord(l.faceX), Coord(l.faceY), 4);
        done |= FadeInPicture(l.body, kLeftBodyX, kBodyY, 4);
        done |= FadeInPicture(r.face, Coord(r.faceX), Coord(r.faceY), 4);
        done |= FadeInPicture(r.body, kRightBodyX, kBodyY, 4);
        break;
    default:
        break;
    }
    if (done) PictureFadeInAlpha = 0;
    return done ? 1 : 0;
}

uint8_t FadeOutTalkPortraits(int side) {
    TalkPortrait& l = TalkPortraitLeft;
    TalkPortrait& r = TalkPortraitRight;
    bool done = false;
    switch (side) {
    case 0:
        // visible is cleared at once, so DrawTalk stops drawing this side while it fades out.
        l.visible = 0;
        done |= FadeOutPicture(l.face, Coord(l.faceX), Coord(l.faceY), 8);
        done |= FadeOutPicture(l.body, kLeftBodyX, kBodyY, 8);
        break;
    case 1:
        r.visible = 0;
        done |= FadeOutPicture(r.face, Coord(r.faceX), Coord(r.faceY), 8);
        done |= FadeOutPicture(r.body, kRightBodyX, kBodyY, 8);
        break;
    case 2:
        l.visible = 0;
        r.visible = 0;
        done |= FadeOutPicture(l.face, Coord(l.faceX), Coord(l.faceY), 8);
        done |= FadeOutPicture(l.body, kLeftBodyX, kBodyY, 8);
        done |= FadeOutPicture(r.face, Coord(r.faceX), Coord(r.faceY), 8);
        done |= FadeOutPicture(r.body, kRightBodyX, kBodyY, 8);
        break;
    default:
        break;
    }
    if (done) PictureFadeOutAlpha = 255;
    return done ? 1 : 0;
}

void DrawTalk() {
    const int line = TalkLineIndex >= 0 && TalkLineIndex < TalkLineCapacity ? TalkLineIndex : 0;
    const int speaker = TalkLineTable.speaker[line];
    if (TalkPortraitLeft.visible != 0) {
        // The speaking side is drawn at full brightness, the other tinted to 150 of 255.
        const int v = speaker == 0 ? 255 : 150;
        SetDrawTint(v, v, v);
        DrawImageAtPoint(kLeftBodyX, kBodyY, TalkPortraitLeft.body, 1);
        DrawImageAtPoint(TalkPortraitLeft.faceX, TalkPortraitLeft.faceY, TalkPortraitLeft.face, 1);
        SetDrawTint(255, 255, 255);
    }
    if (TalkPortraitRight.visible != 0) {
        const int v = speaker == 1 ? 255 : 150;
        SetDrawTint(v, v, v);
        DrawImageAtPoint(kRightBodyX, kBodyY, TalkPortraitRight.body, 1);
        DrawImageAtPoint(TalkPortraitRight.faceX, TalkPortraitRight.faceY, TalkPortraitRight.face, 1);
        SetDrawTint(255, 255, 255);
    }
    SetBlendMode(1, 130);
    DrawImageAtPoint(67, 364, TalkWindowPicture, 1);
    SetBlendMode(0, 255);
    // Rows are drawn 20 pixels apart from y 367, so row 5 is at y 467.
    for (int row = 0; row < TalkWindowRowCount; ++row)
        DrawTextWithFont(70, 367 + 20 * row, RowText(TalkWindowRows[row]), PackColour(190, 190, 245),
                         TalkFont, 0, 0);
}

void RunTalk(int conversation) {
    const int heroine = HeroineId;
    // known: heroine and conversation in range and both script functions present.
    const bool known = heroine >= 0 && heroine < 4 && conversation >= 0 &&
                       conversation < TalkConversationCount &&
                       TalkScriptTable[heroine][TalkFiller][conversation] != nullptr &&
                       TalkScriptTable[heroine][TalkStepper][conversation] != nullptr;
    // A conversation without a script ends at once instead of holding the battle.
    if (!known) TalkState = TalkEnd;
    // With an unknown conversation the state is TalkEnd, so the end case runs this same frame and
    // the conversation is skipped.
    switch (TalkState) {
    case TalkBegin:
        BeginTalk();
        TalkScriptTable[heroine][TalkFiller][conversation]();
        SetTalkPortrait(heroine, 0, 0);
        // Heroine on the left, fairy on the right, both expression 0, hidden until the fade-in
        // completes.
        SetTalkPortrait(TalkFairyPortrait, 0, 1);
        TalkState = TalkFadeIn;
        break;
    case TalkFadeIn:
        if (FadeInTalkPortraits(2) != 0) {
            TalkState = TalkRunning;
            TalkPortraitLeft.visible = 1;
            TalkPortraitRight.visible = 1;
            // A line is due, so case 0's 's' shows the first line on the first running frame
            // without a press.
            TalkAdvance = 1;
        }
        break;
    case TalkRunning:
        // A press counts only once a line is shown; it makes a line due and moves past the waiting
        // case.
        if (TalkLineShown != 0 && PollButtonPress(PadKeyboardAndFirst, KeyMasks[0]) == 1) {
            TalkAdvance = 1;
            TalkStep += 1;
        }
        TalkScriptTable[heroine][TalkStepper][conversation]();
        DrawTalk();
        break;
    case TalkEnd:
        // Returning to TalkBegin lets the next call start the next conversation afresh.
        TalkRequest = 0;
        TalkIndex += 1;
        TalkState = TalkBegin;
        break;
    default:
        break;
    }
}
