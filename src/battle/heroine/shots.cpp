/*
 * Fires, moves and draws the heroine's shots. Each frame UpdateHeroineShots polls the shot
 * button's auto-repeat. On a firing tick FireHeroineShots decides how many shots to make, and
 * SpawnHeroineShot takes each from the pool, sizes it and lets SetShotMotionLow, High and Max set
 * its step, picture variant and damage bonus. On other frames HandleShotButton switches her pose.
 * Main shots then move straight, while sub shots go to the heroine's entry in SubShotHandlers.
 * ApplyPowerUp keeps ShotPower and the loaded sheets in step, and mikoto's support unit runs its
 * own state machine.
 */
#include "battle/heroine/shots.h"

#include <cmath>

#include "battle/animation.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine.h"
#include "battle/hit_tests.h"
#include "frame/counters.h"
#include "frame/input.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "platform/kit.h"

int ShotPictures[4];
int SubShotPictures[3];
int SupportUnitPicture;
int SupportFlashPictures[3];

uint8_t ShotFiring;
uint8_t ShotPoseArmed;
// Cap on sayo's live sub shots: 2 at power 2 and 5 at power 3, left unchanged while her special
// runs.
int SubShotLimit;
double SubShotSpeed;
int GuardTimer;
int GuardFrame;

namespace {
constexpr SupportUnitState kSupportUnitAtStart = {0, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}  // namespace
SupportUnitState SupportUnit = kSupportUnitAtStart;

// Looked up with HeroineRow(), so a heroine number outside the tables gets the tukino guard
// handler; hikari's handler does nothing.
const SubShotHandler SubShotHandlers[4] = {
    UpdateTukinoGuard, UpdateMikotoSubShot, UpdateSayoSubShot, UpdateHikariSubShot,
};

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kShotSet = 200;
constexpr double kSteeringTurn = 0.13962631111111112;   // 8 degrees
constexpr double kStraightDown = 1.570796;
// SetMikotoSubMotion negates these, so 0.1 gives a step of (11, -1) and 0.8 a step of (8, -8):
// always up and to the right.
constexpr double kMikotoHeadings[8] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};

int ShotKey() { return KeyMasks[0]; }

void SetMotion(Shell& shell, int dx, int dy, int variant, int damageBonus) {
    shell.dx = dx;
    shell.dy = dy;
    shell.variant = variant;
    shell.damageBonus = damageBonus;
}

void SetMikotoSubMotion(Shell& shell) {
    SetMotion(shell, static_cast<int>(12.0 * std::cos(-shell.heading)),
              static_cast<int>(12.0 * std::sin(-shell.heading)), 5, 5);
}

// Hikari at power 2 or more uses sets 13 and 14 in rows 0 and 1 instead of her own row; the others
// use their own row with pose 2, or 11 in metamorphosis.
void StartFiringPose() {
    const bool hikariHigh = HeroineId == HeroineHikari && Heroine.ShotPower >= 2;
    if (Heroine.stats.metamorphosisActive) {
        if (hikariHigh) {
            StartAnimation(0, 1, 14);
        } else {
            StartAnimation(0, HeroineId, 11);
        }
    } else if (hikariHigh) {
        StartAnimation(0, 0, 13);
    } else {
        StartAnimation(0, HeroineId, 2);
    }
}

void LoadShotSheet(const char* file, int pieces, int width, int height) {
    LoadDividedImageFile(file, pieces, pieces, 1, width, height, ShotPictures);
}

void ReloadTukino(int power) {
    if (power == 0) {
        LoadShotSheet("img\\shell\\tuki_nor20.bmp", 1, 20, 20);
        return;
    }
    LoadShotSheet("img\\shell\\tuki_nor25.bmp", 3, 25, 25);
    // At power 3 a guard sub shot is also taken from the pool; SpawnHeroineShot moves it off
    // screen, and only its handler runs.
    if (power == 3) {
        LoadDividedImageFile("img\\shell\\tuki_sub01.bmp", 2, 2, 1, 50, 70, SubShotPictures);
        SpawnHeroineShot(1, 0, Heroine.x + 50, Heroine.y + 19);
    }
}

void ReloadMikoto(int power) {
    if (power == 0) {
        LoadShotSheet("img\\shell\\miko_nor20.bmp", 4, 20, 20);
        return;
    }
    LoadShotSheet("img\\shell\\miko_nor25.bmp", 4, 25, 25);
    if (power >= 2) {
        LoadDividedImageFile("img\\shell\\miko_sub02.bmp", 1, 1, 1, 12, 12, SubShotPictures);
        LoadDividedImageFile("img\\shell\\miko_sub03.png", 3, 3, 1, 55, 55, SupportFlashPictures);
        SupportUnitPicture = LoadImageFile("img\\shell\\miko_sub01.bmp");
    }
}

void ReloadSayo(int power) {
    if (power == 0) {
        LoadShotSheet("img\\shell\\sayo_nor20.bmp", 2, 20, 20);
        return;
    }
    LoadShotSheet("img\\shell\\sayo_nor25.bmp", 2, 25, 25);
    if (power >= 2) {
        LoadDividedImageFile("img\\shell\\sayo_sub01.bmp", 3, 3, 1, 30, 30, SubShotPictures);
        if (!Heroine.stats.specialActive) SubShotLimit = power == 3 ? 5 : 2;
    }
}

void ReloadHikari(int power) {
    switch (power) {
        case 0: LoadShotSheet("img\\shell\\hika_nor20.bmp", 1, 20, 14); break;
        case 1: LoadShotSheet("img\\shell\\hika_nor25_1.bmp", 1, 26, 20); break;
        case 2: LoadShotSheet("img\\shell\\hika_nor25_2.bmp", 1, 26, 20); break;
        default:
            Heroine.ShotInterval = 6;
            LoadShotSheet("img\\shell\\hika_nor30.bmp", 1, 30, 24);
            break;
    }
}

// The timer form used throughout: store old - 1, act when old was below 0.
bool CountDown(int& timer) {
    const int old = timer;
    timer = old - 1;
    return old < 0;
}

// Starts the unit at the bottom edge at a random x, waiting out delay before it rises; fireTimer 0
// makes its first shot come two frames after it settles.
void LaunchSupportUnit(int delay, int fireReload, int shotCount) {
    SupportUnitState& u = SupportUnit;
    u.ready = 0;
    u.delay = delay;
    u.x = PickRandomNumber(100);
    u.y = kScreenHeight;
    u.flashTimer = 6;
    u.fireTimer = 0;
    u.fireReload = fireReload;
    u.shotsFired = 0;
    u.shotCount = shotCount;
    u.flashFrame = 0;
    u.state = 0;
}

void UpdateSupportUnit() {
    SupportUnitState& u = SupportUnit;
    const bool special = Heroine.stats.specialActive != 0;
    // Relaunches only once ready, which state 3 sets after the unit sinks off screen. A special
    // launches 55 shots 6 frames apart with no wait. Power 3 launches seven shots 12 frames apart
    // after 222 frames, and power 2 four shots 17 frames apart after 242.
    if (special && u.ready) {
        LaunchSupportUnit(0, 4, 55);
    } else if (Heroine.ShotPower >= 2 && u.ready) {
        if (Heroine.ShotPower == 3) {
            LaunchSupportUnit(220, 10, 7);
        } else {
            LaunchSupportUnit(240, 15, 4);
        }
    }
    if (!special && Heroine.ShotPower < 2) return;

    // States: 0 waits, 1 rises 2 pixels a frame from 480 to 438, 2 fires and flashes, 3 sinks
    // until it leaves the screen.
    switch (u.state) {
        case 0:
            if (CountDown(u.delay)) u.state = 1;
            break;
        case 1:
            u.y -= 2;
            if (u.y <= 438) {
                u.y = 438;
                u.state = 2;
            }
            DrawImageAtPoint(u.x, u.y, SupportUnitPicture, 1);
            break;
        case 2:
            if (CountDown(u.fireTimer)) {
                u.fireTimer = u.fireReload;
                u.shotsFired += 1;
                // The shot that reaches shotCount is still spawned below; each is a mikoto sub
                // shot with a random heading, stepping up and to the right.
                if (u.shotsFired >= u.shotCount) u.state = 3;
                SpawnHeroineShot(1, 0, u.x + 46, u.y);
            }
            if (CountDown(u.flashTimer)) {
                u.flashTimer = 6;
                u.flashFrame = u.flashFrame >= 2 ? 0 : u.flashFrame + 1;
            }
            DrawImageAtPoint(u.x, u.y, SupportUnitPicture, 1);
            if (u.flashFrame >= 0 && u.flashFrame < 3) {
                DrawImageAtPoint(u.x + 19, u.y - 27, SupportFlashPictures[u.flashFrame], 1);
            }
            break;
        case 3:
            u.y += 2;
            if (u.y >= kScreenHeight && !special) u.ready = 1;
            DrawImageAtPoint(u.x, u.y, SupportUnitPicture, 1);
            break;
        default:
            break;
    }
}

// side is the negated cross product of the heading and the vector to the target, so the heading
// turns 8 degrees toward the target, or by -8 when the target lies dead ahead or behind. The step
// is truncated per axis, so a SubShotSpeed below 1 leaves the shot in place.
void TurnAndStep(Shell& shell, int targetX, int targetY) {
    const int ex = targetX - shell.x;
    const int ey = targetY - shell.y;
    const double side = ex * std::sin(shell.heading) - ey * std::cos(shell.heading);
    if (side < 0) {
        shell.heading += kSteeringTurn;
    } else {
        shell.heading -= kSteeringTurn;
    }
    shell.x += static_cast<int>(std::cos(shell.heading) * SubShotSpeed);
    shell.y += static_cast<int>(std::sin(shell.heading) * SubShotSpeed);
}

}  // namespace

void UpdateHeroineShots() {
    // PollButtonRepeat returns 1 on the frames the button fires at ShotInterval; HandleShotButton
    // runs only on the other frames.
    if (PollButtonRepeat(PadKeyboardAndFirst, ShotKey(), Heroine.ShotInterval) == 1) {
        ShotFiring = 1;
        FireHeroineShots(Heroine.x + 50, Heroine.y + 19);
    } else {
        HandleShotButton();
    }

    if (HeroineId == HeroineMikoto) UpdateSupportUnit();

    const SubShotHandler handler = SubShotHandlers[HeroineRow()];
    for (ShotCursor = 0; ShotCursor < ShotPoolSize; ++ShotCursor) {
        Shell& shell = ShotPool[ShotCursor];
        // Shells of other kinds and skill-made ones are left to their own code.
        if (!shell.active || shell.kind != ShellKindHeroine || shell.skillMade) continue;
        if (shell.subShot) {
            handler(shell);
            continue;
        }
        // A shot that leaves is still tested and drawn in this frame.
        shell.x += shell.dx;
        if (shell.x > kScreenWidth - shell.width || shell.x < 0) shell.active = 0;
        shell.y += shell.dy;
        if (shell.y > kScreenHeight - shell.height || shell.y < 0) shell.active = 0;
        CheckShotContact(shell);
        DrawAnimation(shell.animSlot, ShotPictures, shell.x, shell.y);
        StepAnimation(shell.animSlot);
    }
}

// On the press, held and armed are set; the next frame still held starts the firing pose and
// disarms. The release clears both, and the frame after it rearms, clears ShotFiring and starts
// the idle pose, 10 in metamorphosis, else 0.
void HandleShotButton() {
    ReadInputState(PadKeyboardAndFirst);
    HeroineStats& s = Heroine.stats;
    const int metamorphosis = s.metamorphosisActive;
    if ((InputState[0] & ShotKey()) != 0) {
        if (!s.shotKeyHeld) {
            s.shotKeyHeld = 1;
            ShotPoseArmed = 1;
        } else if (ShotPoseArmed) {
            ShotPoseArmed = 0;
            StartFiringPose();
        }
    } else if (s.shotKeyHeld) {
        s.shotKeyHeld = 0;
        ShotPoseArmed = 0;
    } else if (!ShotPoseArmed) {
        ShotPoseArmed = 1;
        ShotFiring = 0;
        StartAnimation(0, HeroineId, metamorphosis ? 10 : 0);
    }
}

// Power 0 or 1 gives one shot. At 2 and 3 tukino fires three (param 1 straight, 2 up, 3 down), and
// mikoto and hikari one each. Sayo at power 0 or 1 during her special gets one shot from each
// branch, two in all.
void FireHeroineShots(int x, int y) {
    const int power = Heroine.ShotPower;
    const int heroine = HeroineId;
    if (power <= 1) SpawnHeroineShot(0, 0, x, y);
    if (power >= 2) {
        if (heroine == HeroineTukino) {
            for (int p = 1; p <= 3; ++p) SpawnHeroineShot(0, p, x, y);
        } else if (heroine == HeroineMikoto || heroine == HeroineHikari) {
            SpawnHeroineShot(0, 0, x, y);
        }
    }
    if (heroine == HeroineSayo && (power >= 2 || Heroine.stats.specialActive)) {
        SpawnHeroineShot(0, 0, x, y);
        if (Heroine.liveSubShots < SubShotLimit) {
            // Counted even when the pool has no room for it.
            Heroine.liveSubShots += 1;
            SpawnHeroineShot(1, 0, x, y);
        }
    }
}

void SpawnHeroineShot(int subShot, int param, int x, int y) {
    if (HeroineId == HeroineHikari && Heroine.ShotPower == 3) y -= 5;
    // With no free record nothing is made; width and height come from the main sheet, or from the
    // sub sheet for sub shots.
    Shell* taken = TakeHeroineShot(static_cast<uint8_t>(subShot), 0, param, x, y);
    if (!taken) return;
    Shell& shell = *taken;
    QueryImageSize(ShotPictures[0], &shell.width, &shell.height);

    if (subShot) {
        switch (HeroineId) {
            case HeroineTukino:
                // The guard record is never moved or drawn; it only runs its handler.
                shell.x = -100;
                shell.y = -100;
                break;
            case HeroineMikoto: shell.heading = kMikotoHeadings[PickRandomNumber(7) & 7]; break;
            case HeroineSayo: shell.heading = kStraightDown; break;
            default: break;
        }
        QueryImageSize(SubShotPictures[0], &shell.width, &shell.height);
    }

    if (Heroine.ShotPower <= 1) {
        SetShotMotionLow(shell);
    } else {
        SetShotMotionHigh(shell);
    }
    // Damage is fixed at spawn, so a later change of attack leaves shots in flight as they were;
    // attack 10 at power 1 gives 12.
    shell.damage = Heroine.stats.attack + shell.damageBonus;
    StartAnimation(shell.animSlot, shell.variant, kShotSet);
}

void SetShotMotionLow(Shell& shell) {
    const int bonus = Heroine.ShotPower == 1 ? 2 : 0;
    switch (HeroineId) {
        case HeroineTukino:
            if (shell.subShot) {
                SetMotion(shell, 0, 0, 1, 0);
            } else {
                SetMotion(shell, 16, 0, Heroine.ShotPower == 1 ? 1 : 0, bonus);
            }
            break;
        case HeroineMikoto:
            if (shell.subShot) {
                SetMikotoSubMotion(shell);
            } else {
                SetMotion(shell, 16, 0, 4, bonus);
            }
            break;
        case HeroineSayo: SetMotion(shell, 16, 0, 2, bonus); break;
        default: SetMotion(shell, 16, 0, 6, bonus); break;
    }
}

// Tukino's high main shots carry no bonus, so at power 2 and 3 they do attack damage while power 1
// adds 2. Hikari's step of 18 with bonus 4 becomes 20 with 6 at power 3.
void SetShotMotionHigh(Shell& shell) {
    switch (HeroineId) {
        case HeroineTukino:
            if (shell.subShot) {
                SetMotion(shell, 0, 0, 1, 0);
            } else if (shell.param == 2) {
                SetMotion(shell, 15, -3, 1, 0);   // trunc(16 cos(-0.2)), trunc(16 sin(-0.2))
            } else if (shell.param == 3) {
                SetMotion(shell, 15, 3, 1, 0);
            } else {
                SetMotion(shell, 16, 0, 1, 0);
            }
            break;
        case HeroineMikoto:
            if (shell.subShot) {
                SetMikotoSubMotion(shell);
            } else {
                SetMotion(shell, 16, 0, 4, 2);
            }
            break;
        case HeroineSayo:
            if (shell.subShot) {
                SetMotion(shell, 0, 0, 3, 5);
            } else {
                SetMotion(shell, 16, 0, 2, 2);
            }
            break;
        default: SetMotion(shell, 18, 0, 6, 4); break;
    }
    if (Heroine.ShotPower == 3) SetShotMotionMax(shell);
}

void SetShotMotionMax(Shell& shell) {
    if (HeroineId == HeroineHikari && !shell.subShot) SetMotion(shell, 20, 0, 6, 6);
}

void ApplyPowerUp(int raise) {
    HeroineStats& s = Heroine.stats;
    if (raise) {
        // During metamorphosis the raise goes to savedShotPower, leaving the forced 3 in place; a
        // raise past 3 is held at 3 and gives 100 score instead.
        int& power = s.metamorphosisActive ? Heroine.savedShotPower : Heroine.ShotPower;
        power += 1;
        if (power > 3) {
            power = 3;
            AddCapped(s.score, 100);
        }
    }
    const int power = Heroine.ShotPower < 0 ? 0 : (Heroine.ShotPower > 3 ? 3 : Heroine.ShotPower);
    switch (HeroineId) {
        case HeroineTukino: ReloadTukino(power); break;
        case HeroineMikoto: ReloadMikoto(power); break;
        case HeroineSayo: ReloadSayo(power); break;
        case HeroineHikari: ReloadHikari(power); break;
        default: break;
    }
}

void UpdateTukinoGuard(Shell&) {
    HeroineStats& s = Heroine.stats;
    // Works only at power 3 while she is invincible after a hit; the picture alternates between
    // its two frames every 10 frames.
    if (Heroine.ShotPower != 3 || s.invincibleFrames <= 0) return;
    if (CountDown(GuardTimer)) {
        GuardTimer = 8;
        GuardFrame = GuardFrame >= 1 ? 0 : GuardFrame + 1;
    }
    if (GuardFrame >= 0 && GuardFrame < 2) {
        DrawImageAtPoint(Heroine.hitX + 36, Heroine.hitY - 18, SubShotPictures[GuardFrame], 1);
    }
    // The sixth frame of a hit's 60.
    if (s.invincibleFrames == 55 && SpGauge < SpGaugeMax) {
        // For example, SpGauge 144 gains 5, is capped at 148, and SpUnits becomes 148 / 18 = 8.
        SpGauge += s.metamorphosisActive ? 2 : 5;
        if (SpGauge > SpGaugeMax) SpGauge = SpGaugeMax;
        SpUnits = SpGauge / SpUnitPixels;
    }
}

void UpdateMikotoSubShot(Shell& shell) {
    // Only the right and top edges are tested, as mikoto's headings always step up and to the
    // right.
    shell.x += shell.dx;
    if (shell.x > kScreenWidth - shell.width) shell.active = 0;
    shell.y += shell.dy;
    if (shell.y < 0) shell.active = 0;
    CheckShotContact(shell);
    DrawAnimation(shell.animSlot, SubShotPictures, shell.x, shell.y);
    StepAnimation(shell.animSlot);
}

void UpdateSayoSubShot(Shell& shell) {
    bool steered = false;
    // Steers for the first active enemy in pool order, aiming 16 pixels into its sprite; the break
    // leaves EnemyCursor on that enemy. No screen edge is tested here.
    for (EnemyCursor = 0; EnemyCursor < EnemyPoolSize; ++EnemyCursor) {
        const Enemy& enemy = EnemyPool[EnemyCursor];
        if (!enemy.active) continue;
        TurnAndStep(shell, enemy.x + 16, enemy.y + 16);
        steered = true;
        break;
    }
    // No enemy: she circles near the heroine.
    if (!steered) TurnAndStep(shell, Heroine.x - 16, Heroine.y - 16);
    CheckShotContact(shell);
    DrawAnimation(shell.animSlot, SubShotPictures, shell.x, shell.y);
    StepAnimation(shell.animSlot);
}

void UpdateHikariSubShot(Shell&) {}

void ResetShotsToStart() {
    ShotFiring = 0;
    ShotPoseArmed = 0;
    SubShotLimit = 0;
    SubShotSpeed = 0;
    GuardTimer = 0;
    GuardFrame = 0;
    SupportUnit = kSupportUnitAtStart;
}
