#include "battle/fairies/fairy.h"

#include "frame/scene.h"

int32_t FairyX, FairyY;
uint8_t SkillActive;
int32_t SkillPhase;
int FairySprites[4];
int SparklePictures[12];
int SkillIcons[5];
int CastPicture;

namespace {

// Gauge units of skills 0-4, per fairy.
constexpr int32_t kSkillCosts[5][5] = {
    {2, 2, 2, 3, 6},   // citrine
    {1, 2, 3, 4, 6},   // ruby
    {3, 3, 4, 4, 6},   // amethyst
    {1, 1, 2, 3, 6},   // peridot
    {2, 2, 4, 4, 6},   // larimae
};

int32_t SkillCost(int fairy, int32_t row) {
    if (row < 0 || row > 2) return 0;
    const int skill = SkillSlots[row];
    if (skill < 0 || skill > 4) return 0;
    return kSkillCosts[fairy][skill];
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

// Stand-in: the fairy neither flies nor casts until it is built.
void UpdateFairy() {}

// Stand-in: no sparkle is made (and no number drawn) until the sparkles are built.
void SpawnSparkle(int32_t, int32_t, int32_t) {}

// Stand-ins: the fairies' skill pictures are loaded with their skills.
void LoadCitrinePictures() { SkillPhase = 0; }
void LoadRubyPictures() { SkillPhase = 0; }
void LoadAmethystPictures() { SkillPhase = 0; }
void LoadPeridotPictures() { SkillPhase = 0; }
void LoadLarimaePictures() { SkillPhase = 0; }
