// The character select before each stage, and the prologue of a new story run.
#pragma once

#include <cstdint>

enum SelectStateId : int {
    SelectFadeIn = 0,
    SelectHeroine = 1,
    SelectFairy = 2,
    SelectSkills = 3,
    SelectItem = 4,
    SelectFadeOut = 5,
    SelectPrologue = 6,
    SelectStageFadeIn = 7,
};

constexpr int StatBarCount = 5;        // hit points, attack, defence, speed, gauge charge

extern SelectStateId SelectState;
extern int HeroineCursor;              // 0 .. HeroinesAvailable - 1
extern int FairyCursor;                // 0 .. FairiesAvailable - 1 (fairy FairyCursor + 4)
extern int SkillCursor;                // 0 .. FairyLevel[FairyId]
extern int SkillSlotCursor;            // slot being chosen 0-2; 3 while the item is chosen
extern int ItemCursor;                 // 0-7, ItemNone (7) for none
extern uint8_t LeftArrowKicked;
extern uint8_t RightArrowKicked;
extern int ArrowKickCountdown;         // shared by both arrows
extern int PrologueStep;               // 0-5

// Bar widths in pixels by heroine / fairy (FairyCursor) / item, per stat.
extern const int32_t StatBarBase[4][StatBarCount];
extern const int32_t StatBarFairyBonus[5][StatBarCount];
extern const int32_t StatBarItemBonus[8][StatBarCount];

// Pictures of the select screen and the prologue.
extern int BodySheets[4];
extern int SelectFrame;
extern int StatBarPicture;
extern int FairyPortraits[5];
extern int SkillPictures[5][5];
extern int SelectSkillIcons[5][5];
extern int FairyWritings[5];
extern int PrologueBack;
extern int PrologueOpening;
extern int ProloguePictures[4];
extern int SelectArrows[2];
extern int NamePlates[4];
extern int ItemIcons[8];

// Releases every picture and sound, loads the select screen's, starts its music.
void LoadSelectScreen();
// One frame: ends by setting BattleState to the stage load, or cancels to the title.
void RunSelectScreen();
// One frame of the prologue; true on the frame it ends.
bool RunPrologue();
