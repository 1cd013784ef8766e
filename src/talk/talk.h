// The conversation engine: line table, six-row text window, portraits that
// fade and dim, and the per-frame driver that runs the scripted steps.
#pragma once

#include <cstdint>

enum TalkStateId : int {
    TalkBegin = 0,
    TalkFadeIn = 1,                         // the portraits fade in
    TalkRunning = 2,
    TalkEnd = 3,
};

constexpr int TalkLineCapacity = 20;
constexpr int TalkWindowRowCount = 6;
constexpr int TalkConversationCount = 15;   // 3 per stage over 5 stages
constexpr int TalkFairyPortrait = 10;       // `who` of the current fairy

// Where each side (0 left, the heroine; 1 right) draws its body, whose top 100
// pixels lie above the screen, and its 100 x 100 face over it.
constexpr int TalkBodyX[2] = {0, 320};
constexpr int TalkBodyY = -100;
constexpr int TalkFaceX[2] = {120, 420};
constexpr int TalkFaceY[2] = {90, 100};

// TalkLineTable: four parallel arrays; the texts live for the whole program.
struct TalkLineTableType {
    const char* firstRow[TalkLineCapacity];
    const char* secondRow[TalkLineCapacity];
    int speaker[TalkLineCapacity];   // 0 heroine (left lit), 1 the other side (right lit)
    int newPage[TalkLineCapacity];   // clear the window before placing the line
};

struct TalkPortrait {
    int body;
    int face;
    int faceX, faceY;
    uint8_t visible;
};

// One character's sheet: body width (height 580) and the top-left corner of
// each expression's 100 x 100 face; x -1 where the expression is missing.
struct TalkFaceEntry {
    const char* sheet;
    int bodyWidth;
    int faces[7][2];
};

extern TalkLineTableType TalkLineTable;
extern TalkStateId TalkState;
extern int TalkStep;
extern int TalkLineIndex;
extern const char* TalkWindowRows[TalkWindowRowCount];
extern int TalkRowCursor;
extern uint8_t TalkAdvance;     // a line is due
extern uint8_t TalkLineShown;   // decide presses are accepted
extern uint8_t TalkShownOnce;
extern TalkPortrait TalkPortraitLeft, TalkPortraitRight;
extern int TalkWindowPicture;
extern int TalkFont;
extern bool TalkFontMade;          // one font for the whole program: the kit holds only 40
extern int TalkPauseCounter;

// Heroine codes 0-3 and the fairy (10, by FairyId).
extern const TalkFaceEntry TalkFaceTable[4];
extern const TalkFaceEntry TalkFairyFaceTable[5];   // FairyId 4-8

using TalkScriptFunction = void (*)();
constexpr int TalkFiller = 0;
constexpr int TalkStepper = 1;
// Per heroine: fillers and step functions of conversations 0-14; entry 15 empty.
extern const TalkScriptFunction TalkScriptTable[4][2][16];

// One frame of conversation number `conversation` (the caller passes TalkIndex).
void RunTalk(int conversation);
void BeginTalk();
// Opens the conversation font and decodes the window and every portrait
// sheet a stage's conversations may show, during the stage load: no hitch at
// a conversation's start.
void PrepareTalk();
void CreateTalkFont();
void AddTalkLine(const char* firstRow, const char* secondRow, int speaker, uint8_t newPage);
void ClearTalkWindow();
void ShowNextTalkLine();
void SetTalkPortrait(int who, int expression, int side);
uint8_t FadeInTalkPortraits(int side);
uint8_t FadeOutTalkPortraits(int side);
void DrawTalk();
