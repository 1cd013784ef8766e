// The data set with one file damaged at a time, played from the logo through
// the title and the select screen into a stage: a broken file may draw or
// sound nothing, but the game neither crashes nor stops.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "battle/heroine/heroine.h"
#include "flow/main_loop.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "support/png_chunks.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// One file of each kind the game reads on the way into stage 1.
const char* const kFiles[] = {
    "img/title/menu.png",       // a PNG sheet
    "img/select/frame.bmp",     // a whole BMP
    "img/enemy/enemy01.bmp",    // a BMP sheet of a stage
    "img/stage/night/back.bmp",
    "music/se/decide1.mp3",     // an effect
    "music/bgm/stage1.mp3",     // music
    "music/voic/tukino/start01.mp3",
    "init.dat",
};

bool IsPicture(const std::string& file) { return file.ends_with(".bmp") || file.ends_with(".png"); }
bool IsPng(const std::string& file) { return file.ends_with(".png"); }

// The file with a text chunk after its header, and the chunk's place.
std::vector<unsigned char> PngWithText(const std::string& f, size_t& text) {
    std::vector<unsigned char> png = ReadWholeFile(f.c_str());
    text = 33;
    InsertPngChunk(png, text, "tEXt", std::string("Comment\0", 8) + std::string(200, 'n'));
    return png;
}

void PutInt32(std::vector<unsigned char>& bytes, size_t at, uint32_t v, bool bigEndian) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (bigEndian ? 24 - 8 * i : 8 * i));
}

struct Damage {
    const char* name;
    bool (*fits)(const std::string& file);
    void (*apply)(const std::string& file);
    bool alsoWithoutDrawing = false;   // a run that reads only sizes must refuse it too
};

const Damage kDamages[] = {
    {"truncated", [](const std::string&) { return true; },
     [](const std::string& f) {
         std::vector<unsigned char> bytes = ReadWholeFile(f.c_str());
         bytes.resize(bytes.size() / 2);
         WriteWholeFile(f.c_str(), bytes);
     }},
    {"empty", [](const std::string&) { return true; }, [](const std::string& f) { WriteWholeFile(f.c_str(), {}); }},
    {"random body", [](const std::string&) { return true; },
     [](const std::string& f) {
         std::vector<unsigned char> bytes = ReadWholeFile(f.c_str());
         std::mt19937 noise(static_cast<uint32_t>(bytes.size()));
         for (size_t i = std::min<size_t>(64, bytes.size() / 4); i < bytes.size(); ++i)
             bytes[i] = static_cast<unsigned char>(noise());
         WriteWholeFile(f.c_str(), bytes);
     }},
    {"directory", [](const std::string&) { return true; },
     [](const std::string& f) {
         fs::remove(f);
         fs::create_directory(f);
     }},
    {"huge declared size", IsPicture,
     [](const std::string& f) {
         std::vector<unsigned char> bytes = ReadWholeFile(f.c_str());
         const bool png = f.ends_with(".png");
         PutInt32(bytes, png ? 16 : 18, 40000, png);
         PutInt32(bytes, png ? 20 : 22, 40000, png);
         WriteWholeFile(f.c_str(), bytes);
     }},
    // Cases that once made the decoder loop for ever.
    {"cut inside a text chunk", IsPng,
     [](const std::string& f) {
         size_t text = 0;
         std::vector<unsigned char> png = PngWithText(f, text);
         png.resize(text + 8 + 100);
         WriteWholeFile(f.c_str(), png);
     },
     true},
    {"chunk length past the end", IsPng,
     [](const std::string& f) {
         size_t text = 0;
         std::vector<unsigned char> png = PngWithText(f, text);
         PutBigEndian32(png, text, static_cast<uint32_t>(png.size()));
         WriteWholeFile(f.c_str(), png);
     },
     true},
    {"bad checksum", IsPng,
     [](const std::string& f) {
         std::vector<unsigned char> png = ReadWholeFile(f.c_str());
         const PngChunk idat = FindPngChunk(png, "IDAT");
         ASSERT_EQ(idat.type, "IDAT");
         png[idat.at + 8 + idat.length / 2] ^= 0x10;
         WriteWholeFile(f.c_str(), png);
     },
     true},
};

struct RunEnd {
    long passes = 0;
    int topScene = 0, battleState = 0, stageFrame = 0;
};

// From program start: decide pressed every 8 passes once the logo is gone
// (through whatever keys the settings hold), Space now and then to skip a
// tutorial, until 300 frames of a stage have passed.
RunEnd PlayIntoAStage(bool draw) {
    HeadlessConfig config;
    config.log = false;
    config.draw = draw;
    config.maxPasses = 8000;
    config.seedSet = true;
    config.seed = 11;
    config.input = [](long pass, HeadlessInput& in) {
        in = HeadlessInput{};
        if (TopScene == SceneBattle && BattleState == BattlePlay && StageFrame >= 300) {
            RequestWindowClose();
            return;
        }
        const bool decide = pass >= 380 && pass % 8 == 0;
        const int32_t mask = KeyMasks[0];
        const int keys[] = {KIT_KEY_Z, KIT_KEY_X, KIT_KEY_C, KIT_KEY_A, KIT_KEY_S, KIT_KEY_D, KIT_KEY_Q, KIT_KEY_W};
        for (int b = 0; b < 8; ++b) in.keys[keys[b]] = decide && (mask & (0x10 << b)) != 0;
        in.keys[KIT_KEY_SPACE] = pass >= 600 && pass % 50 == 0;
    };
    EnableHeadless(config);
    WinMain(nullptr, nullptr, nullptr, 0);
    return {HeadlessPass(), TopScene, BattleState, StageFrame};
}

class DamagedData : public testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        data_ = new TempWorkingDirectory;
        const std::string command = "'" + std::string(VANTREL_ASSETS_PATH) + "' . >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // A saved file of defaults, so the run goes to the select screen.
        fs::copy_file(VANTREL_SOURCE_DIR "/tests/fuzz/settings/defaults", "init.dat");
    }
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
    }
    static TempWorkingDirectory* data_;
};
TempWorkingDirectory* DamagedData::data_ = nullptr;

TEST_P(DamagedData, EachKindOfFileDamagedTheGameStillReachesAStage) {
    ASSERT_NE(data_, nullptr);
    const Damage& damage = kDamages[GetParam()];
    for (const std::string file : kFiles) {
        if (!damage.fits(file)) continue;
        SCOPED_TRACE(file + ", " + damage.name);
        ASSERT_TRUE(fs::is_regular_file(file));
        const std::vector<unsigned char> original = ReadWholeFile(file.c_str());
        const std::vector<unsigned char> settings = ReadWholeFile("init.dat");
        damage.apply(file);

        for (const bool draw : {true, false}) {
            if (!draw && !damage.alsoWithoutDrawing) continue;
            SCOPED_TRACE(draw ? "drawn" : "without drawing");
            const RunEnd end = PlayIntoAStage(draw);
            EXPECT_EQ(end.topScene, SceneBattle);
            EXPECT_EQ(end.battleState, BattlePlay);
            EXPECT_GE(end.stageFrame, 300) << "after " << end.passes << " passes";
        }

        fs::remove_all(file);
        WriteWholeFile(file.c_str(), original);
        fs::remove_all("init.dat");
        WriteWholeFile("init.dat", settings);
    }
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedData, testing::Range(0, static_cast<int>(std::size(kDamages))),
                         [](const testing::TestParamInfo<int>& info) {
                             std::string name = kDamages[info.param].name;
                             for (char& c : name) c = c == ' ' ? '_' : c;
                             return name;
                         });

}  // namespace
