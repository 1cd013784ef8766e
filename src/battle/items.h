// Equipment items: the bonus each gives the heroine, where it is drawn on her,
// and the rules that unlock them over many runs.
#pragma once

#include <cstdint>

constexpr int ItemCount = 7;     // items 0-6
constexpr int ItemNone = 7;

struct ItemBonusRow {
    int hitPoints, attack, defence, speed, spCharge, evasion;
};
extern const ItemBonusRow ItemBonus[ItemCount + 1];     // row 7: none

// (x, y) added to the heroine's hit box corner, per item and heroine; for
// tukino and hikari x is 2 less while firing.
extern const int ItemOffsets[ItemCount][4][2];

extern int ItemPictures[ItemCount];

void LoadItemPictures();
void ApplyItemEffect();
void DrawEquippedItem();
// Whether each item's unlock rule holds now, `continues` standing for the
// run's continue count.
void ItemsEarned(int32_t continues, bool earned[ItemCount]);
// Opens the items whose rules hold; an open item stays open.
void UpdateItemUnlocks();
