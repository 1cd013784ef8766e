// The data set: the manifest, the generator, and the game's own list of loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/assets_kit.h"
#include "flow/main_loop.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "support/png_chunks.h"
#include "support/stderr_capture.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace {

using namespace assets_kit;

void CheckPicture(const Row& row) {
    SCOPED_TRACE(row.path);
    if (row.path.ends_with(".png")) {
        // The decoder makes the same of the parts the loader hands it as of the whole file.
        SDL_Surface* whole = IMG_Load(OnDisk(row.path).c_str());
        SDL_Surface* read = IMG_Load_RW(OpenAsTheDecoderReads(OnDisk(row.path)), 1);
        EXPECT_NE(whole, nullptr);
        EXPECT_EQ(SurfaceDifference(whole, read), "");
        SDL_FreeSurface(whole);
        SDL_FreeSurface(read);
    }
    const int sheet = LoadImageFile(row.path.c_str());
    ASSERT_GT(sheet, 0);
    int w = 0, h = 0;
    QueryImageSize(sheet, &w, &h);
    EXPECT_EQ(w, row.across * row.width);
    EXPECT_EQ(h, row.down * row.height);

    const int total = row.across * row.down;
    std::vector<int> pieces(static_cast<size_t>(total), 0);
    LoadDividedImageFile(row.path.c_str(), total, row.across, row.down, row.width, row.height, pieces.data());
    std::vector<uint32_t> previous;
    for (int i = 0; i < total; ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        ASSERT_GT(pieces[static_cast<size_t>(i)], 0);
        QueryImageSize(pieces[static_cast<size_t>(i)], &w, &h);
        EXPECT_EQ(w, row.width);
        EXPECT_EQ(h, row.height);
        const std::vector<uint32_t> pixels = Drawn(pieces[static_cast<size_t>(i)], row.width, row.height);
        EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p != 0; })) << "nothing visible";
        if (i > 0) {
            EXPECT_NE(pixels, previous) << "the same as the piece before";
        }
        previous = pixels;
    }
    DeleteAllImages(0);
}

void CheckSound(const Row& row) {
    SCOPED_TRACE(row.path);
    const int sound = LoadSoundFile(row.path.c_str(), 3, -1);
    ASSERT_GT(sound, 0);
    // Playing is bookkeeping on the kit clock against the decoded length.
    SetVirtualClock(1000);
    PlaySoundHandle(sound, 1, 1);
    SetVirtualClock(1000 + static_cast<uint32_t>(row.lengthMs) - 5);
    EXPECT_EQ(IsSoundPlaying(sound), 1) << "shorter than " << row.lengthMs << " ms";
    SetVirtualClock(1000 + static_cast<uint32_t>(row.lengthMs) + 5);
    EXPECT_EQ(IsSoundPlaying(sound), 0) << "longer than " << row.lengthMs << " ms";
    StopSoundHandle(sound);
}

}  // namespace

TEST(AssetsManifest, EveryRowIsWellFormedAndNamedOnce) {
    ASSERT_FALSE(Manifest().empty());
    std::set<std::string> seen;
    for (const Row& row : Manifest()) {
        SCOPED_TRACE(row.path);
        // The game's lookup ignores case, so two names differing only in case would collide.
        EXPECT_TRUE(seen.insert(Lower(row.path)).second) << "listed twice";
        EXPECT_EQ(row.path.find('/'), std::string::npos) << "paths are written the game's way";
        const std::string ext = Lower(row.path.substr(row.path.find_last_of('.') + 1));
        if (row.IsSound()) {
            EXPECT_EQ(ext, "mp3");
            EXPECT_EQ(row.path.rfind("music\\", 0), 0u);
            if (row.kind == "voice") {
                EXPECT_GE(row.lengthMs, 500);
                EXPECT_LE(row.lengthMs, 3000);
            } else if (row.kind == "bgm") {
                EXPECT_GE(row.lengthMs, 10000) << "a tune loops over tens of seconds";
            } else {
                EXPECT_GT(row.lengthMs, 0);
                EXPECT_LE(row.lengthMs, 3000);
            }
        } else {
            EXPECT_TRUE(ext == "bmp" || ext == "png") << ext;
            EXPECT_TRUE(row.path.rfind("img\\", 0) == 0 || row.path.rfind("img2\\", 0) == 0);
            EXPECT_GT(row.across, 0);
            EXPECT_GT(row.down, 0);
            EXPECT_GT(row.width, 0);
            EXPECT_GT(row.height, 0);
        }
    }
}

TEST(AssetsManifest, HoldsEveryVoiceClipOfTheNineFolders) {
    std::map<std::string, int> perFolder;
    for (const Row& row : Manifest())
        if (row.kind == "voice") ++perFolder[FolderOf(row.path)];
    EXPECT_EQ(perFolder.size(), 9u);
    int total = 0;
    for (const auto& [folder, count] : perFolder) total += count;
    EXPECT_EQ(total, 396);
    // tukino's ninth solo line is her first one again, so her folder is one short.
    EXPECT_EQ(perFolder["music\\voic\\tukino"] + 1, perFolder["music\\voic\\mikoto"]);
}

TEST(AssetsTool, RejectsBadArgumentsWithoutWriting) {
    TempWorkingDirectory dir;
    struct Case {
        std::vector<std::string> args;
        const char* why;
    };
    const Case cases[] = {
        {{}, "no folder"},
        {{"--only", "img\\"}, "an option where the folder goes"},
        {{"out", "--only"}, "a prefix missing"},
        {{"out", "--everything"}, "an unknown option"},
        {{"out", "--only", "img\\nowhere\\"}, "a prefix that names nothing"},
        {{"out", "--text-boxes"}, "a record file missing"},
        {{"out", "--text-boxes", "a.txt", "--text-boxes", "b.txt"}, "two record files"},
        {{"out", "--faces"}, "a face record file missing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunTool(c.args), 2) << c.why;
        EXPECT_FALSE(fs::exists("out")) << c.why;
    }
}

// A record file that cannot be written is refused in one line saying why,
// before any of the data set is painted; one that can, even inside a DIR that
// is not made yet, gets its list.
TEST(AssetsTool, RecordFilesAreCheckedBeforeTheDataSetIsWritten) {
    TempWorkingDirectory dir;
    fs::create_directory("folder");
    const struct {
        std::vector<std::string> records;
        std::string says;
    } refused[] = {
        {{"--text-boxes", "no/such/dir/t.txt"}, "cannot write --text-boxes no/such/dir/t.txt: No such file or directory"},
        {{"--faces", "folder"}, "cannot write --faces folder: Is a directory"},
        {{"--text-boxes", "t.txt", "--faces", "/dev/full"}, "cannot write --faces /dev/full: not a regular file"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.says);
        std::vector<std::string> args = {"out", "--only", "img\\title\\"};
        args.insert(args.end(), r.records.begin(), r.records.end());
        EXPECT_EQ(::RunTool(VANTREL_ASSETS_PATH, args, "."), 1);
        EXPECT_EQ(ReadText("err.txt"), "vantrel-assets: " + r.says + "\n");
        for (const auto& entry : fs::recursive_directory_iterator("out"))
            EXPECT_FALSE(entry.is_regular_file()) << entry.path() << " was written";
        EXPECT_FALSE(fs::exists("t.txt"));
    }

    ASSERT_EQ(::RunTool(VANTREL_ASSETS_PATH,
                        {"new", "--only", "img\\char_2d\\", "--text-boxes", "new/texts.txt", "--faces", "faces.txt"},
                        "."),
              0)
        << ReadText("err.txt");
    // The talk pictures carry both words and faces.
    EXPECT_EQ(ReadText("new/texts.txt").rfind("img\\char_2d\\", 0), 0u) << ReadText("new/texts.txt");
    EXPECT_EQ(ReadText("faces.txt").rfind("img\\char_2d\\", 0), 0u) << ReadText("faces.txt");
}

// A prefix is written as the manifest writes it or as a path on disk, in any case.
TEST(AssetsTool, OnlyTakesEitherSlash) {
    TempWorkingDirectory dir;
    std::set<std::string> title;
    for (const Row& row : Manifest())
        if (Lower(row.path).rfind("img\\title\\", 0) == 0) title.insert(OnDisk(row.path));
    ASSERT_FALSE(title.empty());
    for (const char* prefix : {"img\\title\\", "img/title", "IMG/Title/"}) {
        SCOPED_TRACE(prefix);
        fs::remove_all("out");
        ASSERT_EQ(Generate("out", {prefix}), 0);
        std::set<std::string> written;
        for (const auto& entry : fs::recursive_directory_iterator("out"))
            if (entry.is_regular_file()) written.insert(fs::relative(entry.path(), "out").string());
        EXPECT_EQ(written, title);
    }
}

class AssetsFolder : public testing::TestWithParam<std::string> {};

TEST_P(AssetsFolder, EveryFileDecodesWithItsManifestSize) {
    TempWorkingDirectory dir;
    std::vector<const Row*> rows;
    std::vector<std::string> only;
    for (const Row& row : Manifest())
        if (FolderOf(row.path) == GetParam()) {
            rows.push_back(&row);
            only.push_back(row.path);   // a file's full name is a prefix of itself alone
        }
    ASSERT_EQ(Generate(".", only), 0);
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator("."))
        if (entry.is_regular_file()) ++files;
    EXPECT_EQ(files, rows.size()) << "exactly the files asked for";

    StartKit(true);
    StderrCapture said;
    for (const Row* row : rows) {
        ASSERT_TRUE(fs::is_regular_file(OnDisk(row->path))) << row->path;
        if (row->IsSound()) {
            CheckSound(*row);
        } else {
            CheckPicture(*row);
        }
    }
    EXPECT_EQ(said.Release(), "") << "a file of the data set is named";
    ShutDownKit();
}

INSTANTIATE_TEST_SUITE_P(Manifest, AssetsFolder, testing::ValuesIn(Folders()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(AssetsTool, SameManifestGivesTheSameBytes) {
    TempWorkingDirectory dir;
    // One of every kind of painter and sound is enough to catch a stray clock or seed.
    const std::vector<std::string> only{"img\\enemy\\enemy1", "img\\char_2d\\ruby", "img\\stage\\night\\",
                                        "img\\select\\fairy", "img\\option\\key", "music\\se\\",
                                        "music\\bgm\\title", "music\\voic\\sayo\\dmg"};
    ASSERT_EQ(Generate("a", only), 0);
    ASSERT_EQ(Generate("b", only), 0);
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator("a")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const fs::path twin = "b" / fs::relative(entry.path(), "a");
        EXPECT_EQ(ReadWholeFile(entry.path().c_str()), ReadWholeFile(twin.c_str())) << entry.path();
    }
    EXPECT_GT(files, 30u);
}

TEST(AssetsTool, WholeSetIsWrittenAndEachFileIsTheSameAlone) {
    TempWorkingDirectory dir;
    ASSERT_EQ(Generate("all", {}), 0);
    std::set<std::string> expected;
    for (const Row& row : Manifest()) {
        expected.insert("all/" + OnDisk(row.path));
        EXPECT_GT(fs::file_size("all/" + OnDisk(row.path)), 0u) << row.path;
    }
    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator("all"))
        if (entry.is_regular_file()) written.insert(entry.path().string());
    EXPECT_EQ(written, expected);

    // A file does not depend on what else was generated with it.
    ASSERT_EQ(Generate("part", {"img\\stage\\moon02\\Cloud4", "music\\voic\\larimae\\talk_hika0"}), 0);
    for (const auto& entry : fs::recursive_directory_iterator("part")) {
        if (!entry.is_regular_file()) continue;
        const fs::path twin = "all" / fs::relative(entry.path(), "part");
        EXPECT_EQ(ReadWholeFile(entry.path().c_str()), ReadWholeFile(twin.c_str())) << entry.path();
    }
}

namespace {

// The paths of the headless log's loads: `load <kind> <path> ...` and `music <path>`.
std::set<std::string> LoadedPaths(const std::vector<std::string>& log) {
    std::set<std::string> paths;
    for (const std::string& line : log) {
        std::istringstream in(line);
        std::string first, second, third;
        in >> first >> second >> third;
        if (first == "load" && !third.empty()) paths.insert(third);
        else if (first == "music" && !second.empty()) paths.insert(second);
    }
    return paths;
}

// What a run from program start asked for.
struct Loads {
    std::set<std::string> paths;          // every file the game asked for
    std::set<std::string> failedPictures; // picture loads that gave -1
};

// Plays from program start with scripted keys and checks every file the game
// asked for against the manifest. The first battle of a first start (no
// "init.dat") is the tutorial; of a later one, stage 1. With `pictures` the
// data set's pictures are in place, so their loads can succeed.
Loads PlayAndCheckLoads(bool firstStart, bool pictures, long passes,
                        const std::function<void(long, HeadlessInput&)>& keys) {
    TempWorkingDirectory dir;
    if (!firstStart) std::ofstream("init.dat");   // a saved file of defaults
    if (pictures) {
        EXPECT_EQ(Generate(".", {"img\\"}), 0);
    }
    HeadlessConfig config;
    config.draw = false;
    config.log = true;
    config.maxPasses = passes;
    config.seedSet = true;
    config.seed = 7;
    config.input = keys;
    EnableHeadless(config);
    WinMain(nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(HeadlessPass(), passes);

    Loads loads;
    loads.paths = LoadedPaths(HeadlessLog());
    for (const std::string& line : HeadlessLog()) {
        const bool picture = line.rfind("load image ", 0) == 0 || line.rfind("load divided ", 0) == 0;
        if (picture && line.size() > 6 && line.compare(line.size() - 6, 6, " -> -1") == 0)
            loads.failedPictures.insert(line);
    }
    std::set<std::string> listed;
    for (const Row& row : Manifest()) listed.insert(row.path);
    for (const std::string& path : loads.paths) EXPECT_TRUE(listed.count(path)) << path << " is not in the manifest";
    return loads;
}

// Decide pressed every 8 passes once the logo is gone; Space now and then.
void PressDecide(long pass, HeadlessInput& in) {
    in.keys[KIT_KEY_Z] = pass >= 380 && pass % 8 == 0;
    in.keys[KIT_KEY_SPACE] = pass >= 600 && pass % 50 == 0;
}

bool Has(const std::set<std::string>& paths, const char* path) { return paths.count(path) != 0; }

}  // namespace

// The check below trusts the log's wording: every kind of load must show up in it.
TEST(AssetsGame, LoadedPathsAreReadFromEveryKindOfLoad) {
    TempWorkingDirectory dir;
    HeadlessConfig config;
    config.draw = false;
    config.log = true;
    EnableHeadless(config);
    ASSERT_EQ(StartUpKit(), 0);
    int handles[5];
    LoadImageFile("img\\title\\title.png");
    LoadDividedImageFile("img\\title\\menu.png", 5, 1, 5, 114, 20, handles);
    DrawImageFileOnce(229, 174, "img\\menu_waku.bmp", 1);
    LoadSoundFile("music\\se\\cursor.mp3", 3, -1);
    PlayMusicFile("music\\bgm\\title.mp3", 3);
    StopMusicPlayback();
    ShutDownKit();
    EXPECT_EQ(LoadedPaths(HeadlessLog()),
              (std::set<std::string>{"img\\title\\title.png", "img\\title\\menu.png", "img\\menu_waku.bmp",
                                     "music\\se\\cursor.mp3", "music\\bgm\\title.mp3"}));
}

// A first start: the logo, the title, the choices and the tutorial's battle.
TEST(AssetsGame, EveryFileLoadedOnTheWayToTheTutorialIsListed) {
    const std::set<std::string> loaded = PlayAndCheckLoads(true, false, 1500, PressDecide).paths;
    EXPECT_TRUE(Has(loaded, "img\\title\\title.png"));
    EXPECT_TRUE(Has(loaded, "img\\stage\\stat_waku.bmp")) << "the battle was never set up";
}

// The title, the select screen with the prologue, the loading screen and stage 1.
TEST(AssetsGame, EveryFileLoadedOnTheWayToTheFirstStageIsListed) {
    const std::set<std::string> loaded = PlayAndCheckLoads(false, false, 4000, PressDecide).paths;
    for (const char* path : {"img\\title\\title.png", "img\\select\\frame.bmp", "img\\select\\prologue_op.png",
                             "img\\load\\load.png", "img\\char_dot\\tukino.bmp", "img\\stage\\night\\back.bmp",
                             "img\\enemy\\enemy01.bmp", "music\\bgm\\stage1.mp3"})
        EXPECT_TRUE(Has(loaded, path)) << path << " never asked for: the run fell short of the stage";
}

// The same with a right press between decides, so other choices are made.
TEST(AssetsGame, EveryFileLoadedWithOtherChoicesIsListed) {
    const std::set<std::string> loaded = PlayAndCheckLoads(false, false, 4000, [](long pass, HeadlessInput& in) {
        in.keys[KIT_KEY_Z] = pass >= 380 && pass % 16 == 0;
        in.keys[KIT_KEY_RIGHT] = pass >= 380 && pass % 16 == 8;
        in.keys[KIT_KEY_SPACE] = pass >= 600 && pass % 50 == 0;
    }).paths;
    EXPECT_TRUE(Has(loaded, "music\\bgm\\stage1.mp3")) << "the run fell short of the stage";
    EXPECT_FALSE(Has(loaded, "img\\char_dot\\tukino.bmp")) << "the first heroine was chosen all the same";
    EXPECT_FALSE(Has(loaded, "img\\char_dot\\citrine.bmp")) << "the first fairy was chosen all the same";
}

// With the pictures in place every sheet the game cuts on the way to stage 1
// fits the one the data set drew: no picture load fails.
TEST(AssetsGame, EveryPictureLoadedOnTheWayToTheFirstStageLoads) {
    const Loads loads = PlayAndCheckLoads(false, true, 4000, PressDecide);
    EXPECT_TRUE(Has(loads.paths, "img\\stage\\night\\back.bmp")) << "the run fell short of the stage";
    EXPECT_EQ(loads.failedPictures, std::set<std::string>{});
}
