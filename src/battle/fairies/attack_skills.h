// The fairies' attack skills: beams, wave, rising shots, volleys, bars,
// bursts, rings, storm and homing shots.
#pragma once

#include <cstdint>

void RunRubyBeam();
void RunRubyRisingShots();
void RunRubySweepBeam();
void RunRubyWave();
void RunAmethystVolley();
void RunAmethystBar();
void RunAmethystBursts();
void RunAmethystRings();
void RunAmethystStorm();
void RunPeridotVolley();
void RunPeridotHomingShots();
void RunPeridotShots();
void RunLarimaeBar();

// The attack skills' own state (pools, boxes, countdowns kept between uses)
// back to its program-start value.
void ResetAttackSkillsToStart();
