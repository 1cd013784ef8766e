/*
 * Checks the five stage resource loaders against a table of expected loads. AllStages gives, for
 * each stage, the loader, the pictures and sheets it must load in order with the handle storage
 * each must fill, and the music it must then start. The first test runs each loader on generated
 * asset files and matches the headless log line by line. The second fills every background field
 * with a distinct value, runs each loader, and compares name-keyed snapshots, so only the listed
 * fields and the stage 3 rain respawn may change.
 */
#include "battle/stages/stage_loaders.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "battle/battle_kit.h"
#include "battle/enemies/bosses.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/stages/backgrounds.h"
#include "frame/random.h"

namespace {

// One load a loader makes: a whole picture (pieces 0) or a sheet, and the
// handles it must land in.
struct Load {
    // Path exactly as the loader passes it, with backslash separators, compared whole against the
    // logged path.
    std::string path;
    // Zero marks a single image checked through *handles; otherwise the number of pieces the sheet
    // is cut into, and so the number of entries handles must hold.
    int pieces;
    int width, height;   // of each piece
    int* handles;        // the global (or array) that holds the result
};

// A whole picture: pieces 0, so width and height are never checked.
Load Image(const std::string& path, int* handle) { return {path, 0, 0, 0, handle}; }
Load Sheet(const std::string& path, int pieces, int width, int height, int* handles) {
    return {path, pieces, width, height, handles};
}
// kind is an enemy kind id such as 360; the handles are the EnemySheets row at kind -
// EnemyKindFirst, so the id may not be below EnemyKindFirst.
Load Enemy(const char* file, int kind, int pieces, int width, int height) {
    return Sheet(std::string("img\\enemy\\") + file, pieces, width, height, EnemySheets[kind - EnemyKindFirst]);
}
// Bullet pictures sit in the enemy folder but load whole.
Load Bullet(const char* file, int* handle) { return Image(std::string("img\\enemy\\") + file, handle); }
// n counts from 1: Cloud1.png lands in CloudPictures[0], and CloudFile("rain", 2) fills
// CloudPictures[1].
Load CloudFile(const char* folder, int n) {
    return Image(std::string("img\\stage\\") + folder + "\\Cloud" + std::to_string(n) + ".png", &CloudPictures[n - 1]);
}

// The expected run of one loader: its loads in the exact order the log must show them, followed by
// one music line.
struct StageLoads {
    int stage;
    void (*loader)();
    std::vector<Load> loads;
    const char* music;
};

// Enemy loads shared by several stages are built once here; each stage list mixes them with its
// own backgrounds, boss sheet and bullets in the order its loader must follow.
std::vector<StageLoads> AllStages() {
    const Load saucer = Enemy("enemy01.bmp", 360, 3, 60, 60), bat = Enemy("enemy21.bmp", 361, 3, 30, 30),
               wasp = Enemy("enemy22.bmp", 362, 3, 30, 30), eye = Enemy("enemy05.bmp", 363, 2, 35, 35),
               chest = Enemy("enemy004.bmp", 364, 3, 32, 32), squid = Enemy("enemy03.bmp", 366, 5, 42, 60),
               spikeball = Enemy("enemy10.bmp", 368, 3, 70, 70), ghost = Enemy("enemy07.bmp", 370, 7, 40, 65),
               star = Enemy("enemy08.bmp", 371, 3, 80, 80), gear = Enemy("enemy09.bmp", 372, 3, 70, 70),
               imp = Enemy("enemy11.bmp", 373, 8, 30, 42);
    return {
        {1, LoadStage1Resources,
         {Image("img\\stage\\night\\back.bmp", &BackPicture), Image("img\\stage\\night\\star.png", &StarPicture),
          CloudFile("night", 1), CloudFile("night", 2), CloudFile("night", 3), saucer, bat, wasp, eye, chest,
          Sheet("img\\enemy\\bos01.bmp", 8, 60, 60, Boss1Pictures), Bullet("e_shell5.bmp", &PelletBulletPicture),
          Bullet("e_shell1.bmp", &SmallBulletPicture), Bullet("e_shell3.png", &OrbBulletPicture)},
         "music\\bgm\\stage1.mp3"},
        {2, LoadStage2Resources,
         {Image("img\\stage\\moon01\\moon.png", &MoonPicture), CloudFile("moon01", 1), CloudFile("moon01", 2),
          CloudFile("moon01", 3), saucer, bat, wasp, eye, chest, Enemy("enemy02.png", 365, 4, 80, 80), squid,
          spikeball, Sheet("img\\enemy\\bos02.bmp", 8, 40, 40, Boss2Pictures), Bullet("e_shell5.bmp", &PelletBulletPicture),
          Bullet("e_shell4.bmp", &SmallBulletPicture), Bullet("e_shell1.bmp", &OrbBulletPicture),
          Bullet("e_shell2.bmp", &PointedBulletPicture)},
         "music\\bgm\\stage2.mp3"},
        {3, LoadStage3Resources,
         {Image("img\\stage\\rain\\rain.bmp", &RainDropPicture), Image("img\\stage\\rain\\thunder.bmp", &LightningPicture),
          CloudFile("rain", 2), CloudFile("rain", 3), saucer, wasp, eye, chest, squid,
          Enemy("enemy04.bmp", 369, 3, 60, 60), ghost, star, gear, Sheet("img\\enemy\\bos01.bmp", 8, 60, 60, Boss3Pictures),
          Bullet("e_shell5.bmp", &PelletBulletPicture), Bullet("e_shell4.bmp", &SmallBulletPicture),
          Bullet("e_shell2.bmp", &KiteBulletPicture), Bullet("e_shell3.png", &MinionPicture)},
         "music\\bgm\\stage3.mp3"},
        {4, LoadStage4Resources,
         {Image("img\\stage\\moon02\\star.png", &StarPicture), Image("img\\stage\\moon02\\moon.png", &MoonPicture),
          CloudFile("moon02", 1), CloudFile("moon02", 2), CloudFile("moon02", 3), CloudFile("moon02", 4),
          CloudFile("moon02", 5), CloudFile("moon02", 6), CloudFile("moon02", 7), chest, spikeball, ghost, star, gear, imp,
          Enemy("enemy12.bmp", 374, 6, 60, 70), Enemy("enemy14.bmp", 376, 3, 60, 60),
          Sheet("img\\enemy\\bos04.bmp", 8, 200, 60, Boss4Pictures),
          Sheet("img\\enemy\\e_shellbos4_01.bmp", 4, 300, 55, BeamPictures), Bullet("e_shell5.bmp", &PelletBulletPicture),
          Bullet("e_shell1.bmp", &SmallBulletPicture), Bullet("e_shell2.bmp", &OrbBulletPicture),
          Bullet("e_shellbos4_02.bmp", &PointedBulletPicture), Bullet("e_shellbos4_03.png", &BossBulletPicture)},
         "music\\bgm\\stage4.mp3"},
        {5, LoadStage5Resources,
         {Image("img\\stage\\evening\\back.bmp", &BackPicture), CloudFile("evening", 1), CloudFile("evening", 2),
          CloudFile("evening", 3), CloudFile("evening", 4), CloudFile("evening", 5), chest, eye, ghost, imp,
          Enemy("enemy13.bmp", 375, 6, 60, 70), Enemy("enemy16.bmp", 378, 3, 130, 60),
          Enemy("enemy17.bmp", 379, 3, 55, 45), Enemy("enemy18.bmp", 380, 2, 80, 55),
          Enemy("enemy19.bmp", 381, 3, 70, 100), Enemy("enemy20.bmp", 382, 3, 60, 60),
          Sheet("img\\enemy\\bos05.bmp", 7, 35, 55, Boss5Pictures), Bullet("e_shell5.bmp", &PelletBulletPicture),
          Bullet("e_shell2.bmp", &SmallBulletPicture), Bullet("e_shell3.png", &OrbBulletPicture),
          Bullet("e_shell6.bmp", &PointedBulletPicture), Bullet("e_shell1.bmp", &BossBulletPicture)},
         "music\\bgm\\stage5.mp3"},
    };
}

using StageLoaders = BattleKit;

#ifdef VANTREL_ASSETS_PATH

// Writes the stage pictures and music into the working directory.
bool GenerateStageFiles() {
    // The tool path is single-quoted for the shell, so it must not itself contain a single quote.
    std::string command = "'";
    command += VANTREL_ASSETS_PATH;
    // '.' makes the tool write into the working directory, each --only limits output to one path
    // prefix, quoted so the shell keeps the backslashes, and all output is discarded.
    command += "' . --only 'img\\enemy\\' --only 'img\\stage\\' --only 'music\\bgm\\stage' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // True only when the shell exited normally with status 0; a signal or a nonzero exit fails the
    // ASSERT in the test.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(StageLoaders, EachLoaderLoadsItsFilesInOrderIntoTheirHandlesThenStartsItsMusic) {
    ASSERT_TRUE(GenerateStageFiles());
    for (const StageLoads& s : AllStages()) {
        SCOPED_TRACE("stage " + std::to_string(s.stage));
        // Clearing first keeps the previous stage's lines out of this stage's count.
        ClearHeadlessLog();
        s.loader();

        std::vector<std::string> lines;
        // Only lines beginning with "load " or "music " are kept (rfind at position 0 is a prefix
        // test), so other log output cannot shift the indices.
        for (const std::string& line : HeadlessLog())
            if (line.rfind("load ", 0) == 0 || line.rfind("music ", 0) == 0) lines.push_back(line);
        // One line per load plus exactly one music line; with any other count the pairing by index
        // below means nothing, hence ASSERT rather than EXPECT.
        ASSERT_EQ(lines.size(), s.loads.size() + 1);
        for (size_t i = 0; i < s.loads.size(); ++i) {
            const Load& load = s.loads[i];
            // %127s leaves room for the terminator in this 128-byte buffer and stops at
            // whitespace, so the expected paths must contain no spaces.
            char path[128] = {};
            int pieces = 0, first = 0, last = 0;
            if (load.pieces == 0) {
                ASSERT_EQ(std::sscanf(lines[i].c_str(), "load image %127s -> %d", path, &first), 2) << lines[i];
                EXPECT_EQ(path, load.path);
                // A handle of 0 or below counts as a failed load.
                EXPECT_GT(first, 0) << load.path;
                EXPECT_EQ(*load.handles, first) << load.path;
                continue;
            }
            ASSERT_EQ(std::sscanf(lines[i].c_str(), "load divided %127s %d -> %d..%d", path, &pieces, &first, &last), 4)
                << lines[i];
            EXPECT_EQ(path, load.path);
            EXPECT_EQ(pieces, load.pieces) << load.path;
            // The log line names only the first and last handles; the loop below checks every
            // piece's size through its handle instead.
            EXPECT_EQ(load.handles[0], first) << load.path;
            EXPECT_EQ(load.handles[load.pieces - 1], last) << load.path;
            for (int p = 0; p < load.pieces; ++p) {
                int w = 0, h = 0;
                QueryImageSize(load.handles[p], &w, &h);
                EXPECT_EQ(w, load.width) << load.path << " piece " << p;
                EXPECT_EQ(h, load.height) << load.path << " piece " << p;
            }
        }
        // Music is started after every load, so its line comes last.
        EXPECT_EQ(lines.back(), std::string("music ") + s.music);
    }
}

#endif

// ---------------------------------------------------------------- draw state

// Every piece of background state by name, so a difference names its field.
std::map<std::string, int> DrawState() {
    std::map<std::string, int> out;
    // Each cloud layer gives five keys such as "Stage1Cloud.x"; the change lists in the test must
    // use these exact names, since expected.at throws on an unknown key.
    const struct {
        const char* name;
        const CloudLayer* layer;
    } layers[] = {
        {"Stage1Cloud", &Stage1Cloud},         {"Stage2FrontCloud", &Stage2FrontCloud},
        {"Stage3PassingCloud", &Stage3PassingCloud}, {"Stage3FrontCloudA", &Stage3FrontCloudA},
        {"Stage3FrontCloudB", &Stage3FrontCloudB},   {"Stage4LayerA", &Stage4LayerA},
        {"Stage4LayerB", &Stage4LayerB},       {"Stage4LayerC", &Stage4LayerC},
        {"Stage5LayerA", &Stage5LayerA},       {"Stage5LayerB", &Stage5LayerB},
        {"Stage5LayerC", &Stage5LayerC},
    };
    for (const auto& l : layers) {
        const std::string n = l.name;
        out[n + ".x"] = l.layer->x;
        out[n + ".y"] = l.layer->y;
        out[n + ".wait"] = l.layer->wait;
        out[n + ".step"] = l.layer->step;
        out[n + ".picture"] = l.layer->picture;
    }
    out["starScroll"] = starScroll;
    out["moonX"] = moonX;
    out["moonTimer"] = moonTimer;
    out["bandX"] = bandX;
    out["bandTimer"] = bandTimer;
    out["flashOn"] = flashOn;
    out["lightningTimer"] = lightningTimer;
    out["blinkTimer"] = blinkTimer;
    out["flashX"] = flashX;
    out["flashY"] = flashY;
    // Rain pools are flattened per drop, e.g. "BackRain[3].stepY", for drops 0 to n - 1.
    auto drops = [&out](const char* name, const RainDrop* pool, int n) {
        for (int i = 0; i < n; ++i) {
            const std::string d = std::string(name) + "[" + std::to_string(i) + "]";
            out[d + ".active"] = pool[i].active;
            out[d + ".x"] = pool[i].x;
            out[d + ".y"] = pool[i].y;
            out[d + ".stepX"] = pool[i].stepX;
            out[d + ".stepY"] = pool[i].stepY;
        }
    };
    drops("BackRain", BackRain, BackRainDrops);
    drops("FrontRain", FrontRain, FrontRainDrops);
    return out;
}

// Every field a value of its own; every other back drop still falling.
void FillDrawState() {
    // Values start at 100 and each field takes the next, so no two fields share one and a value
    // copied from another field shows as a mismatch.
    int v = 100;
    for (CloudLayer* l : {&Stage1Cloud, &Stage2FrontCloud, &Stage3PassingCloud, &Stage3FrontCloudA, &Stage3FrontCloudB,
                          &Stage4LayerA, &Stage4LayerB, &Stage4LayerC, &Stage5LayerA, &Stage5LayerB, &Stage5LayerC})
        *l = CloudLayer{v++, v++, v++, v++, v++};
    starScroll = v++;
    moonX = v++;
    moonTimer = v++;
    bandX = v++;
    bandTimer = v++;
    // flashOn gets a fixed 1 and does not advance v.
    flashOn = 1;
    lightningTimer = v++;
    blinkTimer = v++;
    flashX = v++;
    flashY = v++;
    // i % 2 leaves odd-index back drops active and even ones inactive, all with steps 3; every
    // front drop is inactive with steps 2.
    for (int i = 0; i < BackRainDrops; ++i) BackRain[i] = RainDrop{static_cast<uint8_t>(i % 2), v++, v++, 3, 3};
    for (int i = 0; i < FrontRainDrops; ++i) FrontRain[i] = RainDrop{0, v++, v++, 2, 2};
}

TEST_F(StageLoaders, EachLoaderSetsExactlyItsOwnDrawState) {
    // Each loader with the fields it must overwrite and their new values; any field not listed
    // must keep what FillDrawState gave it.
    const struct {
        void (*loader)();
        std::map<std::string, int> changes;
    } cases[] = {
        {LoadStage1Resources, {{"starScroll", 0}, {"Stage1Cloud.x", -900}}},
        {LoadStage2Resources, {{"moonX", 150}, {"bandX", -100}, {"Stage2FrontCloud.x", -800}}},
        {LoadStage3Resources, {{"bandX", -100}, {"Stage3PassingCloud.x", -700}, {"Stage3PassingCloud.y", 0}}},
        {LoadStage4Resources,
         {{"starScroll", -100}, {"Stage4LayerA.x", -700}, {"Stage4LayerB.x", -700}, {"Stage4LayerC.x", -700},
          {"Stage4LayerB.y", 0}, {"Stage4LayerC.y", 0}}},
        {LoadStage5Resources, {{"Stage5LayerA.x", -650}, {"Stage5LayerB.x", -650}, {"Stage5LayerC.x", -650}, {"Stage5LayerC.y", 0}}},
    };
    for (size_t s = 0; s < std::size(cases); ++s) {
        FillDrawState();
        std::map<std::string, int> expected = DrawState();
        // at rather than [] throws on a misspelt field name instead of quietly adding a key.
        for (const auto& [name, value] : cases[s].changes) expected.at(name) = value;
        if (cases[s].loader == LoadStage3Resources) {
            // The spent back drops (the even ones here) are placed all over the screen.
            SeedRandomNumbers(9);
            for (int i = 0; i < BackRainDrops; i += 2) {
                const std::string d = "BackRain[" + std::to_string(i) + "]";
                expected.at(d + ".active") = 1;
                expected.at(d + ".x") = PickRandomNumber(1035);
                expected.at(d + ".y") = PickRandomNumber(480) - 20;
                const int speed = PickRandomNumber(3) + 5;
                expected.at(d + ".stepX") = speed;
                expected.at(d + ".stepY") = speed;
            }
        }
        SeedRandomNumbers(9);
        const uint64_t words = RandomWordsUsed();
        cases[s].loader();
        // Only the stage 3 loader may draw random numbers: 18 × 3 = 54 words, three draws for each
        // of 18 respawned drops. Every other loader must draw none.
        EXPECT_EQ(RandomWordsUsed() - words, cases[s].loader == LoadStage3Resources ? 18u * 3u : 0u) << "stage " << s + 1;
        const std::map<std::string, int> after = DrawState();
        // Iterating over expected checks every field, so a change to any unlisted field fails with
        // its name.
        for (const auto& [name, value] : expected) EXPECT_EQ(after.at(name), value) << "stage " << s + 1 << ": " << name;
    }
}

}  // namespace
