/*
 * Holds the handles of the enemy bullet and sky pictures and fills them for one stage at a time.
 * Each LoadStageN loads its sky layers and clouds, the enemy sheets of its enemy kinds, its boss
 * pictures and its bullet pictures, then sets the start positions of some background layers and
 * plays the stage's music. A loader replaces only what it assigns. Any handle or layer field it
 * leaves alone keeps the value from the stage loaded before, and a stage's background draws read
 * the handles its own loader set.
 */
#include "battle/stages/stage_loaders.h"

#include <cstdio>

#include "battle/enemies/bosses.h"
#include "battle/enemies/enemy_kinds.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/stages/backgrounds.h"
#include "frame/random.h"
#include "platform/kit.h"

// Set by the loaders. A stage that skips one keeps the previous stage's handle; for example, stage
// 3 sets no OrbBulletPicture.
int PelletBulletPicture;
int SmallBulletPicture;
int PointedBulletPicture;
int BossBulletPicture;
int OrbBulletPicture;
int KiteBulletPicture;

// Sky handles read by the background draw functions; LoadClouds fills CloudPictures.
int BackPicture;
int StarPicture;
int MoonPicture;
int CloudPictures[CloudPictureCount];
int RainDropPicture;
int LightningPicture;

namespace {

// One enemy sheet: the kind it belongs to and how its file is cut.
struct SheetFile {
    // Used as kind - EnemyKindFirst to pick the EnemySheets entry this sheet fills.
    int kind;
    const char* file;   // in img\enemy\ .
    // Passed in this order to LoadDividedImageFile: piece count, pieces across, pieces down, and
    // each piece's width and height. For example, kImp cuts 8 pieces of 30 by 42 in 4 columns and
    // 2 rows.
    int pieces, across, down, width, height;
};

constexpr SheetFile kSaucer = {EnemySaucer, "enemy01.bmp", 3, 3, 1, 60, 60};
constexpr SheetFile kBat = {EnemyBat, "enemy21.bmp", 3, 3, 1, 30, 30};
constexpr SheetFile kWasp = {EnemyWasp, "enemy22.bmp", 3, 3, 1, 30, 30};
constexpr SheetFile kEye = {EnemyEye, "enemy05.bmp", 2, 2, 1, 35, 35};
constexpr SheetFile kChest = {EnemyChest, "enemy004.bmp", 3, 3, 1, 32, 32};
constexpr SheetFile kJelly = {EnemyJelly, "enemy02.png", 4, 4, 1, 80, 80};
constexpr SheetFile kSquid = {EnemySquid, "enemy03.bmp", 5, 5, 1, 42, 60};
constexpr SheetFile kSpikeball = {EnemySpikeball, "enemy10.bmp", 3, 3, 1, 70, 70};
constexpr SheetFile kCrab = {EnemyCrab, "enemy04.bmp", 3, 3, 1, 60, 60};
constexpr SheetFile kGhost = {EnemyGhost, "enemy07.bmp", 7, 7, 1, 40, 65};
constexpr SheetFile kStar = {EnemyStar, "enemy08.bmp", 3, 3, 1, 80, 80};
constexpr SheetFile kGear = {EnemyGear, "enemy09.bmp", 3, 3, 1, 70, 70};
constexpr SheetFile kImp = {EnemyImp, "enemy11.bmp", 8, 4, 2, 30, 42};
constexpr SheetFile kKnight = {EnemyKnight, "enemy12.bmp", 6, 3, 2, 60, 70};
constexpr SheetFile kOwl = {EnemyOwl, "enemy13.bmp", 6, 3, 2, 60, 70};
constexpr SheetFile kCannon = {EnemyCannon, "enemy14.bmp", 3, 3, 1, 60, 60};
constexpr SheetFile kShip = {EnemyShip, "enemy16.bmp", 3, 1, 3, 130, 60};
constexpr SheetFile kBeetle = {EnemyBeetle, "enemy17.bmp", 3, 1, 3, 55, 45};
constexpr SheetFile kManta = {EnemyManta, "enemy18.bmp", 2, 1, 2, 80, 55};
constexpr SheetFile kTower = {EnemyTower, "enemy19.bmp", 3, 3, 1, 70, 100};
constexpr SheetFile kSkull = {EnemySkull, "enemy20.bmp", 3, 3, 1, 60, 60};

// A path held by value, so a call can build one and hand its text on within the same expression.
struct PathBuffer {
    char text[64];
};

PathBuffer EnemyFile(const char* name) {
    PathBuffer path;
    std::snprintf(path.text, sizeof path.text, "img\\enemy\\%s", name);
    return path;
}

// N comes from the array's type, so every sheet in a loader's local list is loaded, each into its
// own kind's EnemySheets slot.
template <int N>
void LoadSheets(const SheetFile (&sheets)[N]) {
    for (const SheetFile& s : sheets) {
        LoadDividedImageFile(EnemyFile(s.file).text, s.pieces, s.across, s.down, s.width, s.height,
                             EnemySheets[s.kind - EnemyKindFirst]);
    }
}

// Loads one picture from the enemy folder and returns its handle.
int LoadEnemyPicture(const char* name) { return LoadImageFile(EnemyFile(name).text); }

// Clouds first..last of a stage's folder, as cloud n = CloudPictures[n - 1].
void LoadClouds(const char* folder, int first, int last) {
    // Writes only slots first - 1 through last - 1. Stage 3 loads clouds 2 and 3, so
    // CloudPictures[0] keeps an earlier stage's handle.
    for (int n = first; n <= last; ++n) {
        PathBuffer path;
        std::snprintf(path.text, sizeof path.text, "img\\stage\\%s\\Cloud%d.png", folder, n);
        CloudPictures[n - 1] = LoadImageFile(path.text);
    }
}

}  // namespace

void LoadStage1Resources() {
    BackPicture = LoadImageFile("img\\stage\\night\\back.bmp");
    StarPicture = LoadImageFile("img\\stage\\night\\star.png");
    LoadClouds("night", 1, 3);
    constexpr SheetFile sheets[] = {kSaucer, kBat, kWasp, kEye, kChest};
    LoadSheets(sheets);
    LoadDividedImageFile("img\\enemy\\bos01.bmp", 8, 4, 2, 60, 60, Boss1Pictures);
    PelletBulletPicture = LoadEnemyPicture("e_shell5.bmp");
    SmallBulletPicture = LoadEnemyPicture("e_shell1.bmp");
    OrbBulletPicture = LoadEnemyPicture("e_shell3.png");
    starScroll = 0;
    // -900 is past the cloud's -800 limit, so the cloud starts gone and waits before it first
    // enters.
    Stage1Cloud.x = -900;
    PlayMusicFile("music\\bgm\\stage1.mp3", 3);
}

void LoadStage2Resources() {
    MoonPicture = LoadImageFile("img\\stage\\moon01\\moon.png");
    LoadClouds("moon01", 1, 3);
    constexpr SheetFile sheets[] = {kSaucer, kBat, kWasp, kEye, kChest, kJelly, kSquid, kSpikeball};
    LoadSheets(sheets);
    LoadDividedImageFile("img\\enemy\\bos02.bmp", 8, 8, 1, 40, 40, Boss2Pictures);
    PelletBulletPicture = LoadEnemyPicture("e_shell5.bmp");
    SmallBulletPicture = LoadEnemyPicture("e_shell4.bmp");
    OrbBulletPicture = LoadEnemyPicture("e_shell1.bmp");
    PointedBulletPicture = LoadEnemyPicture("e_shell2.bmp");
    moonX = 150;
    // At -100 the first three band copies show; the fourth appears only once bandX falls to -900.
    bandX = -100;
    // -800 is at or below the front cloud's -700 limit, so this layer also starts gone.
    Stage2FrontCloud.x = -800;
    PlayMusicFile("music\\bgm\\stage2.mp3", 3);
}

void LoadStage3Resources() {
    RainDropPicture = LoadImageFile("img\\stage\\rain\\rain.bmp");
    LightningPicture = LoadImageFile("img\\stage\\rain\\thunder.bmp");
    // Stage 3's band, passing cloud and front clouds use only clouds 2 and 3.
    LoadClouds("rain", 2, 3);
    constexpr SheetFile sheets[] = {kSaucer, kWasp, kEye, kChest, kSquid, kCrab, kGhost, kStar, kGear};
    LoadSheets(sheets);
    LoadDividedImageFile("img\\enemy\\bos01.bmp", 8, 4, 2, 60, 60, Boss3Pictures);
    PelletBulletPicture = LoadEnemyPicture("e_shell5.bmp");
    SmallBulletPicture = LoadEnemyPicture("e_shell4.bmp");
    KiteBulletPicture = LoadEnemyPicture("e_shell2.bmp");
    MinionPicture = LoadEnemyPicture("e_shell3.png");
    bandX = -100;
    // -700 sits just above the passing cloud's -710 limit. The cloud drifts those last pixels with
    // the picture it last held, then waits and chooses.
    Stage3PassingCloud.x = -700;
    Stage3PassingCloud.y = 0;
    // The stage opens with rain all over the screen; drops still falling from
    // the last visit keep going.
    for (RainDrop& drop : BackRain) {
        if (drop.active != 0) continue;
        drop.active = 1;
        drop.x = PickRandomNumber(1035);
        // Placed anywhere from 20 above the top down the screen's height, while StepRainDrop
        // brings spent drops back only from above the screen.
        drop.y = PickRandomNumber(480) - 20;
        // One faster at the low end than StepRainDrop's back-rain speed of PickRandomNumber(3) +
        // 4. FrontRain is not seeded here; StepRainDrop places its idle drops on the foreground's
        // first frame.
        const int speed = PickRandomNumber(3) + 5;
        drop.stepX = speed;
        drop.stepY = speed;
    }
    PlayMusicFile("music\\bgm\\stage3.mp3", 3);
}

void LoadStage4Resources() {
    StarPicture = LoadImageFile("img\\stage\\moon02\\star.png");
    MoonPicture = LoadImageFile("img\\stage\\moon02\\moon.png");
    LoadClouds("moon02", 1, 7);
    constexpr SheetFile sheets[] = {kChest, kSpikeball, kGhost, kStar, kGear, kImp, kKnight, kCannon};
    LoadSheets(sheets);
    LoadDividedImageFile("img\\enemy\\bos04.bmp", 8, 1, 8, 200, 60, Boss4Pictures);
    LoadDividedImageFile("img\\enemy\\e_shellbos4_01.bmp", 4, 1, 4, 300, 55, BeamPictures);
    PelletBulletPicture = LoadEnemyPicture("e_shell5.bmp");
    SmallBulletPicture = LoadEnemyPicture("e_shell1.bmp");
    OrbBulletPicture = LoadEnemyPicture("e_shell2.bmp");
    PointedBulletPicture = LoadEnemyPicture("e_shellbos4_02.bmp");
    BossBulletPicture = LoadEnemyPicture("e_shellbos4_03.png");
    // The stars are drawn at starScroll / 5 and wrap at -3460.
    starScroll = -100;
    // -700 is below all three layers' -650 limit, so each starts gone and waits.
    Stage4LayerA.x = -700;
    Stage4LayerB.x = -700;
    Stage4LayerC.x = -700;
    // B and C draw a fresh y when they re-enter, so these zeros last only while the layers stay
    // gone.
    Stage4LayerB.y = 0;
    Stage4LayerC.y = 0;
    PlayMusicFile("music\\bgm\\stage4.mp3", 3);
}

void LoadStage5Resources() {
    BackPicture = LoadImageFile("img\\stage\\evening\\back.bmp");
    LoadClouds("evening", 1, 5);
    constexpr SheetFile sheets[] = {kChest, kEye, kGhost, kImp, kOwl, kShip, kBeetle, kManta, kTower, kSkull};
    LoadSheets(sheets);
    LoadDividedImageFile("img\\enemy\\bos05.bmp", 7, 7, 1, 35, 55, Boss5Pictures);
    PelletBulletPicture = LoadEnemyPicture("e_shell5.bmp");
    SmallBulletPicture = LoadEnemyPicture("e_shell2.bmp");
    OrbBulletPicture = LoadEnemyPicture("e_shell3.png");
    PointedBulletPicture = LoadEnemyPicture("e_shell6.bmp");
    BossBulletPicture = LoadEnemyPicture("e_shell1.bmp");
    // -650 equals the layers' limit, and a layer at or below its limit counts as gone, so all
    // three start waiting.
    Stage5LayerA.x = -650;
    Stage5LayerB.x = -650;
    Stage5LayerC.x = -650;
    Stage5LayerC.y = 0;
    PlayMusicFile("music\\bgm\\stage5.mp3", 3);
}
