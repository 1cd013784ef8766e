// The heroine's metamorphosis, special and bomb.
#pragma once

// Special: 0 start, 1 cut-in opening, 2 cut-in fading, 3 running, 4 end.
extern int SpecialState;

void StartMetamorphosis();
void UpdateMetamorphosis();
void EndMetamorphosis();
void UpdateSpecial();
void UpdateBomb();
