/*
 * Storage for the scene state, run progress and loadout globals declared in the header; the title,
 * free-mode and battle code read and change them directly.
 */
#include "frame/scene.h"

SceneId TopScene;
BattleStateId BattleState;
TitleStateId TitleState;
int TitleCountdown;
uint8_t Paused;
uint8_t BattleLeft;
uint8_t FreeMode;
uint8_t TutorialPending;

int StageIndex;
int StageSetIndex;
int TalkIndex;
int ContinueCount;
int StageFrame;
uint8_t TalkRequest;
uint8_t BossHold;
uint8_t StageClearShown;

int HeroineId;
int FairyId;
int SkillSlots[3];
int EquippedItem;
