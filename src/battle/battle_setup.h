// The stage's shared pictures and sounds, and the per-stage reset.
#pragma once

// Pictures every stage shares.
extern int StatusFramePictures[2];   // 214 x 74: [0] the frame, [1] its backing
extern int HpBarPictures[2];         // 148 x 6: [0] the bar, [1] its damage trail
extern int SpUnitIcons[8];           // 18 x 18
extern int BossBarPictures[2];       // 144 x 6: [0] the bar, [1] its damage trail
extern int GaugeBarPicture;
extern int BombIconPicture;
extern int BossBarFramePicture;
extern int PickupPictures[3];        // 16 x 32
extern int HitFlashPictures[5];      // 60 x 60
extern int SkillAuraPictures[4];     // 30 x 100
extern int EndPictures[2];           // 244 x 36: [0] the clear banner, [1] the death banner
extern int NumberPictures[10];       // 12 x 14 digits
extern int PauseMenuPictures[3];     // 108 x 16: resume, back to the title, quit
extern int ContinuePictures[2];      // 158 x 28: continue, give up
extern int FlashPicture;
extern int EvasionPicture;

// Sounds every stage shares (the heroine's hit, special and metamorphosis
// sounds are hers, the menu sounds are frame/menu_sounds.h).
extern int EnemyHitSound;
extern int EnemyDieSound;
extern int SkillSelectSound;
extern int PowerUpItemSound;
extern int HealItemSound;
extern int GaugeItemSound;

// Loads the shared pictures and sounds, resets the per-stage state and pools,
// and puts an attract demo at its start point. Runs after the heroine's set-up.
void SetUpBattle();
