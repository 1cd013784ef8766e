/*
 * Sets the heroine up for a battle and runs her each frame. SetUpHeroine loads her own and her
 * fairy's pictures and copies her row of base stats. It then adds the fairy bonus and the item
 * effect, and only after that records the base stats and the HP bar scale. While the game is
 * neither paused nor she dead, UpdateHeroine moves her and runs her shots, the special and
 * metamorphosis button and the bomb. Death, the invincibility blink and drawing then run even
 * while paused. HealHeroine and AddSpGauge clamp to their maxima, and ResetHeroineToStart clears
 * her record but keeps its loaded picture handles.
 */
#include "battle/heroine/heroine.h"

#include "battle/animation.h"
#include "battle/battle_setup.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/locks.h"
#include "battle/heroine/metamorphosis.h"
#include "battle/heroine/shots.h"
#include "battle/items.h"
#include "battle/score_entry.h"
#include "battle/voices.h"
#include "frame/demo.h"
#include "frame/input.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "frame/title_return.h"
#include "platform/kit.h"

HeroineRecord Heroine;

// One row per heroine, picked with HeroineRow() and copied into her stats before any bonus.
const HeroineBaseStatRow HeroineBaseStats[HeroineCount] = {
    {180, 10, 10, 6, 2, 8},    // tukino
    {140, 10, 7, 5, 3, 18},    // mikoto
    {130, 6, 15, 4, 1, 6},     // sayo
    {160, 15, 10, 7, 2, 2},    // hikari
};

// From her sprite's top-left to her 34 x 34 hit box, x then y.
const int HeroineHitOffsets[HeroineCount][2] = {{10, 15}, {6, 5}, {13, 10}, {14, 6}};

// In pixels; specials and skills take it off in steps of SpUnitPixels.
int SpGauge;
int SpUnits;
// Hit points per bar pixel: maxHitPoints / HpBarPixels.
double HpBarScale;
int HpLost;
double HpBarLost;
int HpBarTrail;
int DeathCountdown;
// Starts armed so the first hit plays its sounds.
int HitSoundArmed = 1;
int BlinkCounter;
int BlinkOn;

int StatusPortraits[4];
int BombSound;
int MetamorphosisSound;
int SpecialSound;
int HitSounds[2];

namespace {

constexpr int kStartX = 40;
constexpr int kStartY = 150;
constexpr int kHeroineRight = 580;    // the sprite is 60 x 60 on a 640 x 480 screen
constexpr int kHeroineBottom = 420;
constexpr int kHitBoxSize = 34;
constexpr int kInvincibleBlend = 140;
// Keeps the invincibility path running through the whole death slide and countdown.
constexpr int kDeathInvincibility = 10000;
constexpr int kDeathCountdown = 180;
// At or below this, a surviving hit plays the pinch voice instead of the damage voice.
constexpr int kPinchHitPoints = 30;

// A divided picture sheet, in the order LoadDividedImageFile takes it: piece count, pieces across
// and down, piece width and height.
struct Sheet {
    const char* file;
    int pieces, across, down, width, height;
};

struct HeroineFiles {
    Sheet sprites;
    const char* portraits;
    Sheet shot;
    Sheet bomb;
    const char* cutIn;
    const char* bombSound;   // nullptr: the bomb is silent
};

const HeroineFiles kHeroineFiles[HeroineCount] = {
    {{"img\\char_dot\\tukino.bmp", 20, 10, 2, 60, 60}, "img\\stage\\stat_tuki.png",
     {"img\\shell\\tuki_nor20.bmp", 1, 1, 1, 20, 20}, {"img\\shell\\tuki_bom.png", 1, 1, 1, 480, 640},
     "img\\char_2d\\tuki_cut.bmp", "music\\se\\bom_tuki.mp3"},
    {{"img\\char_dot\\mikoto.bmp", 28, 14, 2, 60, 60}, "img\\stage\\stat_miko.png",
     {"img\\shell\\miko_nor20.bmp", 4, 4, 1, 20, 20}, {"img\\shell\\miko_bom.bmp", 1, 1, 1, 50, 40},
     "img\\char_2d\\miko_cut.bmp", nullptr},
    {{"img\\char_dot\\sayo.bmp", 22, 11, 2, 60, 60}, "img\\stage\\stat_sayo.png",
     {"img\\shell\\sayo_nor20.bmp", 2, 2, 1, 20, 20}, {"img\\shell\\sayo_bom.png", 1, 1, 1, 590, 590},
     "img\\char_2d\\sayo_cut.bmp", "music\\se\\bom_sayo.mp3"},
    {{"img\\char_dot\\hikari.bmp", 28, 14, 2, 60, 60}, "img\\stage\\stat_hika.png",
     {"img\\shell\\hika_nor20.bmp", 1, 1, 1, 20, 14}, {"img\\shell\\hika_bom.png", 3, 3, 1, 390, 360},
     "img\\char_2d\\hika_cut.bmp", nullptr},
};

struct FairyFiles {
    const char* sprites;
    const char* sparkles;
    const char* icons;
    const char* cast;
    void (*loadSkillPictures)();
};

// Indexed by FairyIndex(FairyId); each row's loader fills that fairy's skill pictures.
const FairyFiles kFairyFiles[5] = {
    {"img\\char_dot\\citrine.bmp", "img\\char_dot\\citrine_tail.bmp", "img\\citrine_spicon.bmp",
     "img\\stage\\sptec_citrine.png", LoadCitrinePictures},
    {"img\\char_dot\\ruby.bmp", "img\\char_dot\\ruby_tail.bmp", "img\\ruby_spicon.bmp",
     "img\\stage\\sptec_ruby.png", LoadRubyPictures},
    {"img\\char_dot\\amethyst.bmp", "img\\char_dot\\amethyst_tail.bmp", "img\\amethyst_spicon.bmp",
     "img\\stage\\sptec_amethyst.png", LoadAmethystPictures},
    {"img\\char_dot\\peridot.bmp", "img\\char_dot\\peridot_tail.bmp", "img\\peridot_spicon.bmp",
     "img\\stage\\sptec_peridot.png", LoadPeridotPictures},
    {"img\\char_dot\\larimae.bmp", "img\\char_dot\\larimae_tail.bmp", "img\\larimae_spicon.bmp",
     "img\\stage\\sptec_larimae.png", LoadLarimaePictures},
};


void LoadSheet(const Sheet& sheet, int* handles) {
    LoadDividedImageFile(sheet.file, sheet.pieces, sheet.across, sheet.down, sheet.width, sheet.height,
                         handles);
}

// Runs before the base values are recorded, so the bonus becomes part of what buffs later restore
// to.
void AddFairyBonus() {
    HeroineStats& s = Heroine.stats;
    switch (FairyId) {
        case FairyCitrine: s.evasion += 5; break;
        case FairyRuby: s.attack += 2; break;
        case FairyAmethyst: s.spCharge += 1; break;
        case FairyPeridot: s.speed += 1; break;
        case FairyLarimae: s.defence += 2; break;
        default: break;
    }
}

void DrawHeroineSprite() { DrawAnimation(0, Heroine.spriteFrames, Heroine.x, Heroine.y); }

// A full gauge starts a metamorphosis. Otherwise, outside a metamorphosis and any running special,
// and with SpUnits above 0, the special starts at the cost of one unit's pixels.
void HandleSpecialButton() {
    HeroineStats& s = Heroine.stats;
    if (PollButtonPress(PadKeyboardAndFirst, KeyMasks[2]) != 1) return;
    if (SpGauge == SpGaugeMax) {
        // Also while one runs: it starts again and adds its boosts once more.
        PlaySoundHandle(MetamorphosisSound, 1, 1);
        StartMetamorphosis();
        PlayMetamorphosisVoice();
    } else if (!s.metamorphosisActive && !s.specialActive && SpUnits > 0) {
        s.specialActive = 1;
        SpGauge -= SpUnitPixels;
        PlaySoundHandle(SpecialSound, 1, 1);
        PlaySpecialVoice();
    }
}

void HandleBombButton() {
    HeroineStats& s = Heroine.stats;
    // Needs a fresh press, no bomb already running and at least one bomb in stock.
    if (PollButtonPress(PadKeyboardAndFirst, KeyMasks[3]) == 1 && !s.bombActive && s.bombs > 0) {
        s.bombs -= 1;
        s.bombActive = 1;
        // Sayo's spin shares the angle; a swing must start from its own start.
        if (HeroineId == HeroineTukino) BombAngle = BombStartAngle;
        PlaySoundHandle(BombSound, 1, 1);
        PlayBombVoice();
    }
}

void StartDeath() {
    HeroineStats& s = Heroine.stats;
    // Animation 12 during a metamorphosis, 3 otherwise.
    StartAnimation(0, HeroineId, s.metamorphosisActive ? 12 : 3);
    s.dead = 1;
    s.hitPoints = 1;   // so the start happens once
    s.invincibleFrames = kDeathInvincibility;
    DeathCountdown = kDeathCountdown;
    // Zero starts the slide off the screen in RunDeathSequence.
    BattleLeft = 0;
    PlayDeathVoice();
    if (!DemoActive) EnterScore(FreeMode ? 1 : 0);
}

// The slide runs until she is off the screen; the countdown starts on the
// frame after the one that saw her leave.
void RunDeathSequence() {
    // The countdown is read before its decrement: starting from 180, calls see 180 down to -1, so
    // the battle ends on the 182nd call after the one that saw her leave.
    DrawImageAtPoint(198, 200, EndPictures[1], 1);
    if (BattleLeft == 0) {
        if (Heroine.x > 650 || Heroine.y > 490) BattleLeft = 1;
        Heroine.x += 1;
        Heroine.hitX += 1;
        Heroine.y += 2;
        Heroine.hitY += 2;
        return;
    }
    const int old = DeathCountdown;
    DeathCountdown = old - 1;
    if (old >= 0) return;
    const bool tutorial = TutorialPending && !DemoActive;
    // The continue screen comes only from stage index 1 on, outside a demo and a pending tutorial;
    // every other case goes back to the title.
    if (StageIndex >= 1 && !DemoActive && !tutorial) {
        BattleState = BattleContinue;
    } else {
        ReturnToTitle();
    }
}

void RunInvincibility() {
    HeroineStats& s = Heroine.stats;
    // The sounds and voice play once per hit: disarmed here and rearmed on the last invincible
    // frame. A death sets hitPoints to 1, so it plays no damage voice.
    if (HitSoundArmed) {
        HitSoundArmed = 0;
        PlaySoundHandle(HitSounds[0], 1, 1);
        PlaySoundHandle(HitSounds[1], 1, 1);
        if (s.hitPoints > 1) {
            if (s.hitPoints <= kPinchHitPoints) {
                PlayPinchVoice();
            } else {
                PlayDamageVoice();
            }
        }
    }
    const int old = s.invincibleFrames;
    s.invincibleFrames = old - 1;
    if (old <= 1) HitSoundArmed = 1;

    // The counter runs 0 to 6 and then resets, so the blink toggles every 7 frames.
    const int blink = BlinkCounter;
    BlinkCounter = blink + 1;
    if (blink > 5) {
        BlinkCounter = 0;
        BlinkOn = BlinkOn ? 0 : 1;
    }
    if (BlinkOn) {
        SetBlendMode(1, kInvincibleBlend);
        DrawHeroineSprite();
        SetBlendMode(0, 255);
    } else {
        DrawHeroineSprite();
    }
}

}  // namespace

// Out-of-range ids fall back to row 0.
int HeroineRow() { return (HeroineId >= 0 && HeroineId < HeroineCount) ? HeroineId : 0; }

void LoadHeroinePictures() {
    const HeroineFiles& files = kHeroineFiles[HeroineRow()];
    LoadSheet(files.sprites, Heroine.spriteFrames);
    LoadDividedImageFile(files.portraits, 4, 4, 1, 64, 64, StatusPortraits);
    LoadSheet(files.shot, ShotPictures);
    LoadSheet(files.bomb, Heroine.bombPictures);
    Heroine.cutInPicture = LoadImageFile(files.cutIn);
    BombSound = files.bombSound != nullptr ? LoadSoundFile(files.bombSound, 3, -1) : 0;
    if (HeroineId == HeroineSayo) SubShotSpeed = 5.0;

    // Fairy pictures load only when FairyId is a valid fairy.
    if (IsFairy(FairyId)) {
        const FairyFiles& fairy = kFairyFiles[FairyIndex(FairyId)];
        LoadDividedImageFile(fairy.sprites, 4, 4, 1, 16, 16, FairySprites);
        LoadDividedImageFile(fairy.sparkles, 12, 4, 3, 10, 10, SparklePictures);
        LoadDividedImageFile(fairy.icons, 5, 5, 1, 29, 29, SkillIcons);
        CastPicture = LoadImageFile(fairy.cast);
        fairy.loadSkillPictures();
    }

    // Animation slot 0 is hers and slot 20 the fairy's.
    StartAnimation(0, HeroineId, 0);
    StartAnimation(20, FairyIndex(FairyId), 20);
    Heroine.hitWidth = kHitBoxSize;
    Heroine.hitHeight = kHitBoxSize;
}

void SetUpHeroine() {
    HeroineRecord& h = Heroine;
    HeroineStats& s = h.stats;
    LoadHeroinePictures();
    LoadItemPictures();

    const int row = HeroineRow();
    const HeroineBaseStatRow& base = HeroineBaseStats[row];
    s.hitPoints = base.hitPoints;
    s.attack = base.attack;
    s.defence = base.defence;
    s.speed = base.speed;
    s.spCharge = base.spCharge;
    s.evasion = base.evasion;

    // The hit position follows at her first move.
    h.x = kStartX;
    h.y = kStartY;
    h.hitOffsetX = HeroineHitOffsets[row][0];
    h.hitOffsetY = HeroineHitOffsets[row][1];

    // The bar starts full with nothing lost.
    HpBarTrail = HpBarPixels;
    HpBarLost = 0.0;
    HpLost = 0;

    SpGauge = 0;
    s.bombs = 2;
    h.ShotPower = 0;
    s.invincibleFrames = 0;
    h.ShotInterval = 8;
    h.liveSubShots = 0;
    s.dead = 0;
    s.metamorphosisActive = 0;
    h.casting = 0;
    s.specialActive = 0;
    ClearMoveAndShotLocks();
    SpecialState = 0;
    SelectedSkillSlot = 0;
    SkillActive = 0;
    FairyX = kStartX;
    FairyY = kStartY;

    AddFairyBonus();
    ApplyItemEffect();

    // Taken after the fairy bonus and item effect, so buffs ending without a metamorphosis fall
    // back to these values.
    s.maxHitPoints = s.hitPoints;
    s.baseAttack = s.attack;
    s.baseDefence = s.defence;
    s.baseSpeed = s.speed;
    s.baseSpCharge = s.spCharge;
    s.baseEvasion = s.evasion;
    // For example, if maxHitPoints is twice HpBarPixels, each bar pixel stands for 2 hit points.
    HpBarScale = s.maxHitPoints / static_cast<double>(HpBarPixels);
}

void MoveHeroine(int padKind, int16_t) {
    // Decided once: a demo ended here still moves her by this pass's byte,
    // taken before the end prepares the next record's log.
    const bool playback = DemoPlayingBack();
    const int recorded = playback ? RecordedInputByte() : 0;
    if (playback) {
        // During playback, pause or space returns to the title, but this call still applies the
        // recorded move.
        if (PollButtonPress(PadKeyboardAndFirst, PadPause) == 1 || IsKeyDown(KIT_KEY_SPACE) != 0) {
            ReturnToTitle();
        }
    }
    const int pad = PadIndexOfKind(padKind);
    InputState[pad] = playback ? recorded : ReadPadState(padKind);

    const int held = InputState[pad];
    const int speed = Heroine.stats.speed;
    // Each held direction moves her by her speed, clamped to x 0-580 and y 0-420; a diagonal moves
    // her by the full speed on both axes.
    if (held & PadLeft) {
        Heroine.x -= speed;
        if (Heroine.x < 0) Heroine.x = 0;
    }
    if (held & PadRight) {
        Heroine.x += speed;
        if (Heroine.x > kHeroineRight) Heroine.x = kHeroineRight;
    }
    if (held & PadDown) {
        Heroine.y += speed;
        if (Heroine.y > kHeroineBottom) Heroine.y = kHeroineBottom;
    }
    if (held & PadUp) {
        Heroine.y -= speed;
        if (Heroine.y < 0) Heroine.y = 0;
    }
    // The hit box is moved only here, so it follows her only when she moves.
    Heroine.hitX = Heroine.x + Heroine.hitOffsetX;
    Heroine.hitY = Heroine.y + Heroine.hitOffsetY;
}

void UpdateHeroine(int) {
    HeroineStats& s = Heroine.stats;
    if (!Paused && !s.dead) {
        // The special button is handled before the metamorphosis update, so a metamorphosis
        // started by a press updates in the same frame.
        if (!s.moveLocked) MoveHeroine(PadKeyboardAndFirst, 0);
        if (!s.shotLocked) UpdateHeroineShots();
        HandleSpecialButton();
        if (s.metamorphosisActive) UpdateMetamorphosis();
        HandleBombButton();
        if (s.bombActive) UpdateBomb();
    }

    // Death and invincibility run on while paused.
    if (s.hitPoints <= 0) StartDeath();
    if (s.dead) RunDeathSequence();

    if (s.invincibleFrames > 0) {
        RunInvincibility();
    } else {
        DrawHeroineSprite();
    }

    // Her animation stands still while paused, though she is still drawn.
    if (!Paused) StepAnimation(0);
    DrawEquippedItem();
}

// Reaching or passing the maximum clamps her hit points and refills the bar. Otherwise HpLost
// drops by n and the bar is recomputed through HpBarScale. For example, with a scale of 2, HpLost
// 80 healed by 45 becomes 35, which is 17.5 pixels lost.
void HealHeroine(int n) {
    HeroineStats& s = Heroine.stats;
    s.hitPoints += n;
    if (s.hitPoints >= s.maxHitPoints) {
        s.hitPoints = s.maxHitPoints;
        HpLost = 0;
        HpBarLost = 0.0;
        HpBarTrail = HpBarPixels;
        return;
    }
    HpLost -= n;
    HpBarLost = HpLost / HpBarScale;
    HpBarTrail = static_cast<int>(HpBarPixels - HpBarLost);
}

// Clamped at the top only.
void AddSpGauge(int n) {
    SpGauge += n;
    if (SpGauge >= SpGaugeMax) SpGauge = SpGaugeMax;
}

void ResetHeroineToStart() {
    // The picture handles are kept so a reset does not need a reload; everything else in the
    // record goes back to zero.
    HeroineRecord kept = Heroine;
    Heroine = {};
    for (int i = 0; i < 30; ++i) Heroine.spriteFrames[i] = kept.spriteFrames[i];
    Heroine.cutInPicture = kept.cutInPicture;
    for (int i = 0; i < 3; ++i) Heroine.bombPictures[i] = kept.bombPictures[i];
    SpGauge = 0;
    SpUnits = 0;
    HpBarScale = 0;
    HpLost = 0;
    HpBarLost = 0;
    HpBarTrail = 0;
    DeathCountdown = 0;
    HitSoundArmed = 1;
    BlinkCounter = 0;
    BlinkOn = 0;
}
