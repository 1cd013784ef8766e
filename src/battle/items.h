// Equipment items.
#pragma once

void UpdateItemUnlocks();
