// The scene machine and the run in progress: plain globals, zero at program
// start, never saved.
#pragma once

#include <cstdint>

// TopScene values
constexpr int SceneNewRun = 0;
constexpr int SceneQuit = 1;
constexpr int SceneTitle = 2;
constexpr int SceneBattle = 3;

// BattleState values
constexpr int BattleSelectStart = 0;
constexpr int BattleSelect = 1;
constexpr int BattleStageLoad = 2;
constexpr int BattlePlay = 3;
constexpr int BattleStageClear = 4;
constexpr int BattleContinue = 5;
constexpr int BattleRunEnd = 6;

// TitleState values
constexpr int TitleStateLogo = 0;
constexpr int TitleStateMenu = 1;
constexpr int TitleStateStart = 2;
constexpr int TitleStateFreeMode = 3;
constexpr int TitleStateOptions = 4;
constexpr int TitleStateFadeIn = 5;
constexpr int TitleStateLoad = 6;           // the title's load step: menu without the logo
constexpr int TitleStateQuit = 7;

constexpr int TitleCountdownStart = 1920;   // title frames before the attract demo

// SceneState
extern int TopScene;            // 0 new run, 1 quit, 2 title, 3 battle
extern int BattleState;         // 0 select start, 1 select, 2 stage load, 3 play, 4 stage clear, 5 continue, 6 run end
extern int TitleState;          // 0 logo, 1 menu, 2 start, 3 free mode, 4 options, 5 fade-in, 6 load, 7 quit
extern int TitleCountdown;
extern uint8_t Paused;
extern uint8_t BattleLeft;      // the last battle was left by the pause menu or a death slide
extern uint8_t FreeMode;
extern uint8_t TutorialPending;

// RunProgress
extern int StageIndex;          // 0-4
extern int StageSetIndex;       // always equal to StageIndex; indexes the per-stage tables
extern int TalkIndex;           // 3 x stage + part
extern int ContinueCount;
extern int StageFrame;
extern uint8_t TalkRequest;
extern uint8_t BossHold;
extern uint8_t StageClearShown;

// Loadout of the run
constexpr int HeroineTukino = 0;
constexpr int HeroineMikoto = 1;
constexpr int HeroineSayo = 2;
constexpr int HeroineHikari = 3;
constexpr int HeroineCount = 4;
extern int HeroineId;           // 0 tukino, 1 mikoto, 2 sayo, 3 hikari
extern int FairyId;             // 4 citrine .. 8 larimae
extern int SkillSlots[3];       // skill numbers 0-4
extern int EquippedItem;        // 0-6, 7 none
