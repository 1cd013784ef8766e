/*
 * Holds the item data and applies it: ItemBonus rows are added onto the heroine's stats,
 * ItemOffsets place the item picture relative to her hit box, and the unlock rules read the saved
 * counters to set ItemUnlocked.
 */
#include "battle/items.h"

#include "battle/heroine/heroine.h"
#include "battle/heroine/shots.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "platform/kit.h"

// Indexed by EquippedItem; the all-zero row for ItemNone lets equipping nothing add nothing.
const ItemBonusRow ItemBonus[ItemCount + 1] = {
    {10, 0, 0, 0, 0, 0},   // 0
    {0, 0, 1, 0, 0, 0},    // 1
    {0, 0, 0, 1, 0, 0},    // 2
    {10, 1, 1, 1, 1, 2},   // 3
    {0, 1, 0, 0, 0, 0},    // 4
    {0, 0, 0, 0, 1, 0},    // 5
    {0, 0, 0, 0, 0, 2},    // 6
    {0, 0, 0, 0, 0, 0},    // 7 none
};

// By item, then tukino, mikoto, sayo, hikari.
const int ItemOffsets[ItemCount][4][2] = {
    {{17, -8}, {17, -3}, {15, -3}, {13, -1}},
    {{16, -12}, {16, -7}, {13, -5}, {13, -5}},
    {{14, 5}, {14, 11}, {12, 11}, {11, 12}},
    {{3, -8}, {3, -3}, {0, -3}, {-2, -1}},
    {{21, -3}, {21, 2}, {19, 2}, {18, 4}},
    {{20, -7}, {20, -2}, {18, -2}, {17, 0}},
    {{21, -15}, {21, -9}, {19, -9}, {17, -7}},
};

int ItemPictures[ItemCount];

namespace {

constexpr int kFiringShiftX = 2;   // tukino and hikari hold the item further back while firing

// True for a count of zero.
bool AllAtLeast(const int32_t* values, int count, int bound) {
    for (int i = 0; i < count; ++i) {
        if (values[i] < bound) return false;
    }
    return true;
}

}  // namespace

void LoadItemPictures() {
    static const char* const kFiles[ItemCount] = {
        "img\\item\\item01.bmp", "img\\item\\item02.bmp", "img\\item\\item03.bmp", "img\\item\\item04.bmp",
        "img\\item\\item05.bmp", "img\\item\\item06.bmp", "img\\item\\item07.bmp"};
    for (int i = 0; i < ItemCount; ++i) ItemPictures[i] = LoadImageFile(kFiles[i]);
}

void ApplyItemEffect() {
    // Accepts 0 to ItemNone because ItemBonus has that extra row; each call adds the bonus again
    // onto the current stats.
    if (EquippedItem < 0 || EquippedItem > ItemNone) return;
    const ItemBonusRow& bonus = ItemBonus[EquippedItem];
    HeroineStats& s = Heroine.stats;
    s.hitPoints += bonus.hitPoints;
    s.attack += bonus.attack;
    s.defence += bonus.defence;
    s.speed += bonus.speed;
    s.spCharge += bonus.spCharge;
    s.evasion += bonus.evasion;
}

void DrawEquippedItem() {
    // ItemNone has no picture, so nothing is drawn for it.
    if (EquippedItem < 0 || EquippedItem >= ItemCount) return;
    const int heroine = HeroineId;
    if (heroine < 0 || heroine >= HeroineCount) return;
    const int* offset = ItemOffsets[EquippedItem][heroine];
    int dx = offset[0];
    // Item 0 on tukino while firing: x offset 17 - 2 = 15, y offset -8.
    if (ShotFiring && (heroine == HeroineTukino || heroine == HeroineHikari)) dx -= kFiringShiftX;
    DrawImageAtPoint(Heroine.hitX + dx, Heroine.hitY + offset[1], ItemPictures[EquippedItem], 1);
}

// Every slot 0 to 6 is written; item 6 is always earned.
void ItemsEarned(int32_t continues, bool earned[ItemCount]) {
    earned[0] = BestStage >= 5;
    earned[4] = AllAtLeast(HeroineCounters, 4, 4);
    earned[1] = continues >= 10;
    earned[2] = HeroineCounters[1] >= 5 && FairyLevel[8] >= 4;
    earned[5] = ClearCount >= 200;
    // FairyLevel + FairyCitrine starts the check at that fairy and covers FairyCount entries.
    earned[3] = AllAtLeast(HeroineCounters, 4, 5) && AllAtLeast(FairyLevel + FairyCitrine, FairyCount, 4);
    earned[6] = true;
}

// Only sets flags, never clears them.
void UpdateItemUnlocks() {
    bool earned[ItemCount];
    ItemsEarned(ContinueCount, earned);
    for (int i = 0; i < ItemCount; ++i) {
        if (earned[i]) ItemUnlocked[i] = 1;
    }
}
