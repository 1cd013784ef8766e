// The stages' loaders: layers, enemy sheets, boss, bullets and music of a stage.
#pragma once

constexpr int StageCount = 5;

// Enemy bullet pictures of the stage in play; each stage loads its own into
// some of them, and a picture a stage does not load is not drawn there.
extern int PelletBulletPicture;    // the violet pellet, in every stage
extern int SmallBulletPicture;     // a red pellet, an orange spark or a blue kite
extern int PointedBulletPicture;   // a kite or a rice grain
extern int BossBulletPicture;      // stage 4's big ball, stage 5's red pellet
extern int OrbBulletPicture;       // the big ball of stages 1 and 5, a pellet or kite elsewhere
extern int KiteBulletPicture;      // stage 3's blue kite

// Sky layers of the stage in play. Cloud n of a stage is CloudPictures[n - 1].
constexpr int CloudPictureCount = 7;
extern int BackPicture;          // stages 1 and 5
extern int StarPicture;          // stages 1 and 4
extern int MoonPicture;          // stages 2 and 4
extern int CloudPictures[CloudPictureCount];
extern int RainDropPicture;      // stage 3
extern int LightningPicture;     // stage 3

void LoadStage1Resources();
void LoadStage2Resources();
void LoadStage3Resources();
void LoadStage4Resources();
void LoadStage5Resources();
