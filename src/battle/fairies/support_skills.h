// The fairies' support skills: stat buffs, rapid fire, heals, barrier,
// protection and afterimages.
#pragma once

void RunCitrineSpeedUp();
void RunCitrineDefenceUp();
void RunCitrineAttackUp();
void RunCitrineHeal();
void RunCitrineRapidFire();
void RunRubyAttackUp();
void RunPeridotSpeedUp();
void RunPeridotAfterimages();
void RunLarimaeDefenceUp();
void RunLarimaeHeal();
void RunLarimaeBarrier();
void RunLarimaeProtection();

// The support skills' own state back to its program-start value.
void ResetSupportSkillsToStart();
