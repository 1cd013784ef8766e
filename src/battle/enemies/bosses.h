// The bosses of stages 1-5 (types 10-14): their set-ups, called by SpawnWave,
// and their per-frame steps, called by the enemy phase.
#pragma once

struct Enemy;

// Boss sheets and attack pictures, filled by the stage loaders.
extern int Boss1Pictures[8];   // 60 x 60
extern int Boss2Pictures[8];   // 40 x 40
extern int Boss3Pictures[8];   // 60 x 60
extern int Boss4Pictures[8];   // 200 x 60; [0] the armed look
extern int Boss5Pictures[7];   // 35 x 55
extern int BeamPictures[4];    // 300 x 55
extern int MinionPicture;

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
