// The bosses of stages 1-5 (types 10-14): their set-ups, called by SpawnWave,
// and their per-frame steps, called by the enemy phase.
#pragma once

#include <cstdint>

struct Enemy;

// Boss sheets and attack pictures, filled by the stage loaders.
extern int Boss1Pictures[8];   // 60 x 60
extern int Boss2Pictures[8];   // 40 x 40
extern int Boss3Pictures[8];   // 60 x 60
extern int Boss4Pictures[8];   // 200 x 60; [0] the armed look
extern int Boss5Pictures[7];   // 35 x 55
extern int BeamPictures[4];    // 300 x 55
extern int MinionPicture;

// What differs between the five bosses' set-ups; the rest is common.
struct BossSetUp {
    int type;                     // 10-14
    int x, y;
    const int* pictures;          // the boss sheet, `pictureCount` pieces
    int pictureCount;
    int hitPoints[3], score[3], contactDamage[3];   // by Difficulty
    int fireInterval;
    int hitWidth, hitHeight, hitOffsetX, hitOffsetY;
    int animationSequence, animationSet;
};

// Takes the record and its slot, fills it for the fight, shows the boss bar.
void SetUpBossRecord(Enemy& record, const BossSetUp& setUp);

// Every boss drops a heal or gauge pick-up from the right edge now and then;
// the next one comes `base` to `base` + 800 frames later.
void RunBossPickupTimer(int32_t& pickupTimer, int base);
void EndBossFight();
// A bullet of a boss's own at (x, y): the first free record (the pool's cursor
// is left alone), untimed, not cancellable by shots; the caller sets its
// velocity and damage. Null when the pool is full.
struct Shell;
Shell* TakeBossBullet(int x, int y, int picture, int damageBonus);
// Larimae's protection runs: orbs, minions and seekers pass through her.
bool LarimaeProtectionRuns();

// The bosses' two timer forms: acting when the value before the decrement
// was below zero (every reload + 2 frames), or the value after it is (+ 1).
inline bool TimerActsBefore(int32_t& timer) { return timer-- < 0; }
inline bool TimerActsAfter(int32_t& timer) { return --timer < 0; }

// ---- Bosses 1-3 (stages 1-3) ----
// Each boss keeps its state here, not in its record. What the set-up and the
// first step do not set carries over from the last fight against that boss.

#include <cstdint>

struct Boss1StateRecord {
    int32_t targetX, targetY;     // wander target
    uint8_t movingLeft, movingUp;
    int32_t restTimer;
    uint8_t resting;
    int32_t orbTimer;
    uint8_t raisingOrb;
    uint8_t orbActive;
    int32_t pickupTimer;
};
extern Boss1StateRecord Boss1State;

struct HomingOrbRecord {
    int32_t state;                // 0 start, 1 flying, 2 over
    int32_t x, y;                 // top-left of the 50 x 50 orb
    int32_t life;
    double heading;
};
extern HomingOrbRecord HomingOrb;

struct Boss2StateRecord {
    int32_t holdTimer;
    int32_t riseTimer;            // the spiral timer once teleporting
    int32_t awayTimer;
    int32_t returnY;
    int32_t swingStep;            // swing angle in steps of 2 degrees
    uint8_t swingUp;              // swing or shake direction
    int32_t stepTimer;
    double spiralHeading;
    int32_t pickupTimer;
};
extern Boss2StateRecord Boss2State;
extern int Boss2TallPictures[2];  // 40 x 390: [0] hanging, [1] swinging

struct Boss3StateRecord {
    int32_t targetX, targetY;
    uint8_t movingLeft, movingUp;
    uint8_t raisingMinion;
    int32_t minionTimer;
    int32_t barrageTimer;
    uint8_t barrageOn;
    uint8_t holdStill;
    int32_t aimTimer;
    int32_t pickupTimer;
};
extern Boss3StateRecord Boss3State;

struct Minion {
    uint8_t active;
    int32_t x, y;                 // top-left of the 50 x 50 body
    int32_t targetX, targetY;
    int32_t life;
    int32_t retargetTimer;
    double heading;
};
constexpr int MinionPoolSize = 7;
extern Minion MinionPool[MinionPoolSize];

struct FlashBarrageRecord {
    int32_t stage;                // 0 start, 1 flash, 2 volleys, 3 done
    int32_t volleyCountdown;
    int32_t volleyCount;
    int32_t flashGrowth;
    int32_t flashAlpha;
};
extern FlashBarrageRecord FlashBarrage;

// 1 on the step after the orb is over; (x, y) is where a new orb starts.
bool UpdateHomingOrb(int x, int y);
void SpawnMinion(Minion& record, int x, int y);
void UpdateMinion(Minion& record);
void UpdateFlashBarrage(Enemy& boss);

// Shared steps of bosses 1-3.
void WanderBoss(Enemy& boss, int32_t& targetX, int32_t& targetY, uint8_t& movingLeft, uint8_t& movingUp);

void SetUpBoss1(Enemy& record);
void SetUpBoss2(Enemy& record);
void SetUpBoss3(Enemy& record);
void SetUpBoss4(Enemy& record);
void SetUpBoss5(Enemy& record);

void UpdateBoss1(Enemy& record);
void UpdateBoss2(Enemy& record);
void UpdateBoss3(Enemy& record);
void UpdateBoss4(Enemy& record);
void UpdateBoss5(Enemy& record);

// ---- Boss 4 (stage 4) ----

struct Boss4StateRecord {
    int32_t phaseTimer;
    int32_t attackMode;    // 1 aimed shots and rings, 0 volleys
    int32_t volleyTimer;
    int32_t seekerTimer;
    int32_t beamTimer;
    int32_t pickupTimer;
};
extern Boss4StateRecord Boss4State;

// Beams, launchers and seekers share one pool.
constexpr int Boss4SummonBeam = 0;
constexpr int Boss4SummonLauncher = 1;
constexpr int Boss4SummonSeeker = 2;

struct Boss4Summon {
    uint8_t active;
    int32_t animSlot;        // beams and launchers
    int32_t kind;
    int32_t age;             // beams and launchers: updates since the spawn
    int32_t life;            // seekers
    int32_t x, y;
    int32_t targetX, targetY;
    int32_t retargetTimer;
    double heading;
    int32_t pictures[2];     // the charge animation's pictures
};
constexpr int Boss4SummonPoolSize = 17;
extern Boss4Summon Boss4SummonPool[Boss4SummonPoolSize];

void SpawnBeam(Boss4Summon& record, int x, int y, int kind);
void UpdateBeam(Boss4Summon& record);
void FireAimedBullet(int x, int y);
void SpawnSeeker(Boss4Summon& record);
void UpdateSeeker(Boss4Summon& record);

// ---- Boss 5 (stage 5) ----

struct Boss5StateRecord {
    int32_t pattern13Timer;
    int32_t pattern14Timer;
    int32_t pattern15Timer;
    int32_t pattern16Timer;
    int32_t pattern6Timer;
    int32_t burstLeft;       // frames of the current spiral burst; negative between bursts
    int32_t burstWait;
    int32_t burstStart;
    int32_t burstShotTimer;
    double burstHeading;
    int32_t poseResetPending;
    int32_t lastPosePending;
    int32_t pickupTimer;
};
extern Boss5StateRecord Boss5State;

// Every boss's own state, orbs, minions and summons as at program start.
void ResetBossesToStart();

// ---- What a player sees of a boss's own attacks ----
// The attacks that live outside the enemy and bullet pools, as boxes that
// can hurt the heroine. Reading them draws nothing, draws no random number
// and changes nothing.
struct BossAttack {
    int x, y, width, height;   // the box its contact test uses
    double dx, dy;             // its next step, were it to keep its heading
    double homingSpeed;        // steps this far toward her each update; 0: it keeps its heading
    int firstStrike;           // the first coming update that can hurt her (1: the next)
    const char* what;          // its name ("orb"); whose it is, the boss's type tells
};
constexpr int BossAttackListSize = 24;

// Each lists its boss's live attacks into `out` (at most `capacity`) and
// returns how many; `boss` is its live record.
int ListBoss1Attacks(const Enemy& boss, BossAttack* out, int capacity);
int ListBoss2Attacks(const Enemy& boss, BossAttack* out, int capacity);
int ListBoss3Attacks(const Enemy& boss, BossAttack* out, int capacity);
int ListBoss4Attacks(const Enemy& boss, BossAttack* out, int capacity);
int ListBoss5Attacks(const Enemy& boss, BossAttack* out, int capacity);
// The one matching `boss`'s type; 0 for a record that is no boss.
int ListBossAttacks(const Enemy& boss, BossAttack* out, int capacity);
