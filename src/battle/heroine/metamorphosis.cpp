#include "battle/heroine/metamorphosis.h"

#include "battle/heroine/heroine.h"

int SpecialState;

// Stand-ins until the metamorphosis, special and bomb are built: the
// metamorphosis only raises its flag (the gauge drain ends it), the special
// and the bomb end at once so the heroine's flags never stick.
void StartMetamorphosis() { Heroine.stats.metamorphosisActive = 1; }
void UpdateMetamorphosis() {}
void EndMetamorphosis() {
    Heroine.stats.metamorphosisActive = 0;
    SpUnits = 0;
}
void UpdateSpecial() {
    Heroine.stats.specialActive = 0;
    SpecialState = 0;
}
void UpdateBomb() { Heroine.stats.bombActive = 0; }
