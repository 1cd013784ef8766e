// What the data set must show clearly: enemy bullets that stand out from every
// stage's sky, and faces that carry no text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/assets_kit.h"
#include "battle/enemies/bosses.h"
#include "battle/stages/backgrounds.h"
#include "battle/stages/stage_loaders.h"
#include "battle/stages/stage_table.h"
#include "battle/voices.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "support/temp_dir.h"

namespace {

using namespace assets_kit;

// Relative luminance of a 0xRRGGBB colour (sRGB, as the contrast ratio of the
// web's accessibility guidelines defines it).
double Luminance(uint32_t rgb) {
    auto channel = [](uint32_t v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rgb >> 16) & 0xff) + 0.7152 * channel((rgb >> 8) & 0xff) + 0.0722 * channel(rgb & 0xff);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

bool Loaded(int picture) { return picture > 0 && QueryImageSize(picture, nullptr, nullptr) == 0; }

// A bullet picture as drawn alone: its core (the middle pixel) and its rim
// (visible pixels next to a transparent one or the picture's edge).
struct BulletLook {
    double core = 0;
    double brightestRim = 0;
};

BulletLook LookAtBullet(int picture) {
    int w = 0, h = 0;
    QueryImageSize(picture, &w, &h);
    const std::vector<uint32_t> px = Drawn(picture, w, h);
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0u : px[static_cast<size_t>(y * w + x)]; };
    BulletLook look;
    look.core = Luminance(at(w / 2, h / 2));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (at(x, y) == 0) continue;
            if (at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1)) continue;
            look.brightestRim = std::max(look.brightestRim, Luminance(at(x, y)));
        }
    return look;
}

void AddVisiblePixels(int picture, std::vector<double>& into) {
    int w = 0, h = 0;
    QueryImageSize(picture, &w, &h);
    for (uint32_t p : Drawn(picture, w, h))
        if (p != 0) into.push_back(Luminance(p));
}

void NoChatter() {}

// The sky a stage's bullets fly over, as luminances: one frame of the stage's
// own background with its points of light (stars, moon, lightning, rain)
// taken away, and every cloud it loaded. Those points are what a bullet's dark
// rim is for; the core must stand out from the rest.
std::vector<double> Backdrop(int stage) {
    StarPicture = 0;
    MoonPicture = 0;
    RainDropPicture = 0;
    LightningPicture = 0;
    flashOn = 0;
    lightningTimer = 100000;
    Paused = 0;
    StageFrame = 100;
    StageChatter = NoChatter;
    ClearDrawTarget();
    StageTable[stage].background();
    std::vector<double> sky;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) sky.push_back(Luminance(ReadBackBufferPixel(x, y)));
    for (int cloud : CloudPictures)
        if (Loaded(cloud)) AddVisiblePixels(cloud, sky);
    return sky;
}

// All but the brightest hundredth: the few painted stars and highlights of a sky.
double NearlyBrightest(std::vector<double> values) {
    const size_t at = values.size() * 99 / 100;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

// How bright the heroines' own shots are: the median luminance of the visible
// pixels of every one of their normal shots.
double HerShotsBrightness() {
    std::vector<double> lit;
    for (const Row& row : Manifest()) {
        if (row.path.rfind("img\\shell\\", 0) != 0 || row.path.find("_nor") == std::string::npos) continue;
        const int picture = LoadImageFile(row.path.c_str());
        if (Loaded(picture)) AddVisiblePixels(picture, lit);
    }
    if (lit.empty()) return 1.0;
    std::nth_element(lit.begin(), lit.begin() + static_cast<long>(lit.size() / 2), lit.end());
    return lit[lit.size() / 2];
}

// How much of its piece a picture fills: the smaller of the visible width and
// height over the piece's.
double FilledShare(int picture) {
    int w = 0, h = 0;
    QueryImageSize(picture, &w, &h);
    const std::vector<uint32_t> px = Drawn(picture, w, h);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[static_cast<size_t>(y * w + x)] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0 || w == 0 || h == 0) return 0;
    return std::min(static_cast<double>(x1 - x0 + 1) / w, static_cast<double>(y1 - y0 + 1) / h);
}

class BulletLegibility : public testing::Test {
protected:
    void SetUp() override { RandomNumberTrace = nullptr; }
    void TearDown() override {
        StageChatter = UpdateChatter;
        ShutDownKit();
    }
};

}  // namespace

// Every bullet picture a stage's loader loads has a bright core that stands
// out 3:1 from that stage's sky and clouds, and a dark rim 3:1 below its core.
TEST_F(BulletLegibility, EveryLoadedBulletStandsOutFromItsStagesSky) {
    TempWorkingDirectory dir;
    ASSERT_EQ(Generate(".", {"img\\enemy\\", "img\\stage\\", "img\\shell\\"}), 0);
    StartKit(true);
    const double herShots = HerShotsBrightness();
    for (int stage = 0; stage < StageCount; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage + 1));
        int* const bullets[] = {&PelletBulletPicture, &SmallBulletPicture, &PointedBulletPicture, &BossBulletPicture,
                                &OrbBulletPicture, &KiteBulletPicture, &MinionPicture};
        for (int* b : bullets) *b = 0;
        for (int& cloud : CloudPictures) cloud = 0;
        BackPicture = 0;
        StageTable[stage].loader();
        const double sky = NearlyBrightest(Backdrop(stage));
        int looked = 0;
        for (size_t k = 0; k < std::size(bullets); ++k) {
            int* const b = bullets[k];
            if (!Loaded(*b)) continue;
            ++looked;
            SCOPED_TRACE("bullet " + std::to_string(k));
            const BulletLook look = LookAtBullet(*b);
            EXPECT_GT(look.core, sky) << "the core must be the bright side";
            EXPECT_GE(Contrast(look.core, sky), 3.0) << "core " << look.core << ", sky " << sky;
            EXPECT_GE(Contrast(look.core, look.brightestRim), 3.0)
                << "core " << look.core << ", rim " << look.brightestRim;
            // At least as noticeable as her own shots: a core as bright as
            // they are, on a bullet as large as its piece allows.
            EXPECT_GE(look.core, herShots);
            EXPECT_GE(FilledShare(*b), 0.85);
        }
        EXPECT_GE(looked, 3) << "the loader's bullets were not found";
        DeleteAllImages(0);
    }
}

namespace {

// A boss picture with the box where the boss is hit, in the picture's pixels.
struct HitPicture {
    int picture, w, h;
    int hitX, hitY, hitW, hitH;
};

// The brightest of the first `depth` visible pixels met walking along row y
// from one side (step +1 from the left, -1 from the right); -1 when the row is empty.
double EdgeBrightness(const std::vector<uint32_t>& px, int w, int y, int step, int depth) {
    double brightest = -1;
    int seen = 0;
    for (int x = step > 0 ? 0 : w - 1; x >= 0 && x < w && seen < depth; x += step) {
        const uint32_t p = px[static_cast<size_t>(y * w + x)];
        if (p == 0) continue;
        ++seen;
        brightest = std::max(brightest, Luminance(p));
    }
    return brightest;
}

}  // namespace

// Stage 2's boss is the lantern it is hit on: in every piece it is drawn on
// its hit box (the hanging and the swinging form, and the form that drops and
// teleports), and along every row of that box its outline is a rim that
// stands out 3:1 above the stage's sky and clouds, so that the thing to shoot
// is plain against them wherever it hangs.
TEST_F(BulletLegibility, Stage2BossIsDrawnOnItsHitBoxWithABrightRim) {
    TempWorkingDirectory dir;
    ASSERT_EQ(Generate(".", {"img\\enemy\\", "img\\stage\\"}), 0);
    StartKit(true);
    for (int& cloud : CloudPictures) cloud = 0;
    constexpr int kStage2 = 1;
    StageTable[kStage2].loader();
    const double sky = NearlyBrightest(Backdrop(kStage2));
    // Loaded as the boss's first step loads its tall form.
    ASSERT_EQ(LoadDividedImageFile("img\\enemy\\bos02_.bmp", 2, 2, 1, 40, 390, Boss2TallPictures), 0);
    std::vector<HitPicture> pictures;
    // The tall form is hit at the bottom of its 390 pixels; the small form near its top.
    for (int tall : Boss2TallPictures) pictures.push_back({tall, 40, 390, 1, 357, 26, 26});
    for (int small : Boss2Pictures) pictures.push_back({small, 40, 40, 1, 7, 26, 26});
    for (size_t k = 0; k < pictures.size(); ++k) {
        const HitPicture& hp = pictures[k];
        SCOPED_TRACE("picture " + std::to_string(k) + (k < 2 ? " of the tall form" : " of the small form"));
        ASSERT_TRUE(Loaded(hp.picture));
        const std::vector<uint32_t> px = Drawn(hp.picture, hp.w, hp.h);
        ASSERT_EQ(px.size(), static_cast<size_t>(hp.w * hp.h));
        int opaque = 0;
        for (int y = hp.hitY; y < hp.hitY + hp.hitH; ++y)
            for (int x = hp.hitX; x < hp.hitX + hp.hitW; ++x) opaque += px[static_cast<size_t>(y * hp.w + x)] != 0;
        // A round body leaves the box's corners open, no more.
        EXPECT_GE(opaque * 10, hp.hitW * hp.hitH * 9) << opaque << " of the hit box's " << hp.hitW * hp.hitH
                                                     << " pixels are drawn";
        int dim = 0;
        std::string first;
        for (int y = hp.hitY; y < hp.hitY + hp.hitH; ++y)
            for (int step : {1, -1}) {
                const double rim = EdgeBrightness(px, hp.w, y, step, 3);
                if (rim > sky && Contrast(rim, sky) >= 3.0) continue;
                if (dim++ == 0) first = "row " + std::to_string(y) + (step > 0 ? " from the left" : " from the right") +
                                        ": edge " + std::to_string(rim) + ", sky " + std::to_string(sky);
            }
        EXPECT_EQ(dim, 0) << "row ends with a dim edge; the first: " << first;
    }
    DeleteAllImages(0);
}

namespace {

struct Square {
    int x, y, w, h;
    bool Overlaps(const Square& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// The pieces of a face: every piece of a status face sheet; on a conversation
// sheet, the listed 100 x 100 corners and the body's own head that they cover.
std::vector<Square> FaceSquares(const Row& row) {
    std::vector<Square> faces;
    if (row.kind == "face") {
        for (int i = 0; i < row.across * row.down; ++i)
            faces.push_back({(i % row.across) * row.width, (i / row.across) * row.height, row.width, row.height});
        return faces;
    }
    const std::vector<std::string> args = StyleWords(row);
    if (args.size() < 4) return faces;
    faces.push_back(args[3] == "fairy" ? Square{100, 200, 100, 100} : Square{120, 190, 100, 100});
    for (size_t k = 4; k < args.size(); ++k) {
        int x = 0, y = 0;
        if (std::sscanf(args[k].c_str(), "%d,%d", &x, &y) == 2) faces.push_back({x, y, 100, 100});
    }
    return faces;
}

}  // namespace

// The generator's own record of where it painted text: none of it on a face,
// in a conversation, on the select screen or in the status display.
TEST(FaceLegibility, NoFacePieceCarriesText) {
    TempWorkingDirectory dir;
    ASSERT_EQ(RunTool({"out", "--only", "img\\char_2d\\", "--only", "img\\stage\\stat_", "--only",
                       "img\\select\\name.png", "--text-boxes", "texts.txt"}),
              0);
    std::vector<std::pair<std::string, Square>> texts;
    std::ifstream in("texts.txt");
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        Square s{};
        ASSERT_NE(tab, std::string::npos) << line;
        ASSERT_EQ(std::sscanf(line.c_str() + tab + 1, "%d %d %d %d", &s.x, &s.y, &s.w, &s.h), 4) << line;
        texts.emplace_back(line.substr(0, tab), s);
    }
    // The record works: the select screen's names are text.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t.first == "img\\select\\name.png"; }));
    int sheets = 0;
    for (const Row& row : Manifest()) {
        if (row.kind != "face" && row.kind != "portrait") continue;
        ++sheets;
        const std::vector<Square> faces = FaceSquares(row);
        EXPECT_FALSE(faces.empty()) << row.path;
        for (const auto& [path, box] : texts) {
            if (path != row.path) continue;
            for (const Square& face : faces)
                EXPECT_FALSE(box.Overlaps(face)) << row.path << ": text at " << box.x << "," << box.y << " on the face at "
                                                 << face.x << "," << face.y;
        }
    }
    EXPECT_GE(sheets, 13) << "four status faces and nine conversation sheets";
}

// The generator's record of the faces it painted: on every conversation sheet,
// expression N's corner wears the mood the manifest lists for it, and the head
// painted under every piece (then cut from the body) wears expression 0's, so
// nothing shows a face the lines were not written for.
TEST(FaceLegibility, EveryConversationFaceWearsItsListedMood) {
    TempWorkingDirectory dir;
    ASSERT_EQ(RunTool({"out", "--only", "img\\char_2d\\", "--faces", "faces.txt"}), 0);
    std::map<std::string, std::set<std::string>> painted;   // path -> "x y mood"
    std::ifstream in("faces.txt");
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        painted[line.substr(0, tab)].insert(line.substr(tab + 1));
    }
    bool sawPortrait = false;
    for (const Row& row : Manifest()) {
        if (row.kind != "portrait") continue;
        sawPortrait = true;
        SCOPED_TRACE(row.path);
        const std::vector<std::string> args = StyleWords(row);
        ASSERT_GE(args.size(), 5u);
        std::set<std::string> listed;
        std::string firstMood;
        for (size_t k = 4; k < args.size(); ++k) {
            if (args[k] == "-") continue;
            int x = 0, y = 0;
            char mood[32] = {};
            ASSERT_EQ(std::sscanf(args[k].c_str(), "%d,%d:%31s", &x, &y, mood), 3) << args[k];
            if (k == 4) firstMood = mood;
            listed.insert(std::to_string(x) + " " + std::to_string(y) + " " + mood);
        }
        ASSERT_FALSE(firstMood.empty()) << "no face 0";
        const Square head = args[3] == "fairy" ? Square{100, 200, 100, 100} : Square{120, 190, 100, 100};
        listed.insert(std::to_string(head.x) + " " + std::to_string(head.y) + " " + firstMood);
        EXPECT_EQ(painted[row.path], listed);
    }
    EXPECT_TRUE(sawPortrait);
}

namespace {

// Every picture the stage's foreground drew while it ran `frames` frames, as
// the draw log names them.
std::set<int> ForegroundPictures(void (*foreground)(), int frames) {
    HeadlessSettings().draw = false;   // only which pictures, not their pixels
    HeadlessSettings().log = true;
    ClearHeadlessLog();
    for (int f = 0; f < frames; ++f) foreground();
    std::set<int> pictures;
    for (const std::string& line : HeadlessLog()) {
        int picture = 0;
        if (std::sscanf(line.c_str(), "draw %d at", &picture) == 1 && picture > 0) pictures.insert(picture);
    }
    HeadlessSettings().log = false;
    HeadlessSettings().draw = true;
    return pictures;
}

// The most opaque pixels any w x h window of the picture holds.
int MostCoveredWindow(int picture, int w, int h) {
    int pw = 0, ph = 0;
    QueryImageSize(picture, &pw, &ph);
    const std::vector<uint32_t> px = Drawn(picture, pw, ph);
    pw = std::min(pw, 640);
    ph = std::min(ph, 480);
    // Summed-area table of the opaque pixels.
    std::vector<int> sum(static_cast<size_t>((pw + 1) * (ph + 1)), 0);
    auto at = [&](int x, int y) -> int& { return sum[static_cast<size_t>(y * (pw + 1) + x)]; };
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x)
            at(x + 1, y + 1) = (px[static_cast<size_t>(y * pw + x)] != 0) + at(x, y + 1) + at(x + 1, y) - at(x, y);
    int most = 0;
    for (int y = 0; y + h <= ph; ++y)
        for (int x = 0; x + w <= pw; ++x) most = std::max(most, at(x + w, y + h) - at(x, y + h) - at(x + w, y) + at(x, y));
    return most;
}

}  // namespace

// The layers a stage draws over the sprites leave at least half of every
// heroine-sized window (30 x 40) see-through, so neither she nor a bullet can
// vanish behind them.
TEST_F(BulletLegibility, NoLayerOverTheSpritesHidesAHeroineSizedArea) {
    TempWorkingDirectory dir;
    ASSERT_EQ(Generate(".", {"img\\stage\\"}), 0);
    StartKit(true);
    ASSERT_EQ(SeedRandomNumbers(7), 0);
    struct Case {
        int stage;
        void (*foreground)();
    };
    for (const Case& c : {Case{1, DrawStage2Foreground}, Case{2, DrawStage3Foreground}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage + 1));
        for (int& cloud : CloudPictures) cloud = 0;
        ResetBackgroundsToStart();
        StageTable[c.stage].loader();
        const std::set<int> drawn = ForegroundPictures(c.foreground, 20000);
        EXPECT_FALSE(drawn.empty()) << "the foreground drew nothing";
        for (int picture : drawn) {
            ASSERT_TRUE(Loaded(picture));
            const int covered = MostCoveredWindow(picture, 30, 40);
            EXPECT_LE(covered, 30 * 40 / 2) << "picture " << picture << " covers " << covered << " of 1200 pixels";
        }
        DeleteAllImages(0);
    }
}

// Each skill and each item shows a picture of its own: within a sheet no two
// pieces look alike (a sixth of their pixels at least differ), and the skill
// icons carry pictures, not lettered codes.
TEST(IconLegibility, EverySkillAndItemHasItsOwnPicture) {
    TempWorkingDirectory dir;
    ASSERT_EQ(RunTool({".", "--only", "img\\", "--text-boxes", "texts.txt"}), 0);
    StartKit(true);
    const std::vector<std::string> sheets = {"img\\citrine_spicon.bmp", "img\\ruby_spicon.bmp", "img\\amethyst_spicon.bmp",
                                             "img\\peridot_spicon.bmp", "img\\larimae_spicon.bmp",
                                             "img\\select\\item_icon.bmp"};
    std::ifstream texts("texts.txt");
    std::set<std::string> lettered;
    for (std::string line; std::getline(texts, line);) lettered.insert(line.substr(0, line.find('\t')));
    for (const std::string& sheet : sheets) {
        SCOPED_TRACE(sheet);
        const bool items = sheet == "img\\select\\item_icon.bmp";
        if (!items) {
            EXPECT_EQ(lettered.count(sheet), 0u) << "a skill icon is lettered";
        }
        const int count = items ? 8 : 5, w = items ? 35 : 29, h = 29;
        std::vector<int> pieces(static_cast<size_t>(count));
        ASSERT_EQ(LoadDividedImageFile(sheet.c_str(), count, count, 1, w, h, pieces.data()), 0);
        std::vector<std::vector<uint32_t>> looks;
        for (int piece : pieces) looks.push_back(Drawn(piece, w, h));
        for (size_t a = 0; a < looks.size(); ++a)
            for (size_t b = a + 1; b < looks.size(); ++b) {
                ASSERT_EQ(looks[a].size(), looks[b].size());
                size_t differ = 0;
                for (size_t k = 0; k < looks[a].size(); ++k) differ += looks[a][k] != looks[b][k];
                EXPECT_GE(differ * 6, looks[a].size()) << "pieces " << a << " and " << b << " look alike";
            }
    }
    ShutDownKit();
}
