#include "battle/fairies/attack_skills.h"

// Stand-ins until the attack skills are built: each ends at once.
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "menus/select.h"

namespace {
void EndAtOnce() {
    SkillPhase = 0;
    SkillActive = 0;
    Heroine.casting = 0;
    SelectedSkillSlot = 0;
}
}  // namespace

void RunRubyBeam() { EndAtOnce(); }
void RunRubyRisingShots() { EndAtOnce(); }
void RunRubySweepBeam() { EndAtOnce(); }
void RunRubyWave() { EndAtOnce(); }
void RunAmethystVolley() { EndAtOnce(); }
void RunAmethystBar() { EndAtOnce(); }
void RunAmethystBursts() { EndAtOnce(); }
void RunAmethystRings() { EndAtOnce(); }
void RunAmethystStorm() { EndAtOnce(); }
void RunPeridotVolley() { EndAtOnce(); }
void RunPeridotHomingShots() { EndAtOnce(); }
void RunPeridotShots() { EndAtOnce(); }
void RunLarimaeBar() { EndAtOnce(); }

void ResetAttackSkillsToStart() {}
