// The scene machine and the run in progress: plain globals, zero at program
// start, never saved.
#pragma once

#include <cstdint>

// Each state is its own type so a switch that misses one of its values is a
// warning; the values still read and compare as numbers.
enum SceneId : int {
    SceneNewRun = 0,
    SceneQuit = 1,
    SceneTitle = 2,
    SceneBattle = 3,
};

enum BattleStateId : int {
    BattleSelectStart = 0,
    BattleSelect = 1,
    BattleStageLoad = 2,
    BattlePlay = 3,
    BattleStageClear = 4,
    BattleContinue = 5,
    BattleRunEnd = 6,
};

enum TitleStateId : int {
    TitleStateLogo = 0,
    TitleStateMenu = 1,
    TitleStateStart = 2,
    TitleStateFreeMode = 3,
    TitleStateOptions = 4,
    TitleStateFadeIn = 5,
    TitleStateLoad = 6,                     // the title's load step: menu without the logo
    TitleStateQuit = 7,
};

constexpr int TitleCountdownStart = 1920;   // title frames before the attract demo

// SceneState
extern SceneId TopScene;
extern BattleStateId BattleState;
extern TitleStateId TitleState;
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
// Fairies are numbered after the heroines; the tables by fairy start at zero.
constexpr int FairyCitrine = 4;
constexpr int FairyRuby = 5;
constexpr int FairyAmethyst = 6;
constexpr int FairyPeridot = 7;
constexpr int FairyLarimae = 8;
constexpr int FairyCount = 5;
constexpr int FairyIndex(int fairyId) { return fairyId - FairyCitrine; }
constexpr bool IsFairy(int fairyId) { return fairyId >= FairyCitrine && fairyId <= FairyLarimae; }
extern int FairyId;             // FairyCitrine .. FairyLarimae
extern int SkillSlots[3];       // skill numbers 0-4
extern int EquippedItem;        // 0-6, 7 none
