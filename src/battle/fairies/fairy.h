// The fairy companion: its flight, the skill casting and the skills' costs.
// (The chosen slot, SelectedSkillSlot, is part of the loadout: menus/select.h.)
#pragma once

#include <cstdint>

constexpr int FairyCitrine = 4;
constexpr int FairyRuby = 5;
constexpr int FairyAmethyst = 6;
constexpr int FairyPeridot = 7;
constexpr int FairyLarimae = 8;

extern int32_t FairyX, FairyY;     // top-left of the 16 x 16 fairy
extern uint8_t SkillActive;        // the selected skill runs
extern int32_t SkillPhase;         // step of the running skill

// The chosen fairy's pictures, loaded with the heroine's.
extern int FairySprites[4];        // 16 x 16
extern int SparklePictures[12];    // 10 x 10
extern int SkillIcons[5];          // 29 x 29
extern int CastPicture;

void UpdateFairy();

// One sparkle of kind 0, 3, 4 or 5 at (x, y).
void SpawnSparkle(int32_t kind, int32_t x, int32_t y);

// Cost in gauge units of the skill in slot row (0-2) of SkillSlots.
int32_t GetCitrineSkillCost(int32_t row);
int32_t GetRubySkillCost(int32_t row);
int32_t GetAmethystSkillCost(int32_t row);
int32_t GetPeridotSkillCost(int32_t row);
int32_t GetLarimaeSkillCost(int32_t row);
using SkillCostLookup = int32_t (*)(int32_t row);
extern const SkillCostLookup SkillCostLookupTable[5];   // by FairyId - 4

// The fairy's own skill pictures, loaded with the heroine's.
void LoadCitrinePictures();
void LoadRubyPictures();
void LoadAmethystPictures();
void LoadPeridotPictures();
void LoadLarimaePictures();
