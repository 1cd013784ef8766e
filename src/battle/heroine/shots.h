// The heroine's shots and sub shots, and the Shell record that enemy bullets
// and skill shells share.
#pragma once

#include <cstdint>

constexpr int ShellKindHeroine = 1;
constexpr int ShellKindEnemy = 2;

struct Shell {
    uint8_t active;
    int kind;            // 1 heroine shot (also skill shells), 2 enemy bullet
    int animSlot;
    int variant;         // heroine shots: sequence in animation set 200
    int x, y;
    int width, height;   // picture size, also the hit box
    int dx, dy;
    int timer;
    int picture;
    int damageBonus;
    int damage;
    uint8_t subShot;
    uint8_t skillMade;
    uint8_t cancellable;
    int param;
    double heading;
};

constexpr int ShotPoolSize = 90;
constexpr int EnemyBulletPoolSize = 90;

extern Shell ShotPool[ShotPoolSize];
extern int ShotCursor;                 // index of the record in hand
extern Shell EnemyBulletPool[EnemyBulletPoolSize];
extern int EnemyBulletCursor;

extern int ShotPictures[4];
extern int SubShotPictures[3];
extern int SupportUnitPicture;
extern int SupportFlashPictures[3];

extern uint8_t ShotFiring;
extern uint8_t ShotPoseArmed;
extern int SubShotLimit;
extern double SubShotSpeed;
extern int GuardTimer;
extern int GuardFrame;

// Mikoto's support unit.
struct SupportUnitState {
    uint8_t ready;
    int delay;
    int x, y;
    int state;
    int fireTimer, fireReload;
    int shotsFired, shotCount;
    int flashTimer, flashFrame;
};
extern SupportUnitState SupportUnit;

void UpdateHeroineShots();
void HandleShotButton();
void FireHeroineShots(int x, int y);
void SpawnHeroineShot(int subShot, int param, int x, int y);
// The first free record of the shot pool made a shot of hers at (x, y), with
// ShotCursor left on it; null (ShotCursor at the pool's end) when all are taken.
Shell* TakeHeroineShot(uint8_t subShot, uint8_t skillMade, int param, int x, int y);
void SetShotMotionLow(Shell& shell);
void SetShotMotionHigh(Shell& shell);
void SetShotMotionMax(Shell& shell);
void ApplyPowerUp(int raise);

void UpdateTukinoGuard(Shell& shell);
void UpdateMikotoSubShot(Shell& shell);
void UpdateSayoSubShot(Shell& shell);
void UpdateHikariSubShot(Shell& shell);
using SubShotHandler = void (*)(Shell&);
extern const SubShotHandler SubShotHandlers[4];

// Both shell pools with every field, the firing and guard state and the
// support unit as at program start.
void ResetShotsToStart();
