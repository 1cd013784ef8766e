/*
 * Prepares a stage: loads the shared pictures and sounds into globals, some of them owned by the
 * heroine and menu modules, zeroes the per-stage counters, and marks every pooled enemy, shot and
 * enemy bullet inactive. For an attract demo it then moves the stage and frame to the recorded
 * start. SetUpBattle runs these steps in that order, so the demo's StageFrame overrides the zero
 * ResetStageState writes, and its shot pictures replace whatever was loaded into ShotPictures
 * earlier.
 */
#include "battle/battle_setup.h"

#include "battle/animation.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/locks.h"
#include "battle/heroine/shots.h"
#include "battle/hit_tests.h"
#include "battle/shells.h"
#include "battle/status_display.h"
#include "frame/demo.h"
#include "frame/menu_sounds.h"
#include "frame/scene.h"
#include "platform/kit.h"
#include "talk/talk.h"

int StatusFramePictures[2];
int HpBarPictures[2];
int SpUnitIcons[8];
int BossBarPictures[2];
int GaugeBarPicture;
int BombIconPicture;
int BossBarFramePicture;
int PickupPictures[3];
int HitFlashPictures[5];
int SkillAuraPictures[4];
int EndPictures[2];
int NumberPictures[10];
int PauseMenuPictures[3];
int ContinuePictures[2];
int FlashPicture;
int EvasionPicture;

int EnemyHitSound;
int EnemyDieSound;
int SkillSelectSound;
int PowerUpItemSound;
int HealItemSound;
int GaugeItemSound;

namespace {

void LoadPictures() {
    // Going by the header's sizes, the arguments are the picture count, columns, rows, cell width,
    // cell height and the array to fill; here two 214 x 74 cells stacked in one column fill
    // StatusFramePictures[0] and [1].
    LoadDividedImageFile("img\\stage\\stat_waku.bmp", 2, 1, 2, 214, 74, StatusFramePictures);
    LoadDividedImageFile("img\\stage\\stat_hp.bmp", 2, 1, 2, 148, 6, HpBarPictures);
    // Eight 18 x 18 icons laid out in a single row of eight.
    LoadDividedImageFile("img\\stage\\stat_sp_ok.bmp", 8, 8, 1, 18, 18, SpUnitIcons);
    LoadDividedImageFile("img\\stage\\bos_hp.bmp", 2, 1, 2, 144, 6, BossBarPictures);
    GaugeBarPicture = LoadImageFile("img\\stage\\stat_sp.bmp");
    BombIconPicture = LoadImageFile("img\\stage\\stat_bom.bmp");
    BossBarFramePicture = LoadImageFile("img\\stage\\bos_waku.bmp");
    LoadDividedImageFile("img\\stage\\item.bmp", 3, 3, 1, 16, 32, PickupPictures);
    LoadDividedImageFile("img\\stage\\dama.bmp", 5, 5, 1, 60, 60, HitFlashPictures);
    LoadDividedImageFile("img\\stage\\sp_position.png", 4, 4, 1, 30, 100, SkillAuraPictures);
    LoadDividedImageFile("img\\end.png", 2, 1, 2, 244, 36, EndPictures);
    LoadDividedImageFile("img\\number.bmp", 10, 10, 1, 12, 14, NumberPictures);
    LoadDividedImageFile("img\\menu_moji.png", 3, 1, 3, 108, 16, PauseMenuPictures);
    LoadDividedImageFile("img\\conti_moji.png", 2, 1, 2, 158, 28, ContinuePictures);
    FlashPicture = LoadImageFile("img\\stage\\meta_01.png");
    EvasionPicture = LoadImageFile("img\\stage\\evasion.bmp");
    StartAnimation(100, 0, 100);   // the skill aura
}

void LoadSounds() {
    // Besides this file's own handles, this fills HitSounds, SpecialSound, MetamorphosisSound and
    // the cursor, decide and cancel sounds, which other modules declare.
    EnemyHitSound = LoadSoundFile("music\\se\\enemyhit.mp3", 3, -1);
    EnemyDieSound = LoadSoundFile("music\\se\\enemydie.mp3", 3, -1);
    HitSounds[0] = LoadSoundFile("music\\se\\playhit1.mp3", 3, -1);
    HitSounds[1] = LoadSoundFile("music\\se\\playhit2.mp3", 3, -1);
    SpecialSound = LoadSoundFile("music\\se\\playsp.mp3", 3, -1);
    MetamorphosisSound = LoadSoundFile("music\\se\\metamor.mp3", 3, -1);
    SkillSelectSound = LoadSoundFile("music\\se\\fairysp.mp3", 3, -1);
    PowerUpItemSound = LoadSoundFile("music\\se\\item01.mp3", 3, -1);
    HealItemSound = LoadSoundFile("music\\se\\item02.mp3", 3, -1);
    GaugeItemSound = LoadSoundFile("music\\se\\item03.mp3", 3, -1);
    CursorSound = LoadSoundFile("music\\se\\cursor.mp3", 3, -1);
    DecideSound = LoadSoundFile("music\\se\\decide1.mp3", 3, -1);
    CancelSound = LoadSoundFile("music\\se\\cancel1.mp3", 3, -1);
}

// Per-stage counters go back to their start values; the boss bar's trail starts level with the
// full bar (BossBarPixels) while nothing is counted as lost.
void ResetStageState() {
    StageFrame = 0;
    SpUnits = 0;
    BossDamageTotal = 0;
    BossBarLost = 0.0;
    BossBarTrail = BossBarPixels;
    BossHold = 0;
    BossBarShown = 0;
    ShellSlotCounter = 200;
    EnemySlotCounter = 350;
    ClearNoHits();
    ShotsIgnored = 0;
    StageClearShown = 0;
    TalkRequest = 0;
    // The talk machine restarts at TalkBegin, so the stage's first conversation begins from its
    // opening step.
    TalkState = TalkBegin;
}

void ClearPools() {
    // The loops use the global cursors themselves as indices, so each cursor is left equal to its
    // pool's size afterwards.
    for (EnemyCursor = 0; EnemyCursor < EnemyPoolSize; ++EnemyCursor) EnemyPool[EnemyCursor].active = 0;
    for (ShotCursor = 0; ShotCursor < ShotPoolSize; ++ShotCursor) ShotPool[ShotCursor].active = 0;
    for (EnemyBulletCursor = 0; EnemyBulletCursor < EnemyBulletPoolSize; ++EnemyBulletCursor) {
        EnemyBulletPool[EnemyBulletCursor].active = 0;
    }
}

// Both stage indices take the same value; RunBattleFrame picks the background and foreground
// through StageSetIndex.
void SetStage(int stage) {
    StageIndex = stage;
    StageSetIndex = stage;
}

// The recorded plays start where they were recorded; a recording of our own
// (any other number) starts its stage at the usual demo frame.
void PlaceDemo() {
    // DemoId is 1-based into DemoRecordTable: DemoId 1 reads row 0. Zero, a negative id or one
    // above the record count keeps the current stage and only moves the frame to DemoStartFrame.
    if (DemoId < 1 || DemoId > DemoRecordCount) {
        StageFrame = DemoStartFrame;
        return;
    }
    const DemoRecordRow& record = DemoRecordTable[DemoId - 1];
    SetStage(record.stage);
    StageFrame = record.startFrame;
    if (record.shotPower != 0) {
        // The one record that raises her power is Tukino's: her larger shots.
        Heroine.ShotPower = record.shotPower;
        // Replaces the shot pictures with a 25 x 25 set of three in one row, loaded after any
        // earlier shot pictures so this set is the one drawn.
        LoadDividedImageFile("img\\shell\\tuki_nor25.bmp", 3, 3, 1, 25, 25, ShotPictures);
    }
}

}  // namespace

void SetUpBattle() {
    LoadPictures();
    LoadSounds();
    ResetStageState();
    ClearPools();
    // Placement runs last so the reset above cannot undo its stage and start frame.
    if (DemoActive != 0) PlaceDemo();
}
