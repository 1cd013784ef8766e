#include "battle/fairies/fairy.h"

#include "battle/fairies/attack_skills.h"
#include "battle/fairies/support_skills.h"
#include "frame/scene.h"
#include "platform/kit.h"

int32_t FairyX, FairyY;
double FairyHeading = 1.570796;
int32_t IdleWait;
uint8_t IdlePlaying;
int32_t IdleCycles;
int32_t IdleCounter;
int32_t TrailCountdown;
int32_t CastWindow;
uint8_t SkillActive;
int32_t SkillPhase;
CastFlashState CastFlash[FairyCount] = {{0, 255, 0}, {0, 255, 0}, {0, 255, 0}, {0, 255, 0}, {0, 255, 0}};
int FairySprites[4];
int SparklePictures[12];
int SkillIcons[5];
int CastPicture;
int FairyPicturesA[8];
int FairyPicturesB[4];
int FairyPicturesC[3];
int FairyPictureD;
int FairyPictureE;
Sparkle SparklePool[SparkleKinds][SparklesPerKind];
int32_t BurstCounter;

const FairySkillRow FairySkillTable[FairyCount] = {
    {{RunCitrineSpeedUp, RunCitrineDefenceUp, RunCitrineAttackUp, RunCitrineHeal, RunCitrineRapidFire},
     {2, 2, 2, 3, 6}},
    {{RunRubyBeam, RunRubyAttackUp, RunRubyRisingShots, RunRubySweepBeam, RunRubyWave}, {1, 2, 3, 4, 6}},
    {{RunAmethystVolley, RunAmethystBar, RunAmethystBursts, RunAmethystRings, RunAmethystStorm},
     {3, 3, 4, 4, 6}},
    {{RunPeridotSpeedUp, RunPeridotVolley, RunPeridotHomingShots, RunPeridotShots, RunPeridotAfterimages},
     {1, 1, 2, 3, 6}},
    {{RunLarimaeBar, RunLarimaeDefenceUp, RunLarimaeHeal, RunLarimaeBarrier, RunLarimaeProtection},
     {2, 2, 4, 4, 6}},
};

namespace {

int32_t SkillCost(int fairy, int32_t row) {
    if (row < 0 || row > 2) return 0;
    const int skill = SkillSlots[row];
    if (skill < 0 || skill >= SkillsPerFairy) return 0;
    return FairySkillTable[fairy].costs[skill];
}

}  // namespace

int32_t GetCitrineSkillCost(int32_t row) { return SkillCost(0, row); }
int32_t GetRubySkillCost(int32_t row) { return SkillCost(1, row); }
int32_t GetAmethystSkillCost(int32_t row) { return SkillCost(2, row); }
int32_t GetPeridotSkillCost(int32_t row) { return SkillCost(3, row); }
int32_t GetLarimaeSkillCost(int32_t row) { return SkillCost(4, row); }

const SkillCostLookup SkillCostLookupTable[5] = {
    GetCitrineSkillCost, GetRubySkillCost, GetAmethystSkillCost, GetPeridotSkillCost, GetLarimaeSkillCost,
};

// Stand-ins: the fairy neither flies nor casts until she is built.
void UpdateFairy() {}
void SpawnSparkle(int32_t, int32_t, int32_t) {}
void UpdateSparkles(int32_t) {}
void DrawSkillAura() {}
void SpawnSkillShot(int32_t, int32_t, int32_t, int32_t) {}
void CastCitrineSkill() {}
void CastRubySkill() {}
void CastAmethystSkill() {}
void CastPeridotSkill() {}
void CastLarimaeSkill() {}
const CastDriver CastDriverTable[FairyCount] = {
    CastCitrineSkill, CastRubySkill, CastAmethystSkill, CastPeridotSkill, CastLarimaeSkill,
};

void ResetFairyToStart() {
    ResetSupportSkillsToStart();
    ResetAttackSkillsToStart();
}

// Stand-ins: the fairies' skill pictures are loaded with their skills.
void LoadCitrinePictures() { SkillPhase = 0; }
void LoadRubyPictures() { SkillPhase = 0; }
void LoadAmethystPictures() { SkillPhase = 0; }
void LoadPeridotPictures() { SkillPhase = 0; }
void LoadLarimaePictures() { SkillPhase = 0; }
