// The fairies' attack skills: beams, wave, rising shots, volleys, bars,
// bursts, rings, storm and homing shots.
#pragma once

#include <cstdint>

struct Shell;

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

// Sparks along ruby's beams: still pictures that live a few frames.
struct BeamParticle {
    uint8_t active;
    int32_t x, y;
    int32_t frame;        // 0-2, into SkillSparkleOrShieldPictures
    int32_t life;         // frames left
    int32_t frameTimer;   // countdown to the next picture
};
constexpr int BeamParticleCount = 20;
extern BeamParticle BeamParticlePool[BeamParticleCount];

// With add 0 every particle goes; else one more particle in the box
// (x + 10 .. x + 10 + width, y .. y + height), three draws, none when full.
void SpawnBeamParticles(int32_t x, int32_t y, int32_t width, int32_t height, int32_t add);

// Amethyst's storm: pictures falling down-right until they leave the screen.
struct StormPiece {
    uint8_t active;
    int32_t x, y;
};
constexpr int StormPieceCount = 60;
extern StormPiece StormPool[StormPieceCount];

// One box per burst shot, by the shot's param.
struct BurstBox {
    int32_t leftShift, topShift, rightShift, bottomShift;
    int32_t left, top, right, bottom;
};
constexpr int BurstBoxCount = 30;
extern BurstBox BurstBoxes[BurstBoxCount];

// One homing step (speed 8) toward the first enemy a shot may chase: active,
// not dying, and not boss 2 while it cannot be hit (phases 2, 3 and 6).
// Without one the shot stays where it is.
void SteerShotToEnemy(Shell& shot);

// An area in corners, as the damage and bullet-clearing tests take it.
struct SkillArea {
    int32_t left, top, right, bottom;
};

// A picture that steps every reload + 2 frames through `frames` pictures.
struct PictureCycle {
    int32_t frame;
    int32_t countdown;
};

// Each skill's own state; the start step sets what the skill names, the rest
// (damage countdowns of the beams, wave and storm, picture cycles) carries
// over from its previous use.
struct RubyBeamState {
    int32_t left, length, topOffset, bottomOffset, duration, damageCountdown;
    SkillArea area;
};
extern RubyBeamState RubyBeam, RubySweepBeam;

struct RubyWaveState {
    int32_t originX, originY, originRight, originBottom;
    int32_t travel, crossings, damageCountdown;
    SkillArea area;
    PictureCycle picture;
};
extern RubyWaveState RubyWave;

// Rising shots, volleys, shots, homing shots, bursts and rings: skills that
// make shots on a countdown and then wait for them to go.
struct ShotMakerState {
    int32_t made;         // shots, volleys, bursts or rings made
    int32_t countdown;    // to the next one
    int32_t baseX;        // rising shots: left end of the columns' range
    PictureCycle picture;
};
extern ShotMakerState RubyRisingShots, AmethystVolley, AmethystBursts, AmethystRings, PeridotVolley,
    PeridotHomingShots, PeridotShots;

struct BarState {
    int32_t x, y;
    PictureCycle picture;
};
extern BarState AmethystBar, LarimaeBar;

struct StormState {
    int32_t duration, damageCountdown;
    PictureCycle picture;
};
extern StormState AmethystStorm;
