// The fairy companion: her flight and sparkles, the skill casting, the skill
// aura and skill shots the skills share, and the table of the five fairies'
// skills and costs.
#pragma once

#include <cstdint>

#include "frame/scene.h"

constexpr int SkillsPerFairy = 5;

extern int32_t FairyX, FairyY;     // top-left of the 16 x 16 fairy
extern double FairyHeading;
extern int32_t IdleWait;           // countdown to the next idle-animation draw
extern uint8_t IdlePlaying;
extern int32_t IdleCycles;         // 1-4 cycles of 24 frames
extern int32_t IdleCounter;
extern int32_t TrailCountdown;

// Casting.
extern int SelectedSkillSlot;      // the cast slot 0-2, reset at every select set-up
extern int32_t CastWindow;         // frames left of the slot choice
extern uint8_t SkillActive;        // the selected skill runs
extern int32_t SkillPhase;         // step of the running skill
struct CastFlashState {
    int32_t radius;
    int32_t alpha;
    int32_t count;
};
extern CastFlashState CastFlash[FairyCount];   // by FairyIndex(FairyId)

// The chosen fairy's pictures, loaded with the heroine's.
extern int FairySprites[4];        // 16 x 16
extern int SparklePictures[12];    // 10 x 10
extern int SkillIcons[5];          // 29 x 29
extern int CastPicture;
// The fairy's skill pictures, filled by her loader.
extern int SkillShotOrWavePictures[8];        // her spinning star, gem, leaf or drop; Ruby's wave
extern int SkillPillarOrCrystalPictures[4];   // Ruby's flame pillar, Amethyst's and Larimae's crystal
extern int SkillSparkleOrShieldPictures[3];   // Ruby's sparkle, Larimae's shield
extern int SkillBeamOrRingPicture;            // Ruby's beam, Larimae's ring
extern int SkillSweepBeamPicture;             // Ruby's sweeping beam

struct Sparkle {
    uint8_t active;
    int32_t animSlot;      // 22 + index within its kind
    int32_t x, y;
    int32_t dx;            // subtracted from x every frame
    int32_t dy;            // added to y every frame
    int32_t alpha;
    int32_t variant;       // sequence within animation set 22
};
constexpr int SparkleKinds = 6;
constexpr int SparklesPerKind = 40;
extern Sparkle SparklePool[SparkleKinds][SparklesPerKind];

// Skill operations and their costs in gauge units, skill numbers 0-4.
using SkillOperation = void (*)();
struct FairySkillRow {
    SkillOperation skills[SkillsPerFairy];
    int32_t costs[SkillsPerFairy];
};
extern const FairySkillRow FairySkillTable[FairyCount];   // by FairyIndex(FairyId)

void UpdateFairy();

// The skill number (0-4) of the selected slot, or -1 when no slot is chosen
// or the slot holds no valid skill.
int SelectedSkillNumber();
// The fairy is FairyId and her selected slot holds `skill`.
bool FairySkillSelected(int fairy, int skill);

// One sparkle of kind 0, 3, 4 or 5 at (x, y).
void SpawnSparkle(int32_t kind, int32_t x, int32_t y);
void UpdateSparkles(int32_t kind);

// Drawn beside the heroine while a skill runs.
void DrawSkillAura();
// A skill shot in ShotPool, moved and drawn by the skill that made it.
void SpawnSkillShot(int32_t x, int32_t y, int32_t dx, int32_t dy);
extern int32_t BurstCounter;       // next burst index, kept across casts

void CastCitrineSkill();
void CastRubySkill();
void CastAmethystSkill();
void CastPeridotSkill();
void CastLarimaeSkill();
using CastDriver = void (*)();
extern const CastDriver CastDriverTable[FairyCount];   // by FairyIndex(FairyId)

// Cost in gauge units of the skill in slot row (0-2) of SkillSlots.
int32_t GetCitrineSkillCost(int32_t row);
int32_t GetRubySkillCost(int32_t row);
int32_t GetAmethystSkillCost(int32_t row);
int32_t GetPeridotSkillCost(int32_t row);
int32_t GetLarimaeSkillCost(int32_t row);
using SkillCostLookup = int32_t (*)(int32_t row);
extern const SkillCostLookup SkillCostLookupTable[5];   // by FairyIndex(FairyId)

// The fairy's own skill pictures, loaded with the heroine's.
void LoadCitrinePictures();
void LoadRubyPictures();
void LoadAmethystPictures();
void LoadPeridotPictures();
void LoadLarimaePictures();

// Everything of the fairy, her casting and her skills that play carries over
// between battles, back to its program-start value.
void ResetFairyToStart();
