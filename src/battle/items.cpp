#include "battle/items.h"

// Stand-in: unlocks nothing until the items are built.
void UpdateItemUnlocks() {}
