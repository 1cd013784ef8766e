// A picture, sound or music file the game cannot use is named on stderr, by
// the path the game asked for and with the reason, once a run; a file that
// is used, or one only looked for, says nothing.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/headless_screen.h"
#include "platform/kit.h"
#include "support/png_chunks.h"
#include "support/sound_files.h"
#include "support/stderr_capture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;
using namespace sound_files;

// Where the cases put their files, and the game's way of asking for them.
constexpr const char* kOnDisk = "img/title/title.png";
constexpr const char* kSoundOnDisk = "music/se/cursor.mp3";

void Put(const char* path, const Bytes& bytes) {
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
    WriteWholeFile(path, bytes);
}

std::string Line(const std::string& asked, const std::string& reason, const char* head = "vantrel") {
    return std::string(head) + ": cannot use " + asked + ": " + reason + "\n";
}

uint32_t Stripes(int x, int y) { return (x / 4 + y) % 3 == 0 ? 0u : 0x3060C0u + static_cast<uint32_t>(x * 5 + y); }

// A 40 x 30 PNG of stripes with a note after its header, as painters leave one.
Bytes Picture() {
    fs::create_directories("made");
    WritePicture("made/picture.png", 40, 30, Stripes);
    Bytes png = ReadWholeFile("made/picture.png");
    InsertPngChunk(png, 33, "tEXt", std::string("Comment\0", 8) + "made by hand");
    return png;
}

// The picture with `change` made to it.
Bytes PictureWith(const std::function<void(Bytes&)>& change) {
    Bytes png = Picture();
    change(png);
    return png;
}

// A 2 x 2 BMP whose header claims `height` rows.
Bytes BmpOfHeight(int32_t height) {
    fs::create_directories("made");
    WritePicture("made/picture.bmp", 2, 2, Stripes);
    Bytes bmp = ReadWholeFile("made/picture.bmp");
    for (int i = 0; i < 4; ++i) bmp[22 + static_cast<size_t>(i)] = static_cast<unsigned char>(height >> (8 * i));
    return bmp;
}

Bytes Text() { return Bytes{'n', 'o', 't', 'e', 's', '\n'}; }

struct Case {
    const char* what;
    const char* asked;             // as the game writes it
    std::function<void()> write;   // puts the file where the path resolves (or nothing there)
    std::string reason;
};

// Each picture case puts its file at kOnDisk.
std::function<void()> PutPicture(const std::function<Bytes()>& make) {
    return [make] { Put(kOnDisk, make()); };
}

const std::vector<Case>& PictureCases() {
    static const std::vector<Case> cases = {
        {"missing", "img\\title\\title.png", [] {}, "missing"},
        {"a bad CRC in the image data, asked in other letters", "IMG\\Title\\TITLE.png",
         PutPicture([] { return PictureWith([](Bytes& png) { png[FindPngChunk(png, "IDAT").at + 12] ^= 0x40; }); }),
         "a bad CRC in its IDAT chunk"},
        {"a bad CRC in the note", "img\\title\\title.png",
         PutPicture([] { return PictureWith([](Bytes& png) { png[FindPngChunk(png, "tEXt").at + 9] ^= 1; }); }),
         "a bad CRC in its tEXt chunk"},
        {"cut inside the image data", "img\\title\\title.png",
         PutPicture([] {
             return PictureWith([](Bytes& png) {
                 const PngChunk data = FindPngChunk(png, "IDAT");
                 png.resize(data.at + 8 + data.length / 2);
             });
         }),
         "cut short in its IDAT chunk"},
        {"cut before its closing chunk", "img\\title\\title.png",
         PutPicture([] { return PictureWith([](Bytes& png) { png.resize(FindPngChunk(png, "IEND").at); }); }),
         "cut short before its IEND chunk"},
        {"a note before the header", "img\\title\\title.png",
         PutPicture([] { return PictureWith([](Bytes& png) { InsertPngChunk(png, 8, "tEXt", "a note"); }); }),
         "no IHDR chunk first"},
        {"a PNG 5000 px wide", "img\\title\\title.png", PutPicture([] { return MakePng({5000, 10, 8, 2, 0}); }),
         "over 4096 px a side (5000 x 10)"},
        {"a BMP 5000 px tall", "img\\title\\title.png", PutPicture([] { return BmpOfHeight(5000); }),
         "over 4096 px a side (2 x 5000)"},
        {"a BMP of no rows", "img\\title\\title.png", PutPicture([] { return BmpOfHeight(0); }), "no pixels (2 x 0)"},
        {"a row too many", "img\\title\\title.png",
         PutPicture([] {
             return PictureWith(
                 [](Bytes& png) { SetPngImageData(png, StoredZlib(PngRows(png) + std::string(1, '\0'), 0)); });
         }),
         "image data that does not make its rows"},
        {"image data that is no zlib stream, its checksum right", "img\\title\\title.png",
         PutPicture([] { return PictureWith([](Bytes& png) { SetPngImageData(png, std::string(300, '\xff')); }); }),
         "image data that does not inflate"},
        {"a critical chunk the format does not define", "img\\title\\title.png",
         PutPicture([] {
             return PictureWith([](Bytes& png) { InsertPngChunk(png, FindPngChunk(png, "IDAT").at, "ABCD", "x"); });
         }),
         "a critical ABCD chunk the format does not define"},
        {"notes, not a picture", "img\\title\\title.png", PutPicture(Text), "not a BMP or PNG picture"},
        {"a folder in its place", "img\\title\\title.png", [] { fs::create_directories(kOnDisk); }, "a folder"},
    };
    return cases;
}

std::function<void()> PutSound(const std::function<Bytes()>& make) {
    return [make] { Put(kSoundOnDisk, make()); };
}

// A 300 ms tone at the mixer's rate.
const Bytes& Tone() {
    static const Bytes tone = Mp3(44100, 2, 300);
    return tone;
}

Bytes WaveWith(size_t field, uint32_t value, int bytes) {
    Bytes wave = Wave(44100, 1, 16, 4410);
    for (int i = 0; i < bytes; ++i) wave[field + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    return wave;
}

const std::vector<Case>& SoundCases() {
    static const std::vector<Case> cases = {
        {"missing", "music\\se\\cursor.mp3", [] {}, "missing"},
        {"a byte over 16 MB, asked in other letters", "MUSIC\\SE\\Cursor.MP3",
         PutSound([] { return Bytes(16 * 1024 * 1024 + 1, 0); }), "over 16 MB"},
        {"a WAV of IMA ADPCM", "music\\se\\cursor.mp3", PutSound([] { return WaveWith(kWaveEncoding, 0x11, 2); }),
         "neither PCM nor 32-bit float samples"},
        {"a WAV of 64-bit floats", "music\\se\\cursor.mp3",
         PutSound([] { return FloatWave(44100, 1, 4410, false, 64); }), "64-bit float samples"},
        {"a WAV of 310 s", "music\\se\\cursor.mp3", PutSound([] { return Wave(8000, 1, 8, 8000 * 310); }),
         "longer than five minutes"},
        {"an MP3 of 310 s", "music\\se\\cursor.mp3", PutSound([] { return LongMp3(16000, 8, 310); }),
         "longer than five minutes"},
        {"a WAV cut short", "music\\se\\cursor.mp3",
         PutSound([] {
             Bytes wave = Wave(44100, 1, 16, 4410);
             wave.resize(wave.size() / 2);
             return wave;
         }),
         "cut short"},
        {"an MP3 cut inside its last frame", "music\\se\\cursor.mp3",
         PutSound([] { return Bytes(Tone().begin(), Tone().end() - 40); }), "cut short"},
        {"layer II frames", "music\\se\\cursor.mp3",
         PutSound([] { return MpegFrames(MpegHeader(3, 2, 14, 2), 1728, 50); }), "not one MPEG layer III stream"},
        {"a WAV at 0 Hz", "music\\se\\cursor.mp3", PutSound([] { return WaveWith(kWaveRate, 0, 4); }),
         "a rate of 0 Hz"},
        {"a WAV of 200 channels", "music\\se\\cursor.mp3", PutSound([] { return WaveWith(kWaveChannels, 200, 2); }),
         "200 channels"},
        {"notes, not a sound", "music\\se\\cursor.mp3", PutSound(Text), "not an MP3 or WAV sound"},
        {"a folder in its place", "music\\se\\cursor.mp3", [] { fs::create_directories(kSoundOnDisk); }, "a folder"},
    };
    return cases;
}

// Every way the game uses a picture, twice over: each gives -1.
void UsePictureEveryWay(const char* asked) {
    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(PrepareImageFile(asked), IsHeadless() && HeadlessSettings().draw ? -1 : 0);
        EXPECT_EQ(LoadImageFile(asked), -1);
        int pieces[2] = {};
        EXPECT_EQ(LoadDividedImageFile(asked, 2, 2, 1, 10, 10, pieces), -1);
        EXPECT_EQ(DrawImageFileOnce(0, 0, asked, 1), -1);
    }
}

void UseSoundEveryWay(const char* asked) {
    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(LoadSoundFile(asked, 3, -1), -1);
        EXPECT_EQ(PlayMusicFile(asked, 3), -1);
    }
}

void StartRun(bool draw, bool sound) {
    HeadlessConfig config;
    config.draw = draw;
    config.sound = sound;
    config.log = false;
    EnableHeadless(config);
    ASSERT_EQ(StartUpKit(), 0);
    SelectDrawTarget(-2);
}

// Each case's file, put in `folder` afresh, used every way in a run of each
// of two kinds (`start` true, then false): each run names it once.
void ExpectEachNamedOnceARun(const std::vector<Case>& cases, const char* folder, const std::array<const char*, 2>& kinds,
                             const std::function<void(bool)>& start, void (*use)(const char*)) {
    for (const Case& c : cases) {
        fs::remove_all(folder);
        c.write();
        for (const bool first : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + kinds[first ? 0 : 1]);
            start(first);
            StderrCapture said;
            use(c.asked);
            EXPECT_EQ(said.Release(), Line(c.asked, c.reason));
            ShutDownKit();
        }
    }
}

class NamedFiles : public ::testing::Test {
protected:
    void TearDown() override {
        ShutDownKit();
        LeaveHeadless();
        MessagePrefix = "vantrel";
    }
    TempWorkingDirectory dir_;
};

}  // namespace

TEST_F(NamedFiles, APictureTheGameCannotUseIsNamedOnceWithItsReasonDrawnOrNot) {
    ExpectEachNamedOnceARun(PictureCases(), "img", {", drawn", ", sizes only"},
                            [](bool draw) { StartRun(draw, false); }, UsePictureEveryWay);
}

TEST_F(NamedFiles, ASoundTheGameCannotUseIsNamedOnceWithItsReasonHeardOrNot) {
    ExpectEachNamedOnceARun(SoundCases(), "music", {", on a device", ", headless"},
                            [](bool heard) { StartRun(false, heard); }, UseSoundEveryWay);
}

// The pieces a sheet is cut into must fit it; the sheet itself loads.
TEST_F(NamedFiles, ASheetTooSmallForItsPiecesIsNamedOnce) {
    StartRun(true, false);
    Put("sheet.png", Picture());
    StderrCapture said;
    for (int time = 0; time < 2; ++time) {
        int pieces[3] = {};
        EXPECT_EQ(LoadDividedImageFile("sheet.png", 3, 3, 1, 20, 10, pieces), -1);
        EXPECT_GT(LoadImageFile("sheet.png"), 0);
    }
    EXPECT_EQ(said.Release(), Line("sheet.png", "a sheet of 40 x 30 too small for 3 pieces of 20 x 10"));
}

// A run without drawing knows a picture by its size; its pixels come at a
// first draw, from the file as it is then.
TEST_F(NamedFiles, APictureThatFailsAtItsFirstDrawIsNamedThenOnce) {
    const struct {
        const char* what;
        std::function<Bytes()> then;
        std::string reason;
    } cases[] = {
        {"damaged", [] { return PictureWith([](Bytes& png) { png[FindPngChunk(png, "IDAT").at + 12] ^= 0x40; }); },
         "a bad CRC in its IDAT chunk"},
        {"redrawn larger",
         [] {
             WritePicture("made/larger.png", 50, 30, Stripes);
             return ReadWholeFile("made/larger.png");
         },
         "a new size since it was loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartRun(false, false);
        Put(kOnDisk, Picture());
        const int picture = LoadImageFile("img\\title\\title.png");
        ASSERT_GT(picture, 0);
        Put(kOnDisk, c.then());
        HeadlessSettings().draw = true;
        StderrCapture said;
        for (int time = 0; time < 3; ++time) EXPECT_EQ(DrawImageAtPoint(0, 0, picture, 1), 0);
        EXPECT_EQ(said.Release(), Line("img\\title\\title.png", c.reason));
        EXPECT_EQ(CountNonBlack(0, 0, 640, 480), 0) << "drawn all the same";
        ShutDownKit();
    }
}

// Each start-up of the kit is a run of its own.
TEST_F(NamedFiles, ANewRunNamesTheFileAgain) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        StartRun(false, false);
        StderrCapture said;
        for (int time = 0; time < 2; ++time) {
            LoadImageFile("img\\gone.png");
            LoadSoundFile("music\\gone.mp3", 3, -1);
        }
        EXPECT_EQ(said.Release(), Line("img\\gone.png", "missing") + Line("music\\gone.mp3", "missing"));
        ShutDownKit();
    }
}

// A tool that runs the game heads the lines with its own name.
TEST_F(NamedFiles, TheLinesGoUnderTheRunnersName) {
    MessagePrefix = "vantrel-sim";
    StartRun(false, false);
    StderrCapture said;
    LoadImageFile("img\\gone.png");
    PlayMusicFile("music\\gone.mp3", 3);
    EXPECT_EQ(said.Release(),
              Line("img\\gone.png", "missing", "vantrel-sim") + Line("music\\gone.mp3", "missing", "vantrel-sim"));
}

TEST_F(NamedFiles, FilesThatAreUsedOrOnlyLookedForSayNothing) {
    Put(kOnDisk, Picture());
    WritePicture("img/frame.bmp", 40, 30, Stripes);
    Put(kSoundOnDisk, Tone());
    Put("music/se/tone.wav", Wave(22050, 2, 16, 2205));
    Put("img/damaged.png", PictureWith([](Bytes& png) { png[FindPngChunk(png, "IDAT").at + 12] ^= 0x40; }));
    for (const bool drawAndHear : {true, false}) {
        SCOPED_TRACE(drawAndHear ? "drawn, on a device" : "sizes only, headless");
        StartRun(drawAndHear, drawAndHear);
        StderrCapture said;
        for (const char* picture : {"img\\title\\title.png", "IMG\\FRAME.BMP"}) {
            EXPECT_EQ(PrepareImageFile(picture), 0);
            const int handle = LoadImageFile(picture);
            EXPECT_GT(handle, 0);
            DrawImageAtPoint(0, 0, handle, 1);
            int pieces[2] = {};
            EXPECT_EQ(LoadDividedImageFile(picture, 2, 2, 1, 20, 30, pieces), 0);
            EXPECT_EQ(DrawImageFileOnce(0, 0, picture, 1), 0);
        }
        for (const char* sound : {"music\\se\\cursor.mp3", "music\\se\\tone.wav"}) {
            EXPECT_GT(LoadSoundFile(sound, 3, -1), 0);
            EXPECT_EQ(PlayMusicFile(sound, 3), 0);
        }
        // The game only asks whether these are there.
        EXPECT_EQ(GameFileExists("img\\gone.png"), 0);
        EXPECT_EQ(GameFileExists("img\\title"), 0);
        EXPECT_EQ(GameFileExists("img\\damaged.png"), 1);
        EXPECT_EQ(said.Release(), "");
        ShutDownKit();
    }
}
