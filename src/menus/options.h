// The options scene: settings (key assignment, difficulty, voice, screen
// mode), the story score tables and the credits, on three tabs.
#pragma once

#include <cstdint>

// OptionTab values
constexpr int OptionTabSettings = 0;
constexpr int OptionTabScores = 1;
constexpr int OptionTabCredits = 2;

// SettingsRow values
constexpr int SettingsRowKeys = 0;
constexpr int SettingsRowDifficulty = 1;
constexpr int SettingsRowVoice = 2;
constexpr int SettingsRowScreenMode = 3;

extern int OptionsLoaded;            // 0: the scene loads its pictures on its next frame
extern int OptionTab;
extern uint8_t SettingsPageActive;   // the settings page has the input
extern int SettingsRow;
extern int KeyAssignStep;            // 0 idle; 1-4 asking for the button of role 1-4; 5 within the completing frame
extern int DifficultyChoice;         // working copies of the settings, taken the first time the page runs
extern uint8_t VoiceChoice;
extern uint8_t WindowChoice;

extern int DifficultyPictures[4];    // 0 row label; 1-3 difficulty 0-2
extern int KeyPictures[13];          // 0 row label; 1-4 role names; 5-12 the buttons 0x10 .. 0x800
extern int OptionTabs[3];
extern int ScreenModePictures[3];    // 0 row label; 1 windowed; 2 full screen
extern int VoicePictures[3];         // 0 row label; 1 on; 2 off
extern int ScoreRankLabels[5];
extern int ScoreFairyIcons[5];
extern int ScoreDigits[11];
extern int ScoreDifficultyPictures[3];
extern int OptionsBack;
extern int ScoreBack;
extern int CreditsPicture;

// The working copies of the settings page are taken once per program run.
extern bool OptionChoicesTaken;

void RunOptions();
void LoadOptions();
void UpdateOptionTabs();
void RunSettingsPage();
void DrawScoreTables();
void DrawCredits();

// The player switched window / full screen with the kit's key: the setting
// and the page follow, and the choice is saved so the next start matches.
void FollowWindowModeSwitch();
// The game ends in the middle of a key assignment: the keys go back to the
// last finished one, and no assignment runs.
void UndoUnfinishedKeyAssignment();
