/*
 * Runs the attack skills of the ruby, amethyst, peridot and larimae fairies, one frame per call,
 * each as a small state machine on the shared SkillPhase. Step 0 pays the cost through StartSkill,
 * takes its locks and falls into step 1 in the same frame; later steps wait or narrow, and the
 * default step calls EndSkill. The cast driver calls the selected skill every frame while
 * SkillActive is set, so each function also moves, damages and draws what it made every frame, the
 * end frame included. Shot skills make pooled heroine shells through SpawnSkillShot and find them
 * again by their skillMade mark; beams, wave, bars and storm keep their state in the globals here.
 */
#include "battle/fairies/attack_skills.h"

#include <cmath>
#include <initializer_list>

#include "battle/enemies/enemy_pool.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/locks.h"
#include "battle/heroine/metamorphosis.h"
#include "battle/hit_tests.h"
#include "battle/shells.h"
#include "battle/steering.h"
#include "frame/random.h"
#include "platform/kit.h"

// The pools are shared by every cast: BurstBoxes is cleared by each bursts cast, the particle pool
// by each beam's end step, and the storm pool only as pieces leave or on reset.
BeamParticle BeamParticlePool[BeamParticleCount];
StormPiece StormPool[StormPieceCount];
BurstBox BurstBoxes[BurstBoxCount];

RubyBeamState RubyBeam, RubySweepBeam;
RubyWaveState RubyWave;
ShotMakerState RubyRisingShots, AmethystVolley, AmethystBursts, AmethystRings, PeridotVolley, PeridotHomingShots,
    PeridotShots;
BarState AmethystBar, LarimaeBar;
StormState AmethystStorm;

namespace {

// Type number of the second boss in the enemy pool, tested in SteerShotToEnemy.
constexpr int kBoss2Type = 11;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kShotSize = 25;   // the 25 x 25 skill shot pictures
// A sixteenth of a full turn (pi/8), so the sixteen shots of an amethyst ring close the circle.
constexpr double kRingStep = 0.392699;

// A picture index outside its array draws nothing (handle 0).
template <int N>
int PictureAt(const int (&pictures)[N], int32_t index) {
    // Any negative or too-large index, such as 3 into the three sparkle pictures, gives 0.
    return index >= 0 && index < N ? pictures[index] : 0;
}

// Advances the cycle one picture each time its countdown acts, then reloads the countdown; past
// frames - 1, or from a frame outside the range, it restarts at 0, so with frames 4 it runs 0, 1,
// 2, 3, 0.
void StepPicture(PictureCycle& cycle, int32_t reload, int32_t frames) {
    if (!CountDownActs(cycle.countdown)) return;
    cycle.countdown = reload;
    cycle.frame = cycle.frame + 1 < frames && cycle.frame >= 0 ? cycle.frame + 1 : 0;
}

// The start step's shared part; the skill then goes on with step 1.
void StartSkill(int32_t cost) {
    SkillActive = 1;
    // The gauge is kept in pixels, SpUnitPixels per cost unit, so a cost of 3 removes three units'
    // width.
    SpGauge -= SpUnitPixels * cost;
    SkillPhase = 1;
}

// Clears everything the cast driver tests, so from the next frame UpdateFairy neither runs the
// skill nor keeps a slot selected; each skill releases its own locks.
void EndSkill() {
    SkillPhase = 0;
    Heroine.casting = 0;
    SkillActive = 0;
    SelectedSkillSlot = 0;
}

// A live heroine shell made by a skill; ordinary heroine shots in the same pool are left alone.
bool IsSkillShot(const Shell& shot) {
    return shot.active && shot.skillMade && shot.kind == ShellKindHeroine;
}

// Every skill shot in pool order; a shot spent during its turn is still
// handled to the end of it.
template <typename Handle>
void WalkSkillShots(Handle handle) {
    // The loop runs on the shared ShotCursor, which is left at ShotPoolSize once the walk is done.
    for (ShotCursor = 0; ShotCursor < ShotPoolSize; ++ShotCursor) {
        Shell& shot = ShotPool[ShotCursor];
        if (IsSkillShot(shot)) handle(shot);
    }
}

// The wait step: the skill ends once its last shot is gone.
void WaitForShots(int32_t endPhase) {
    // Returns at the first live skill shot, so the phase moves on only in a frame where none is
    // left.
    for (const Shell& shot : ShotPool)
        if (IsSkillShot(shot)) return;
    SkillPhase = endPhase;
}

// Bounds are strict: a shot exactly at x 640 or y 480 is still on screen.
bool OffScreen(int32_t x, int32_t y) { return x > kScreenWidth || x < 0 || y > kScreenHeight || y < 0; }

void HurtAndClear(const SkillArea& area, int damage) {
    DamageEnemiesInArea(area.left, area.top, area.right, area.bottom, damage);
    ClearEnemyBulletsInArea(area.left, area.top, area.right, area.bottom);
}

// Spent on its first hit; then drawn once more where it hit.
void HitAndDraw(Shell& shot, int damage, int picture) {
    // The damage call's result tells whether anything was hit; the shot is only marked spent here
    // and is still drawn this frame.
    if (DamageEnemiesInArea(shot.x, shot.y, shot.x + kShotSize, shot.y + kShotSize, damage)) shot.active = 0;
    DrawImageAtPoint(shot.x, shot.y, picture, 1);
}

void UpdateBeamParticles() {
    for (BeamParticle& particle : BeamParticlePool) {
        if (!particle.active) continue;
        // A particle whose life runs out is still stepped and drawn in this frame.
        if (CountDownActs(particle.life)) particle.active = 0;
        if (CountDownActs(particle.frameTimer)) {
            particle.frameTimer = 4;
            // Pictures run 0, 1, 2 and around, one step per frame-timer reload of 4.
            particle.frame = particle.frame >= 0 && particle.frame < 2 ? particle.frame + 1 : 0;
        }
        DrawImageAtPoint(particle.x, particle.y, PictureAt(SkillSparkleOrShieldPictures, particle.frame), 1);
    }
}

// What both beams share: a band to the right of `left`, full for its
// duration (damage and sparks), then narrowing 2 px a frame until closed.
struct BeamShape {
    int32_t cost;
    uint8_t locks;              // held from the start
    bool freedAsItNarrows;      // else in the end step
    // Offsets from the heroine's hitY to the band's top and bottom edges, and the frames the full
    // band lasts.
    int32_t topOffset, bottomOffset, duration;
    // Countdown reload between damage hits, and the damage of each hit.
    int32_t damageReload, damage;
    int32_t sparkExtra;         // added to bottomOffset for the sparks' height
};

// The first beam: 1 unit, 30 px high (2 to 32 below hitY), 150 frames, 6 damage every reload of 5;
// her moving and shooting are held until it starts narrowing.
constexpr BeamShape kBeam{1, LockMove | LockShot, true, 2, 32, 150, 5, 6, 26};
// The sweep beam: 4 units, 50 px high (-8 to 42), 300 frames, 8 damage every reload of 6; only
// shooting is held, and it is freed in the end step.
constexpr BeamShape kSweepBeam{4, LockShot, false, -8, 42, 300, 6, 8, 29};

template <typename Start, typename End>
void RunBeamSteps(RubyBeamState& beam, const BeamShape& shape, Start start, End end) {
    switch (SkillPhase) {
        case 0:
            StartSkill(shape.cost);
            HoldLocks(LockBySkill, shape.locks);
            // Length 0 makes DrawBeam grow the band out from its left end again.
            beam.length = 0;
            beam.topOffset = shape.topOffset;
            beam.bottomOffset = shape.bottomOffset;
            beam.duration = shape.duration;
            start();
            [[fallthrough]];
        case 1:
            DrawSkillAura();
            // With the band as the last call left it.
            if (CountDownActs(beam.damageCountdown)) {
                beam.damageCountdown = shape.damageReload;
                HurtAndClear(beam.area, shape.damage);
            }
            // When the duration runs out the narrowing starts next frame; the locks are freed now
            // if the shape says so, else only in the end step.
            if (CountDownActs(beam.duration)) {
                if (shape.freedAsItNarrows) ReleaseLocks(LockBySkill, shape.locks);
                SkillPhase = 2;
            }
            // One spark per frame, scattered over the band's length and over bottomOffset plus
            // sparkExtra in height, starting 26 px above the band's top.
            if (beam.length >= 1)
                SpawnBeamParticles(beam.left, beam.area.top - 26, beam.length, beam.bottomOffset + shape.sparkExtra, 1);
            break;
        case 2:
            // Both edges move 1 px toward each other, so the band loses 2 px a frame; kBeam's top
            // goes from 2 to 18 in 16 frames, the sweep beam's from -8 in 26.
            beam.bottomOffset -= 1;
            beam.topOffset += 1;
            if (beam.topOffset > 17) SkillPhase = 3;
            break;
        default:
            // The end step releases the shape's locks even where step 1 already freed them, runs
            // end(), and add 0 then clears every spark in the pool.
            EndSkill();
            ReleaseLocks(LockBySkill, shape.locks);
            end();
            SpawnBeamParticles(0, 0, 0, 0, 0);
            break;
    }
}

void DrawBeam(RubyBeamState& beam, int picture) {
    // The band grows 40 px a frame up to 640 minus Heroine.x; with Heroine.x 100 the cap is 540,
    // reached in the 14th frame (13 x 40 = 520, then 560 cut to 540).
    beam.length += 40;
    if (beam.length > kScreenWidth - Heroine.x) beam.length = kScreenWidth - Heroine.x;
    // This area is the one the next frame's damage step uses; DrawBeam runs in every step, the end
    // step included.
    beam.area.left = beam.left;
    beam.area.top = Heroine.hitY + beam.topOffset;
    beam.area.right = beam.left + beam.length;
    beam.area.bottom = Heroine.hitY + beam.bottomOffset;
    DrawImageStretched(beam.area.left, beam.area.top, beam.area.right, beam.area.bottom, picture, 1);
    UpdateBeamParticles();
}

void TakeWaveOrigin() {
    // A 30 x 30 box starting 33 px past the right edge of her hit box and 2 px below its top.
    RubyWave.originX = Heroine.hitX + Heroine.hitWidth + 33;
    RubyWave.originY = Heroine.hitY + 2;
    RubyWave.originRight = RubyWave.originX + 30;
    RubyWave.originBottom = RubyWave.originY + 30;
}

// Volleys of shots at fixed offsets from the heroine's hit box.
struct VolleyShot {
    // Offsets are from the heroine's hit-box corner; dx and dy go onto the shot, and only the
    // peridot shots move by them.
    int32_t offsetX, offsetY, dx, dy;
};

// The skills that make shots and then wait for them: start, step 1 (aura,
// making), step 2 (waiting for the shots), step 3 (end).
struct ShotSkillSteps {
    int32_t cost;
    uint8_t held;                // locks taken at the start
    // Locks freed in every frame of step 2, then those freed in the end step.
    uint8_t releasedWhileWaiting;
    uint8_t releasedAtEnd;
    // Whether step 2 keeps drawing the aura while the shots fly.
    bool auraWhileWaiting;
};

template <typename Start, typename Make>
void RunShotSkillSteps(ShotMakerState& state, const ShotSkillSteps& steps, Start start, Make make) {
    switch (SkillPhase) {
        // Only the made count and the countdown reset per cast; the picture cycle and baseX carry
        // over.
        case 0:
            StartSkill(steps.cost);
            HoldLocks(LockBySkill, steps.held);
            state.made = 0;
            state.countdown = 0;
            start();
            [[fallthrough]];
        case 1:
            DrawSkillAura();
            make();
            break;
        case 2:
            if (steps.auraWhileWaiting) DrawSkillAura();
            ReleaseLocks(LockBySkill, steps.releasedWhileWaiting);
            WaitForShots(3);
            break;
        default:
            EndSkill();
            ReleaseLocks(LockBySkill, steps.releasedAtEnd);
            break;
    }
}

// For skills that need no start or end work beyond the shared steps.
void NoExtraWork() {}

// Straight shots moving right by `speed`, 5 damage, spent on a hit.
void MoveStraightShot(Shell& shot, int32_t speed, int picture) {
    // Moves by the given speed; the shot's own dx and dy are not used.
    shot.x += speed;
    if (OffScreen(shot.x, shot.y)) shot.active = 0;
    HitAndDraw(shot, 5, picture);
}

// Volleys every 22 frames from the second (countdown reload 20); after the
// 22nd the skill waits for its shots.
void RunVolleySkill(ShotMakerState& state, int32_t cost, const VolleyShot* shots, int count,
                    void (*move)(Shell&, int picture)) {
    // No locks and no aura while waiting, so she keeps moving and shooting through the whole
    // volley skill.
    RunShotSkillSteps(state, ShotSkillSteps{cost, 0, 0, 0, false}, NoExtraWork, [&] {
        if (!CountDownActs(state.countdown)) return;
        state.countdown = 20;
        for (int i = 0; i < count; ++i)
            SpawnSkillShot(Heroine.hitX + shots[i].offsetX, Heroine.hitY + shots[i].offsetY, shots[i].dx,
                           shots[i].dy);
        if (state.made++ > 20) SkillPhase = 2;
    });
    // The picture steps and every skill shot moves in each step, so shots keep flying while the
    // skill waits and on its end frame.
    StepPicture(state.picture, 4, 4);
    const int picture = PictureAt(SkillShotOrWavePictures, state.picture.frame);
    WalkSkillShots([&](Shell& shot) { move(shot, picture); });
}

// No locks are taken. The bar drifts right 1 px a frame from 57 px past her hit box, hitting an 80
// x 60 box for 2 damage every frame; with hitX 100 it starts at 157 and passes 640 after 484
// frames, and the next frame ends the skill.
void RunBar(BarState& bar, int32_t cost, bool clearsBullets) {
    switch (SkillPhase) {
        case 0:
            StartSkill(cost);
            bar.x = Heroine.hitX + 57;
            bar.y = Heroine.hitY - 16;
            [[fallthrough]];
        case 1:
            DrawSkillAura();
            DamageEnemiesInArea(bar.x, bar.y, bar.x + 80, bar.y + 60, 2);
            if (clearsBullets) ClearEnemyBulletsInArea(bar.x, bar.y, bar.x + 80, bar.y + 60);
            bar.x += 1;
            if (bar.x > kScreenWidth) SkillPhase = 2;
            break;
        default:
            EndSkill();
            break;
    }
    // Drawn in every step, the end step included, at its last position.
    StepPicture(bar.picture, 4, 2);
    DrawImageAtPoint(bar.x, bar.y, PictureAt(SkillPillarOrCrystalPictures, bar.picture.frame), 1);
}

}  // namespace

void SpawnBeamParticles(int32_t x, int32_t y, int32_t width, int32_t height, int32_t add) {
    // Only the low byte of add is tested, so 256 clears the pool just as 0 does.
    if (static_cast<uint8_t>(add) == 0) {
        for (BeamParticle& particle : BeamParticlePool) particle.active = 0;
        return;
    }
    for (BeamParticle& particle : BeamParticlePool) {
        if (particle.active) continue;
        // A new particle keeps the picture and picture timer it had when it last went; only its
        // position, life and active mark are set.
        particle.active = 1;
        particle.x = x + PickRandomNumber(width) + 10;
        particle.y = y + PickRandomNumber(height);
        particle.life = PickRandomNumber(36) + 12;
        return;
    }
}

void SteerShotToEnemy(Shell& shot) {
    // Scans on the shared EnemyCursor, which is left at the chased enemy's index, or at
    // EnemyPoolSize when none is found.
    for (EnemyCursor = 0; EnemyCursor < EnemyPoolSize; ++EnemyCursor) {
        const Enemy& enemy = EnemyPool[EnemyCursor];
        if (!enemy.active || enemy.dying) continue;
        // Boss 2 out of reach (swinging, away or shaking) is not chased.
        if (enemy.type == kBoss2Type && (enemy.phase == 2 || enemy.phase == 3 || enemy.phase == 6)) continue;
        SteerToward(&shot.x, &shot.y, &shot.heading, 8.0, enemy.hitX, enemy.hitY);
        return;
    }
}

void RunRubyBeam() {
    RunBeamSteps(
        RubyBeam, kBeam,
        [] {
            // The beam's left end is fixed at the cast; she is held still until it starts
            // narrowing.
            RubyBeam.left = Heroine.x + 67;
            // +30 evasion while the beam lasts.
            Heroine.stats.evasion += 30;
        },
        [] {
            // While metamorphosis is active the bonus is taken back by subtraction; otherwise
            // evasion returns straight to baseEvasion, whatever else had been added.
            if (Heroine.stats.metamorphosisActive) {
                Heroine.stats.evasion -= 30;
            } else {
                Heroine.stats.evasion = Heroine.stats.baseEvasion;
            }
        });
    DrawBeam(RubyBeam, SkillBeamOrRingPicture);
}

void RunRubySweepBeam() {
    RunBeamSteps(RubySweepBeam, kSweepBeam, NoExtraWork, NoExtraWork);
    // The sweeping beam follows her.
    RubySweepBeam.left = Heroine.x + 72;
    DrawBeam(RubySweepBeam, SkillSweepBeamPicture);
}

void RunRubyWave() {
    RubyWaveState& wave = RubyWave;
    switch (SkillPhase) {
        case 0:
            // Cost 6; she can neither move nor shoot for all of the crossings.
            StartSkill(6);
            HoldLocks(LockBySkill, LockMove | LockShot);
            TakeWaveOrigin();
            wave.travel = 0;
            wave.crossings = 0;
            [[fallthrough]];
        case 1:
            DrawSkillAura();
            // 16 damage plus bullet clearing on the box as it was last frame, every reload of 2.
            if (CountDownActs(wave.damageCountdown)) {
                wave.damageCountdown = 2;
                HurtAndClear(wave.area, 16);
            }
            wave.travel += 14;
            // 14 px a frame until travel reaches 640 minus originX; with originX 200 that takes 32
            // frames (448 >= 440).
            if (wave.travel >= kScreenWidth - wave.originX) SkillPhase = 2;
            break;
        case 2:
            DrawSkillAura();
            // crossings counts the crossings finished before this one: 0 to 3 go to step 3 for
            // another, 4 ends, so the wave crosses five times.
            SkillPhase = wave.crossings++ < 4 ? 3 : 4;
            break;
        case 3:
            DrawSkillAura();
            // The origin is read again from her hit box for the next crossing.
            TakeWaveOrigin();
            wave.travel = 0;
            SkillPhase = 1;
            break;
        default:
            EndSkill();
            ReleaseLocks(LockBySkill, LockMove | LockShot);
            break;
    }
    // Left moves by travel and right by twice that, so the box is (30 + travel) wide and (30 + 2 x
    // travel) high; at travel 14 it is 44 x 58.
    wave.area.left = wave.originX + wave.travel;
    wave.area.top = wave.originY - wave.travel;
    wave.area.right = wave.originRight + 2 * wave.travel;
    wave.area.bottom = wave.originBottom + wave.travel;
    StepPicture(wave.picture, 4, 2);
    DrawImageStretched(wave.area.left, wave.area.top, wave.area.right, wave.area.bottom,
                       PictureAt(SkillShotOrWavePictures, wave.picture.frame), 1);
}

void RunRubyRisingShots() {
    ShotMakerState& state = RubyRisingShots;
    RunShotSkillSteps(
        state, ShotSkillSteps{3, LockShot, 0, 0, false},
        [&] { state.baseX = Heroine.hitX + Heroine.hitWidth + 15; },
        [&] {
            if (!CountDownActs(state.countdown)) return;
            // A random wait before the next column; SpawnSkillShot moves a column that starts past
            // 585.
            state.countdown = PickRandomNumber(7);
            const int32_t offset = PickRandomNumber(110);
            SpawnSkillShot(state.baseX + offset, kScreenHeight, 0, 0);
            // made counts the columns before this one, so the check turns true with the 27th
            // column, which frees her shooting at once.
            if (state.made++ > 25) {
                ReleaseLocks(LockBySkill, LockShot);
                SkillPhase = 2;
            }
        });
    StepPicture(state.picture, 4, 4);
    const int picture = PictureAt(SkillPillarOrCrystalPictures, state.picture.frame);
    WalkSkillShots([&](Shell& shot) {
        // Rises 14 px a frame and goes once its top is above -60; it is never spent by a hit and
        // hurts a 50 x 100 column for 2 damage each frame.
        shot.y -= 14;
        if (shot.y < -60) shot.active = 0;
        if (CountDownActs(shot.timer)) {
            shot.timer = PickRandomNumber(10) + 2;
            // Sparkles come out at its lower end, y + 100, on a random timer.
            SpawnSparkle(3, shot.x, shot.y + 100);
        }
        DamageEnemiesInArea(shot.x, shot.y, shot.x + 50, shot.y + 100, 2);
        DrawImageAtPoint(shot.x, shot.y, picture, 1);
    });
}

void RunAmethystVolley() {
    // Four shots a volley, two above and two below her hit box, at 14 px a frame; cost 3.
    static constexpr VolleyShot kShots[] = {{10, -30, 0, 0}, {10, -55, 0, 0}, {10, 50, 0, 0}, {10, 75, 0, 0}};
    RunVolleySkill(AmethystVolley, 3, kShots, 4, [](Shell& shot, int picture) { MoveStraightShot(shot, 14, picture); });
}

void RunPeridotVolley() {
    // Two shots a volley at 16 px a frame; cost 1.
    static constexpr VolleyShot kShots[] = {{10, -35, 0, 0}, {10, 55, 0, 0}};
    RunVolleySkill(PeridotVolley, 1, kShots, 2, [](Shell& shot, int picture) { MoveStraightShot(shot, 16, picture); });
}

void RunPeridotShots() {
    // Two straight ahead, then a fan of four at -0.3, -0.4, 0.3 and 0.4 rad,
    // 16 px a frame with each axis truncated.
    static const VolleyShot kShots[] = {
        {10, -35, 16, 0},
        {10, 55, 16, 0},
        {17, 17, static_cast<int32_t>(16 * std::cos(-0.3)), static_cast<int32_t>(16 * std::sin(-0.3))},
        {17, 17, static_cast<int32_t>(16 * std::cos(-0.4)), static_cast<int32_t>(16 * std::sin(-0.4))},
        {17, 17, static_cast<int32_t>(16 * std::cos(0.3)), static_cast<int32_t>(16 * std::sin(0.3))},
        {17, 17, static_cast<int32_t>(16 * std::cos(0.4)), static_cast<int32_t>(16 * std::sin(0.4))},
    };
    // The fan's truncated steps are (15, -4), (14, -6), (15, 4) and (14, 6).
    RunVolleySkill(PeridotShots, 3, kShots, 6, [](Shell& shot, int picture) {
        shot.x += shot.dx;
        if (shot.x > kScreenWidth) {
            // Gone past the right edge: no y step this frame.
            shot.active = 0;
        } else {
            shot.y += shot.dy;
            if (shot.y > kScreenHeight || shot.y < 0) shot.active = 0;
        }
        HitAndDraw(shot, 5, picture);
    });
}

void RunPeridotHomingShots() {
    ShotMakerState& state = PeridotHomingShots;
    RunShotSkillSteps(state, ShotSkillSteps{2, 0, 0, 0, false}, NoExtraWork, [&] {
        if (!CountDownActs(state.countdown)) return;
        // One shot every reload of 15, from 40 px right of her hit box; the shots start still and
        // move only by steering.
        state.countdown = 15;
        SpawnSkillShot(Heroine.hitX + 40, Heroine.hitY + 5, 0, 0);
        // Eleven shots: the count after this one above 10.
        if (++state.made > 10) SkillPhase = 2;
    });
    StepPicture(state.picture, 2, 4);
    // The homing shots use pictures 4 to 7 of the sheet, stepped with a reload of 2.
    const int picture = PictureAt(SkillShotOrWavePictures, 4 + state.picture.frame);
    WalkSkillShots([&](Shell& shot) {
        // Tested before steering, so a shot steered off screen is marked gone only in the next
        // frame.
        if (OffScreen(shot.x, shot.y)) shot.active = 0;
        if (CountDownActs(shot.timer)) {
            shot.timer = PickRandomNumber(6) + 2;
            SpawnSparkle(5, shot.x, shot.y);
        }
        SteerShotToEnemy(shot);
        // 10 damage, spent on its first hit.
        HitAndDraw(shot, 10, picture);
    });
}

// The amethyst bar only hurts; the larimae bar, at cost 2, also clears enemy bullets in its box.
void RunAmethystBar() { RunBar(AmethystBar, 3, false); }
void RunLarimaeBar() { RunBar(LarimaeBar, 2, true); }

void RunAmethystBursts() {
    ShotMakerState& state = AmethystBursts;
    RunShotSkillSteps(
        state, ShotSkillSteps{4, LockShot, 0, LockShot, true},
        [] {
            // Each cast starts every box with no shift; each burst then writes its box by the
            // shot's param.
            for (BurstBox& box : BurstBoxes) box = BurstBox{};
        },
        [&] {
            if (!CountDownActs(state.countdown)) return;
            state.countdown = PickRandomNumber(2);
            // Bursts land at random spots at least 20 px from the left and top edges, often only a
            // frame or two apart.
            const int32_t y = PickRandomNumber(385) + 20;
            const int32_t x = PickRandomNumber(555) + 20;
            SpawnSkillShot(x, y, 0, 0);
            // made counts the bursts before this one, so the 30th turns the check true;
            // BurstCounter cycles through 0 to 29, so thirty taken shots use each of the thirty
            // boxes once, whatever value it started from.
            if (state.made++ >= 29) SkillPhase = 2;
        });
    // One fixed picture, index 4, stretched to each box.
    const int picture = SkillShotOrWavePictures[4];
    WalkSkillShots([&](Shell& shot) {
        // Every burst shot carries its box's index; one without a box of its
        // own cannot belong to this cast and goes.
        if (shot.param < 0 || shot.param >= BurstBoxCount) {
            shot.active = 0;
            return;
        }
        BurstBox& box = BurstBoxes[shot.param];
        // The left and top edges move in by 1 a frame and the right and bottom shifts drop by 2,
        // so after one frame the box is (x + 1, y + 1) to (x + 48, y + 48); the shot goes when
        // leftShift reaches 26.
        box.leftShift += 1;
        box.topShift += 1;
        box.rightShift -= 2;
        box.bottomShift -= 2;
        box.left = shot.x + box.leftShift;
        box.top = shot.y + box.topShift;
        box.right = shot.x + box.rightShift + 50;
        box.bottom = shot.y + box.bottomShift + 50;
        if (box.leftShift > 25) shot.active = 0;
        // 18 damage a frame and never spent by a hit; the damage still applies on the frame the
        // shot is marked gone.
        DamageEnemiesInArea(box.left, box.top, box.right, box.bottom, 18);
        DrawImageStretched(box.left, box.top, box.right, box.bottom, picture, 1);
    });
}

void RunAmethystRings() {
    ShotMakerState& state = AmethystRings;
    // She is held still and cannot shoot while rings are made; both locks come off in the waiting
    // step.
    RunShotSkillSteps(state, ShotSkillSteps{4, LockMove | LockShot, LockMove | LockShot, 0, false}, NoExtraWork, [&] {
        if (!CountDownActs(state.countdown)) return;
        state.countdown = 20;
        // The check comes before the ring is made, so made 0 to 15 go on and the 17th ring, at
        // made 16, still goes out.
        if (state.made++ > 15) SkillPhase = 2;
        // The first shot points from the screen's top-left corner through
        // her; sixteen spread over a full turn.
        const double a0 =
            std::atan2(static_cast<double>(-Heroine.hitY), static_cast<double>(-Heroine.hitX)) - 3.141592;
        for (int k = 0; k < 16; ++k) {
            // Each step is 6 px a frame, truncated per axis, so a shot heading at 0 rad moves (6,
            // 0) and one at pi/8 moves (5, 2).
            const double a = a0 + k * kRingStep;
            const int32_t dx = static_cast<int32_t>(6 * std::cos(a));
            const int32_t dy = static_cast<int32_t>(6 * std::sin(a));
            SpawnSkillShot(Heroine.hitX + 17, Heroine.hitY + 17, dx, dy);
        }
    });
    StepPicture(state.picture, 4, 4);
    const int picture = PictureAt(SkillShotOrWavePictures, state.picture.frame);
    // Moved by their stored dx and dy, 8 damage, spent on their first hit.
    WalkSkillShots([&](Shell& shot) {
        shot.x += shot.dx;
        shot.y += shot.dy;
        if (OffScreen(shot.x, shot.y)) shot.active = 0;
        HitAndDraw(shot, 8, picture);
    });
}

void RunAmethystStorm() {
    StormState& storm = AmethystStorm;
    switch (SkillPhase) {
        case 0:
            StartSkill(6);
            HoldLocks(LockBySkill, LockMove | LockShot);
            // 210 frames of storm.
            storm.duration = 210;
            [[fallthrough]];
        case 1:
            DrawSkillAura();
            // The frame the duration runs out still adds a piece and may still deal damage; step 2
            // starts in the next frame.
            if (CountDownActs(storm.duration)) SkillPhase = 2;
            for (StormPiece& piece : StormPool) {
                if (piece.active) continue;
                piece.active = 1;
                // Pieces start 30 px above the screen, as far as 450 px left of it, and move 10
                // right and 10 down a frame, so those from the left drift in; one piece is added
                // per frame while any of the 60 is free.
                piece.x = PickRandomNumber(1035) - 450;
                piece.y = -30;
                break;
            }
            if (CountDownActs(storm.damageCountdown)) {
                storm.damageCountdown = 3;
                // The pieces are only drawn; the damage is 4 to the whole screen every reload of
                // 3.
                DamageEnemiesInArea(0, 0, kScreenWidth, kScreenHeight, 4);
            }
            break;
        case 2: {
            // The locks come off as soon as the storm stops and are released again each frame
            // while pieces still fall.
            ReleaseLocks(LockBySkill, LockMove | LockShot);
            bool falling = false;
            for (const StormPiece& piece : StormPool) falling = falling || piece.active;
            if (!falling) SkillPhase = 3;
            break;
        }
        default:
            EndSkill();
            break;
    }
    StepPicture(storm.picture, 4, 4);
    const int picture = PictureAt(SkillShotOrWavePictures, 4 + storm.picture.frame);
    for (StormPiece& piece : StormPool) {
        if (!piece.active) continue;
        piece.x += 10;
        piece.y += 10;
        // A piece from x -450 is still on screen after 51 steps (x 60, y 480) and leaves through
        // the bottom on the 52nd.
        if (piece.x > kScreenWidth || piece.y > kScreenHeight) piece.active = 0;
        DrawImageAtPoint(piece.x, piece.y, picture, 1);
    }
}

// Value-initializes every pool and state, so countdowns and picture cycles start from 0 at each
// skill's first use.
void ResetAttackSkillsToStart() {
    for (BeamParticle& particle : BeamParticlePool) particle = BeamParticle{};
    for (StormPiece& piece : StormPool) piece = StormPiece{};
    for (BurstBox& box : BurstBoxes) box = BurstBox{};
    RubyBeam = RubyBeamState{};
    RubySweepBeam = RubyBeamState{};
    RubyWave = RubyWaveState{};
    for (ShotMakerState* state : {&RubyRisingShots, &AmethystVolley, &AmethystBursts, &AmethystRings, &PeridotVolley,
                                  &PeridotHomingShots, &PeridotShots})
        *state = ShotMakerState{};
    AmethystBar = BarState{};
    LarimaeBar = BarState{};
    AmethystStorm = StormState{};
}
