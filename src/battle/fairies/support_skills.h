// The fairies' support skills: stat buffs, rapid fire, heals, barrier,
// protection and afterimages.
#pragma once

#include <cstdint>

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

// Kept from one use to the next.
extern int32_t HealSparkleCountdown;       // both heals' sparkles
extern int32_t AfterimageFireCountdown;

constexpr int AfterimageTrailLength = 24;
struct TrailPoint {
    int32_t x, y;
};
// The heroine's recent positions: entry i (1 or more) is where she stood
// i - 1 frames ago.
extern TrailPoint AfterimageTrail[AfterimageTrailLength];

// The support skills' own state back to its program-start value.
void ResetSupportSkillsToStart();
