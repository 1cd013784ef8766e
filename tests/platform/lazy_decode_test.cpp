// A headless run without drawing knows its pictures by their headers and
// decodes pixels only for a first real draw: handles, sizes and pixels must
// be what a full decode gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless_screen.h"
#include "support/bmp_file.h"

namespace {

uint32_t Colour(int x, int y) { return (x + y) % 5 == 0 ? 0u : 0x102030u * static_cast<uint32_t>(1 + (x * 3 + y) % 7); }

void Truncate(const std::string& from, const std::string& to, std::uintmax_t keep) {
    std::filesystem::copy_file(from, to);
    std::filesystem::resize_file(to, keep);
}

struct Loaded {
    int handle, width, height;
    bool operator==(const Loaded&) const = default;
};

Loaded Load(const char* name) {
    Loaded l{LoadImageFile(name), 0, 0};
    QueryImageSize(l.handle, &l.width, &l.height);
    l.handle = l.handle > 0 ? 1 : l.handle;   // handles count up: compare kinds
    return l;
}

class LazyDecoding : public ::testing::Test {
protected:
    void SetUp() override {
        WritePicture("plain.bmp", 37, 21, Colour);
        WritePicture("sheet.png", 60, 40, Colour);
        WriteBmp24("topdown.bmp", 13, 9, Colour, true);
        Truncate("sheet.png", "cut.png", std::filesystem::file_size("sheet.png") - 20);
        Truncate("plain.bmp", "cut.bmp", std::filesystem::file_size("plain.bmp") - 40);
        std::ofstream("text.png") << "not a picture at all, but long enough to have a header and a tail";
    }
    void TearDown() override { HeadlessSettings().draw = true; }

    HeadlessScreen screen_;
};

}  // namespace

TEST_F(LazyDecoding, SizesAndFailuresMatchAFullDecode) {
    const char* files[] = {"plain.bmp", "sheet.png", "topdown.bmp", "cut.png", "cut.bmp", "text.png", "missing.png"};
    for (const char* file : files) {
        HeadlessSettings().draw = true;
        DeleteAllImages(0);
        const Loaded full = Load(file);
        // A new name: the cache would hand back the decoded file.
        const std::string copy = std::string("lazy-") + file;
        if (std::filesystem::exists(file)) std::filesystem::copy_file(file, copy);
        HeadlessSettings().draw = false;
        const Loaded lazy = Load(copy.c_str());
        EXPECT_EQ(lazy, full) << file;
    }
    // Sheets are cut by the header's size the same way.
    for (bool draw : {true, false}) {
        HeadlessSettings().draw = draw;
        int fits[6], tooMany[8];
        const std::string name = draw ? "sheet.png" : "lazy-sheet.png";
        EXPECT_EQ(LoadDividedImageFile(name.c_str(), 6, 3, 2, 20, 20, fits), 0);
        EXPECT_EQ(LoadDividedImageFile(name.c_str(), 8, 4, 2, 20, 20, tooMany), -1);
        EXPECT_EQ(tooMany[7], -1);
    }
}

TEST_F(LazyDecoding, AFirstDrawAfterALazyLoadDrawsTheSamePixels) {
    for (const char* file : {"plain.bmp", "sheet.png", "topdown.bmp"}) {
        const std::string copy = std::string("lazy-") + file;
        std::filesystem::copy_file(file, copy);
        HeadlessSettings().draw = false;
        const int lazy = LoadImageFile(copy.c_str());
        HeadlessSettings().draw = true;
        const int full = LoadImageFile(file);
        ASSERT_GT(lazy, 0);
        ASSERT_GT(full, 0);
        EXPECT_EQ(kit::gfx::FindPicture(lazy)->image->pixels, nullptr) << file << " was decoded at its load";
        SetDrawTint(200, 255, 90);
        for (int keyed = 0; keyed < 2; ++keyed) {
            ClearDrawTarget();
            DrawImageAtPoint(10, 10, lazy, keyed);
            DrawImageStretched(100, 10, 180, 50, lazy, keyed);
            const std::vector<uint32_t> fromLazy = [] {
                std::vector<uint32_t> v;
                for (int y = 0; y < 60; ++y)
                    for (int x = 0; x < 200; ++x) v.push_back(Pixel(x, y));
                return v;
            }();
            ClearDrawTarget();
            DrawImageAtPoint(10, 10, full, keyed);
            DrawImageStretched(100, 10, 180, 50, full, keyed);
            std::vector<uint32_t> fromFull;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 200; ++x) fromFull.push_back(Pixel(x, y));
            EXPECT_EQ(fromLazy, fromFull) << file << (keyed ? " keyed" : " solid");
            EXPECT_GT(CountNonBlack(0, 0, 200, 60), 0);
        }
        SetDrawTint(255, 255, 255);
    }
}

TEST_F(LazyDecoding, AFileRewrittenToAnotherSizeBeforeItsFirstDrawDrawsNothing) {
    HeadlessSettings().draw = false;
    const int picture = LoadImageFile("plain.bmp");
    ASSERT_GT(picture, 0);
    WritePicture("plain.bmp", 80, 80, [](int, int) { return 0xFFFFFFu; });
    HeadlessSettings().draw = true;
    ClearDrawTarget();
    EXPECT_EQ(DrawImageAtPoint(0, 0, picture, 0), 0);
    EXPECT_EQ(CountNonBlack(0, 0, 100, 100), 0);
    int w = 0, h = 0;
    QueryImageSize(picture, &w, &h);
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 21);
}

TEST_F(LazyDecoding, ALoadWhileDrawingDecodesAFileKnownOnlyByItsSize) {
    HeadlessSettings().draw = false;
    const int bySize = LoadImageFile("sheet.png");
    ASSERT_GT(bySize, 0);
    EXPECT_EQ(kit::gfx::FindPicture(bySize)->image->pixels, nullptr);
    // Drawing now: the load itself decodes (behind a loading screen), not the first draw.
    HeadlessSettings().draw = true;
    const int drawn = LoadImageFile("sheet.png");
    ASSERT_GT(drawn, 0);
    EXPECT_NE(kit::gfx::FindPicture(drawn)->image->pixels, nullptr);
    EXPECT_NE(kit::gfx::FindPicture(bySize)->image->pixels, nullptr);
}
