#include "battle/fairies/support_skills.h"

// Stand-ins until the support skills are built: each ends at once.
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

void RunCitrineSpeedUp() { EndAtOnce(); }
void RunCitrineDefenceUp() { EndAtOnce(); }
void RunCitrineAttackUp() { EndAtOnce(); }
void RunCitrineHeal() { EndAtOnce(); }
void RunCitrineRapidFire() { EndAtOnce(); }
void RunRubyAttackUp() { EndAtOnce(); }
void RunPeridotSpeedUp() { EndAtOnce(); }
void RunPeridotAfterimages() { EndAtOnce(); }
void RunLarimaeDefenceUp() { EndAtOnce(); }
void RunLarimaeHeal() { EndAtOnce(); }
void RunLarimaeBarrier() { EndAtOnce(); }
void RunLarimaeProtection() { EndAtOnce(); }

void ResetSupportSkillsToStart() {}
