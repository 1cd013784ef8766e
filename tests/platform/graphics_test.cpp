#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless_screen.h"
#include "support/png_chunks.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

bool LogHas(const std::string& line) {
    for (const std::string& l : HeadlessLog())
        if (l == line) return true;
    return false;
}

uint32_t Channel(uint32_t colour, int shift) { return (colour >> shift) & 255u; }

}  // namespace

TEST(Pictures, HandlesArePositiveNeverReusedAndDeadOnesDoNothing) {
    HeadlessScreen screen;
    WriteSolid("a.bmp", 4, 3, kRed);
    const int a = LoadImageFile("a.bmp");
    const int b = LoadImageFile("a.bmp");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, a);
    int w = 0, h = 0;
    EXPECT_EQ(QueryImageSize(a, &w, &h), 0);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);

    EXPECT_EQ(DeleteImage(a, 0), 0);
    DeleteAllImages(0);
    const int c = LoadImageFile("a.bmp");
    EXPECT_GT(c, b);

    // Released, never-loaded and failed handles: silent, nothing drawn, size 0 x 0.
    for (int dead : {a, b, 0, -1, c + 1000}) {
        w = h = 7;
        EXPECT_EQ(QueryImageSize(dead, &w, &h), -1) << dead;
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        DrawImageAtPoint(0, 0, dead, 1);
        DrawImagePart(0, 0, 0, 0, 4, 3, dead, 0, 0);
        DrawImageStretched(0, 0, 40, 30, dead, 1);
        DrawImageRotatedAboutPoint(20, 20, 0, 0, 1.0, 0.5, dead, 1, 0);
        DeleteImage(dead, 0);
        EXPECT_EQ(DeriveImage(0, 0, 1, 1, dead), -1);
    }
    EXPECT_EQ(CountNonBlack(0, 0, 60, 60), 0);
    DrawImageAtPoint(0, 0, c, 1);
    EXPECT_EQ(Pixel(3, 2), kRed);
}

TEST(Pictures, UnreadableFilesGiveMinusOne) {
    HeadlessScreen screen;
    WriteSolid("good.bmp", 8, 8, kRed);
    WriteSolid("good.png", 8, 8, kRed);
    auto bytes = [](const char* name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto write = [](const char* name, const std::string& data) { std::ofstream(name, std::ios::binary) << data; };
    const std::string bmp = bytes("good.bmp"), png = bytes("good.png");
    write("empty.bmp", "");
    write("garbage.bmp", std::string(300, '\x5a'));
    write("cut.bmp", bmp.substr(0, bmp.size() / 2));
    write("header.bmp", bmp.substr(0, 20));
    write("cut.png", png.substr(0, png.size() / 2));
    write("header.png", png.substr(0, 12));
    std::filesystem::create_directory("folder.bmp");

    for (const char* name : {"missing.bmp", "img\\missing.bmp", "empty.bmp", "garbage.bmp", "cut.bmp",
                             "header.bmp", "cut.png", "header.png", "folder.bmp", ""}) {
        EXPECT_EQ(LoadImageFile(name), -1) << name;
        int handles[3] = {5, 5, 5};
        EXPECT_EQ(LoadDividedImageFile(name, 3, 3, 1, 2, 2, handles), -1) << name;
        EXPECT_EQ(handles[0], -1);
        EXPECT_EQ(handles[2], -1);
        EXPECT_EQ(DrawImageFileOnce(0, 0, name, 1), -1) << name;
    }
    EXPECT_EQ(LoadImageFile(nullptr), -1);
    EXPECT_GT(LoadImageFile("good.bmp"), 0);
    EXPECT_GT(LoadImageFile("good.png"), 0);
    EXPECT_TRUE(LogHas("load image img\\missing.bmp -> -1"));
}

// A few bytes may declare a picture of gigabytes: the size is read first.
TEST(Pictures, PicturesOverTheLargestSizeAreRefusedBeforeDecoding) {
    HeadlessScreen screen;
    auto read = [](const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto put32 = [](std::string& bytes, size_t at, uint32_t v, bool bigEndian) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (bigEndian ? 24 - 8 * i : 8 * i));
    };
    auto crc32 = [](const std::string& bytes, size_t from, size_t count) {
        return PngCrc(reinterpret_cast<const unsigned char*>(bytes.data()) + from, count);
    };
    // A small real picture with the declared size changed; the PNG's header
    // checksum is mended so only the size can stop it.
    auto declare = [&](const std::string& name, int64_t w, int64_t h) {
        const bool png = name.ends_with(".png");
        WriteSolid(png ? "small.png" : "small.bmp", 2, 2, kRed);
        std::string bytes = read(png ? "small.png" : "small.bmp");
        put32(bytes, png ? 16 : 18, static_cast<uint32_t>(w), png);
        put32(bytes, png ? 20 : 22, static_cast<uint32_t>(h), png);
        if (png) put32(bytes, 29, crc32(bytes, 12, 17), true);
        std::ofstream(name, std::ios::binary) << bytes;
    };
    declare("huge.bmp", 40000, 40000);
    declare("tall_top_down.bmp", 2, -40000);
    declare("huge.png", 30000, 30000);
    declare("wide.png", 100000, 1);
    WriteSolid("over.bmp", 4097, 1, kRed);
    WriteSolid("over.png", 1, 4097, kRed);
    WriteSolid("largest.bmp", 4096, 2, kRed);
    WriteSolid("largest.png", 2, 4096, kRed);

    const struct {
        const char* name;
        bool loads;
    } cases[] = {
        {"huge.bmp", false}, {"tall_top_down.bmp", false}, {"huge.png", false}, {"wide.png", false},
        {"over.bmp", false}, {"over.png", false},          {"largest.bmp", true}, {"largest.png", true},
    };
    for (const auto& c : cases) {
        const int picture = LoadImageFile(c.name);
        EXPECT_EQ(picture > 0, c.loads) << c.name;
        int handles[2] = {5, 5};
        LoadDividedImageFile(c.name, 2, 1, 2, 1, 1, handles);
        EXPECT_EQ(handles[1] > 0, c.loads) << c.name;
    }
}

TEST(Pictures, GamePathsFindFilesWhateverTheirCase) {
    HeadlessScreen screen;
    std::filesystem::create_directories("img/title");
    WriteSolid("img/title/logo.bmp", 5, 6, kGreen);
    const int logo = LoadImageFile("IMG\\Title\\LOGO.BMP");
    ASSERT_GT(logo, 0);
    int w = 0, h = 0;
    QueryImageSize(logo, &w, &h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 6);
    EXPECT_TRUE(LogHas("load image IMG\\Title\\LOGO.BMP -> " + std::to_string(logo)));
}

TEST(Pictures, SheetsAreCutLeftToRightThenTopToBottom) {
    HeadlessScreen screen;
    // 3 x 2 pieces of 10 x 8; piece i is coloured i + 1 in every channel's low bits.
    WritePicture("sheet.bmp", 30, 16, [](int x, int y) {
        const uint32_t i = static_cast<uint32_t>(y / 8 * 3 + x / 10);
        return 0x102030u * (i + 1);
    });
    int handles[5];
    ASSERT_EQ(LoadDividedImageFile("sheet.bmp", 5, 3, 2, 10, 8, handles), 0);
    for (int i = 0; i < 5; ++i) {
        ASSERT_GT(handles[i], 0);
        if (i) {
            EXPECT_GT(handles[i], handles[i - 1]);
        }
        int w = 0, h = 0;
        QueryImageSize(handles[i], &w, &h);
        EXPECT_EQ(w, 10);
        EXPECT_EQ(h, 8);
        DrawImageAtPoint(20 * i, 0, handles[i], 0);
        EXPECT_EQ(Pixel(20 * i, 0), 0x102030u * (i + 1)) << i;
        EXPECT_EQ(Pixel(20 * i + 9, 7), 0x102030u * (i + 1)) << i;
        EXPECT_EQ(Pixel(20 * i + 10, 0), 0u) << "piece " << i << " wider than 10";
    }
    EXPECT_TRUE(LogHas("load divided sheet.bmp 5 -> " + std::to_string(handles[0]) + ".." +
                       std::to_string(handles[4])));

    // Deleting one piece leaves the others drawable.
    DeleteImage(handles[0], 0);
    ClearDrawTarget();
    DrawImageAtPoint(0, 0, handles[1], 0);
    EXPECT_EQ(Pixel(0, 0), 0x102030u * 2);
}

TEST(Pictures, SheetTooSmallOrBadCountsGiveMinusOneForEveryPiece) {
    HeadlessScreen screen;
    WriteSolid("sheet.bmp", 30, 16, kRed);
    struct Case {
        int total, across, down, width, height;
    };
    const Case cases[] = {
        {6, 3, 2, 11, 8},   // too wide
        {6, 3, 2, 10, 9},   // too tall
        {4, 1, 4, 10, 8},   // four rows of 8 on 16
        {7, 3, 2, 10, 8},   // more pieces than the grid
        {3, 0, 1, 10, 8},   // no columns
        {3, 3, 0, 10, 8},   // no rows
        {3, 3, 1, 0, 8},    // no width
        {3, 3, 1, 10, -8},  // negative height
    };
    for (const Case& c : cases) {
        int handles[8];
        for (int& h : handles) h = 12345;
        EXPECT_EQ(LoadDividedImageFile("sheet.bmp", c.total, c.across, c.down, c.width, c.height, handles), -1)
            << c.total << " " << c.across << "x" << c.down << " of " << c.width << "x" << c.height;
        for (int i = 0; i < c.total; ++i) EXPECT_EQ(handles[i], -1);
    }
    int untouched[2] = {9, 9};
    EXPECT_EQ(LoadDividedImageFile("sheet.bmp", 0, 1, 1, 10, 8, untouched), -1);
    EXPECT_EQ(untouched[0], 9);
    EXPECT_EQ(LoadDividedImageFile("sheet.bmp", 1, 1, 1, 10, 8, nullptr), -1);
    // A short last row is fine: five pieces on a 3 x 2 grid.
    int handles[5];
    EXPECT_EQ(LoadDividedImageFile("sheet.bmp", 5, 3, 2, 10, 8, handles), 0);
}

TEST(Pictures, DerivedPictureOutlivesItsSource) {
    HeadlessScreen screen;
    WritePicture("body.bmp", 40, 20, [](int x, int) { return x < 20 ? kRed : kGreen; });
    const int sheet = LoadImageFile("body.bmp");
    const int right = DeriveImage(18, 5, 10, 10, sheet);
    ASSERT_GT(right, 0);
    EXPECT_EQ(DeriveImage(35, 0, 10, 10, sheet), -1);  // reaches past the edge
    EXPECT_EQ(DeriveImage(-1, 0, 10, 10, sheet), -1);
    EXPECT_EQ(DeriveImage(0, 0, 0, 10, sheet), -1);
    DeleteImage(sheet, 0);
    int w = 0, h = 0;
    EXPECT_EQ(QueryImageSize(right, &w, &h), 0);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);
    DrawImageAtPoint(100, 100, right, 1);
    EXPECT_EQ(Pixel(100, 100), kRed);
    EXPECT_EQ(Pixel(101, 109), kRed);
    EXPECT_EQ(Pixel(102, 100), kGreen);
    EXPECT_EQ(Pixel(110, 100), 0u);
    // A part of a part.
    const int inner = DeriveImage(2, 0, 3, 3, right);
    ClearDrawTarget();
    DrawImageAtPoint(0, 0, inner, 1);
    EXPECT_EQ(Pixel(0, 0), kGreen);
    EXPECT_EQ(Pixel(3, 0), 0u);
    DeleteAllImages(0);
    EXPECT_EQ(QueryImageSize(right, &w, &h), -1);
}

TEST(Pictures, RewrittenFileIsReloadedAndOldHandlesKeepTheirPicture) {
    HeadlessScreen screen;
    WriteSolid("p.bmp", 4, 4, kRed);
    const int before = LoadImageFile("p.bmp");
    std::filesystem::last_write_time("p.bmp", std::filesystem::file_time_type::clock::now() -
                                                  std::chrono::hours(1));
    WriteSolid("p.bmp", 6, 4, kBlue);
    const int after = LoadImageFile("p.bmp");
    int w = 0, h = 0;
    QueryImageSize(after, &w, &h);
    EXPECT_EQ(w, 6);
    DrawImageAtPoint(0, 0, before, 1);
    DrawImageAtPoint(10, 0, after, 1);
    EXPECT_EQ(Pixel(0, 0), kRed);
    EXPECT_EQ(Pixel(10, 0), kBlue);
}

TEST(Drawing, BlackIsTransparentOnlyWhenAsked) {
    HeadlessScreen screen;
    // Red with a black hole in the middle.
    WritePicture("ring.png", 3, 3, [](int x, int y) { return x == 1 && y == 1 ? 0u : kRed; });
    const int ring = LoadImageFile("ring.png");
    const unsigned blue = PackColour(0, 0, 255);
    struct Case {
        const char* what;
        std::function<void()> draw;
        uint32_t hole;
    };
    const Case cases[] = {
        {"point keyed", [&] { DrawImageAtPoint(10, 10, ring, 1); }, kBlue},
        {"point solid", [&] { DrawImageAtPoint(10, 10, ring, 0); }, 0},
        {"part keyed", [&] { DrawImagePart(10, 10, 0, 0, 3, 3, ring, 1, 0); }, kBlue},
        {"part solid", [&] { DrawImagePart(10, 10, 0, 0, 3, 3, ring, 0, 0); }, 0},
        {"stretch keyed", [&] { DrawImageStretched(10, 10, 13, 13, ring, 1); }, kBlue},
        {"stretch solid", [&] { DrawImageStretched(10, 10, 13, 13, ring, 0); }, 0},
        {"tinted keyed", [&] { SetDrawTint(255, 255, 254); DrawImageAtPoint(10, 10, ring, 1); }, kBlue},
        {"blended solid", [&] { SetBlendMode(1, 255); DrawImageAtPoint(10, 10, ring, 0); }, 0},
    };
    for (const Case& c : cases) {
        SetDrawTint(255, 255, 255);
        SetBlendMode(0, 255);
        DrawRectangle(0, 0, 640, 480, blue, 1);
        c.draw();
        EXPECT_EQ(Pixel(11, 11), c.hole) << c.what;
        EXPECT_EQ(Channel(Pixel(10, 10), 16), 255u) << c.what;
        EXPECT_EQ(Pixel(13, 13), kBlue) << c.what;
    }
}

TEST(Drawing, TintAndBlendAreClampedAndKeptAcrossFrames) {
    HeadlessScreen screen;
    WriteSolid("white.bmp", 10, 10, kWhite);
    const int white = LoadImageFile("white.bmp");

    SetDrawTint(300, 128, -5);
    EXPECT_TRUE(LogHas("tint 255,128,0"));
    PresentFrame();
    ClearDrawTarget();
    DrawImageAtPoint(0, 0, white, 1);
    EXPECT_EQ(Pixel(5, 5), 0xFF8000u);
    DrawRectangle(20, 0, 30, 10, kWhite, 1);  // boxes are tinted too
    EXPECT_EQ(Pixel(25, 5), 0xFF8000u);
    SetDrawTint(255, 255, 255);

    struct Case {
        int mode, value;
        uint32_t want;  // white over black
    };
    const Case cases[] = {
        {0, 10, kWhite},  {0, -3, kWhite},   // mode 0 is opaque whatever the value
        {7, 10, kWhite},  {-1, 0, kWhite},   // unknown modes draw opaque
        {1, 999, kWhite}, {1, 255, kWhite},  // clamped to 255
        {1, -20, 0},      {1, 0, 0},         // clamped to 0: nothing shows
    };
    for (const Case& c : cases) {
        SetBlendMode(c.mode, c.value);
        PresentFrame();  // the setting outlives the frame
        ClearDrawTarget();
        DrawImageAtPoint(0, 0, white, 1);
        DrawRectangle(20, 0, 30, 10, kWhite, 1);
        EXPECT_EQ(Pixel(5, 5), c.want) << c.mode << " " << c.value;
        EXPECT_EQ(Pixel(25, 5), c.want) << c.mode << " " << c.value;
    }

    SetBlendMode(1, 128);
    EXPECT_TRUE(LogHas("blend 1 128"));
    PresentFrame();
    ClearDrawTarget();
    DrawImageAtPoint(0, 0, white, 1);
    DrawRectangle(20, 0, 30, 10, kWhite, 1);
    for (int x : {5, 25}) {
        const uint32_t c = Pixel(x, 5);
        EXPECT_NEAR(static_cast<int>(Channel(c, 16)), 128, 2) << x;
        EXPECT_EQ(Channel(c, 16), Channel(c, 0)) << x;
    }
    // Tint and blend together: half of a red tint over black.
    SetDrawTint(255, 0, 0);
    ClearDrawTarget();
    DrawImageAtPoint(0, 0, white, 1);
    EXPECT_NEAR(static_cast<int>(Channel(Pixel(5, 5), 16)), 128, 2);
    EXPECT_EQ(Channel(Pixel(5, 5), 8), 0u);
}

TEST(Drawing, StretchMirrorsReversedCornersAndSkipsZeroSize) {
    HeadlessScreen screen;
    WritePicture("lr.bmp", 2, 2, [](int x, int y) { return y == 0 ? (x == 0 ? kRed : kGreen) : kBlue; });
    const int pic = LoadImageFile("lr.bmp");
    struct Case {
        int x1, y1, x2, y2;
        uint32_t topLeft, topRight, bottomLeft;
    };
    const Case cases[] = {
        {100, 100, 120, 120, kRed, kGreen, kBlue},
        {120, 100, 100, 120, kGreen, kRed, kBlue},
        {100, 120, 120, 100, kBlue, kBlue, kRed},
        {120, 120, 100, 100, kBlue, kBlue, kGreen},
    };
    for (const Case& c : cases) {
        ClearDrawTarget();
        DrawImageStretched(c.x1, c.y1, c.x2, c.y2, pic, 1);
        EXPECT_EQ(Pixel(100, 100), c.topLeft) << c.x1 << "," << c.y1;
        EXPECT_EQ(Pixel(119, 100), c.topRight) << c.x1 << "," << c.y1;
        EXPECT_EQ(Pixel(100, 119), c.bottomLeft) << c.x1 << "," << c.y1;
        EXPECT_EQ(Pixel(120, 120), 0u);
        EXPECT_EQ(Pixel(99, 99), 0u);
        EXPECT_EQ(CountNonBlack(90, 90, 130, 130), 400);
    }
    ClearDrawTarget();
    DrawImageStretched(100, 100, 100, 140, pic, 1);
    DrawImageStretched(100, 100, 140, 100, pic, 1);
    EXPECT_EQ(CountNonBlack(90, 90, 150, 150), 0);
}

TEST(Drawing, RotationTurnsClockwiseAboutThePicturesPoint) {
    HeadlessScreen screen;
    // 20 x 10: red left half, green right half.
    WritePicture("bar.bmp", 20, 10, [](int x, int) { return x < 10 ? kRed : kGreen; });
    const int bar = LoadImageFile("bar.bmp");

    // Pivot at the picture's (0, 0), a quarter turn: x runs down the screen, y runs left.
    DrawImageRotatedAboutPoint(100, 100, 0, 0, 1.0, M_PI / 2, bar, 1, 0);
    EXPECT_EQ(Pixel(95, 103), kRed);
    EXPECT_EQ(Pixel(95, 115), kGreen);
    EXPECT_EQ(Pixel(105, 105), 0u);   // nothing right of the pivot
    EXPECT_EQ(Pixel(95, 95), 0u);     // nothing above it
    EXPECT_NEAR(CountNonBlack(80, 80, 130, 130), 200, 20);

    // No turn, scale 2, pivot at the picture's centre: 40 x 20 centred on (200, 200).
    ClearDrawTarget();
    DrawImageRotatedAboutPoint(200, 200, 10, 5, 2.0, 0.0, bar, 1, 0);
    EXPECT_EQ(Pixel(181, 191), kRed);
    EXPECT_EQ(Pixel(218, 208), kGreen);
    EXPECT_EQ(Pixel(178, 200), 0u);
    EXPECT_EQ(Pixel(221, 200), 0u);
    EXPECT_EQ(Pixel(200, 188), 0u);
    EXPECT_NEAR(CountNonBlack(170, 180, 230, 220), 800, 10);

    // Half a turn about the pivot (20, 0): the picture lies right of and above (300, 300),
    // its right end at the pivot.
    ClearDrawTarget();
    DrawImageRotatedAboutPoint(300, 300, 20, 0, 1.0, M_PI, bar, 1, 0);
    EXPECT_EQ(Pixel(302, 295), kGreen);
    EXPECT_EQ(Pixel(315, 295), kRed);
    EXPECT_EQ(Pixel(310, 301), 0u);
    EXPECT_EQ(Pixel(299, 295), 0u);
    EXPECT_EQ(CountNonBlack(280, 280, 330, 320), 200);
    // A negative scale is the same as half a turn more.
    ClearDrawTarget();
    DrawImageRotatedAboutPoint(300, 300, 20, 0, -1.0, 0.0, bar, 1, 0);
    EXPECT_EQ(Pixel(302, 295), kGreen);
    EXPECT_EQ(Pixel(315, 295), kRed);

    // Scale 0, or values that are not numbers, draw nothing.
    ClearDrawTarget();
    DrawImageRotatedAboutPoint(300, 300, 0, 0, 0.0, 1.0, bar, 1, 0);
    DrawImageRotatedAboutPoint(300, 300, 0, 0, NAN, 1.0, bar, 1, 0);
    DrawImageRotatedAboutPoint(300, 300, 0, 0, 1.0, INFINITY, bar, 1, 0);
    EXPECT_EQ(CountNonBlack(250, 250, 350, 350), 0);
}

TEST(Drawing, PartialAndFarOffScreenDrawsClip) {
    HeadlessScreen screen;
    WritePicture("grad.bmp", 20, 20, [](int x, int y) { return 0x010000u * (x + 1) + 0x000100u * (y + 1); });
    const int pic = LoadImageFile("grad.bmp");
    auto at = [](int x, int y) { return 0x010000u * (x + 1) + 0x000100u * (y + 1); };

    DrawImageAtPoint(-5, -7, pic, 1);
    EXPECT_EQ(Pixel(0, 0), at(5, 7));
    DrawImageAtPoint(630, 470, pic, 1);
    EXPECT_EQ(Pixel(639, 479), at(9, 9));

    // The source rectangle is clipped to the picture and what remains keeps its place.
    ClearDrawTarget();
    DrawImagePart(100, 100, -3, 15, 10, 10, pic, 1, 0);
    EXPECT_EQ(Pixel(102, 100), 0u);
    EXPECT_EQ(Pixel(103, 100), at(0, 15));
    EXPECT_EQ(Pixel(109, 104), at(6, 19));
    EXPECT_EQ(Pixel(103, 105), 0u);
    EXPECT_EQ(CountNonBlack(90, 90, 120, 120), 7 * 5);
    // Turned: the same part mirrored in place.
    ClearDrawTarget();
    DrawImagePart(100, 100, 0, 0, 4, 1, pic, 1, 1);
    EXPECT_EQ(Pixel(100, 100), at(3, 0));
    EXPECT_EQ(Pixel(103, 100), at(0, 0));

    ClearDrawTarget();
    auto plus = [](int v, int d) { return v > INT_MAX - d ? INT_MAX : v + d; };
    const int far[] = {INT_MIN, INT_MIN + 1, -1000000000, -31, 641, 1000000000, INT_MAX - 1, INT_MAX};
    for (int x : far)
        for (int y : {INT_MIN, -31, 10, 481, INT_MAX}) {
            if (y == 10 && x > -100 && x < 700) continue;  // on screen after all
            DrawImageAtPoint(x, y, pic, 1);
            DrawImagePart(x, y, 0, 0, 20, 20, pic, 1, 0);
            DrawImagePart(x, y, 0, 0, 20, 20, pic, 1, 1);
            DrawImagePart(10, 10, x, y, 20, 20, pic, 1, 0);
            DrawImageStretched(x, y, plus(x, 30), plus(y, 30), pic, 1);
            DrawImageStretched(plus(x, 30), plus(y, 30), x, y, pic, 1);
            DrawImageRotatedAboutPoint(x, y, 0, 0, 1.0, 0.3, pic, 1, 0);
            DrawRectangle(x, y, plus(x, 30), plus(y, 30), kWhite, 0);
            if (x < -100 || x > 1000) DrawImageRotatedAboutPoint(320, 240, x, y, 1.0, 0.3, pic, 1, 0);
        }
    EXPECT_EQ(CountNonBlack(0, 0, 640, 480), 0);

    // Parts asked far beyond the picture draw what lies inside it.
    DrawImagePart(10, 10, -1000, 0, INT_MAX, INT_MAX, pic, 1, 0);
    EXPECT_EQ(Pixel(1010, 10), 0u);
    EXPECT_EQ(CountNonBlack(0, 0, 640, 480), 0);
    DrawImagePart(-990, 10, -1000, 0, INT_MAX, INT_MAX, pic, 1, 0);
    EXPECT_EQ(Pixel(10, 10), at(0, 0));
    EXPECT_EQ(CountNonBlack(0, 0, 640, 480), 400);
    ClearDrawTarget();
    // A huge scale about a point on screen covers the screen with a few picture pixels.
    DrawImageRotatedAboutPoint(320, 240, 10, 10, 1e6, 0.0, pic, 1, 0);
    EXPECT_EQ(Pixel(0, 0), at(9, 9));
    EXPECT_EQ(Pixel(639, 479), at(10, 10));

    // Huge boxes and stretches that cover the screen still draw it.
    DrawRectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kBlue, 1);
    EXPECT_EQ(Pixel(0, 0), kBlue);
    EXPECT_EQ(Pixel(639, 479), kBlue);
    DrawImageStretched(INT_MIN, INT_MIN, INT_MAX, INT_MAX, pic, 1);
    EXPECT_NE(Pixel(320, 240), kBlue);
    EXPECT_NE(Pixel(320, 240), 0u);
    DrawImageStretched(-1000000, 0, 1000000, 480, pic, 1);
    EXPECT_EQ(Pixel(320, 0), at(10, 0));
    EXPECT_EQ(Pixel(320, 479), at(10, 19));
}

TEST(Drawing, RectangleEdgesAreExclusiveAndOutlinesOnePixel) {
    HeadlessScreen screen;
    DrawRectangle(10, 10, 20, 20, kRed, 1);
    EXPECT_EQ(Pixel(10, 10), kRed);
    EXPECT_EQ(Pixel(19, 19), kRed);
    EXPECT_EQ(Pixel(20, 19), 0u);
    EXPECT_EQ(Pixel(19, 20), 0u);
    EXPECT_EQ(CountNonBlack(0, 0, 40, 40), 100);

    ClearDrawTarget();
    DrawRectangle(30, 30, 20, 20, kRed, 1);  // reversed corners: the same box
    EXPECT_EQ(CountNonBlack(0, 0, 40, 40), 100);

    ClearDrawTarget();
    SetBlendMode(1, 128);
    DrawRectangle(10, 10, 20, 20, kWhite, 0);
    SetBlendMode(0, 255);
    EXPECT_EQ(CountNonBlack(0, 0, 40, 40), 36);
    EXPECT_EQ(Pixel(15, 15), 0u);
    // Corners are covered once, so blend like every other frame pixel.
    EXPECT_EQ(Pixel(10, 10), Pixel(15, 10));
    EXPECT_EQ(Pixel(19, 19), Pixel(19, 15));

    ClearDrawTarget();
    DrawRectangle(10, 10, 10, 20, kWhite, 1);
    DrawRectangle(10, 10, 11, 11, kWhite, 0);
    EXPECT_EQ(CountNonBlack(0, 0, 40, 40), 1);
    EXPECT_EQ(PackColour(58, 63, 75), 0x3a3f4bu);
    EXPECT_EQ(PackColour(300, -1, 255), 0xff00ffu);
}

TEST(Screen, PresentKeepsTheBufferAdvancesTheClockAndWritesShots) {
    HeadlessConfig config;
    config.shots = {{2, "second.png"}};
    HeadlessScreen screen(config);
    EXPECT_EQ(SelectDrawTarget(-2), 0);
    ASSERT_EQ(ProcessMessage(), 0);
    DrawRectangle(0, 0, 10, 10, kRed, 1);
    const int clock = GetCurrentTimeMs(0);
    PresentFrame();
    EXPECT_EQ(GetCurrentTimeMs(0) - clock, 17);
    EXPECT_EQ(Pixel(5, 5), kRed);  // kept after the present
    EXPECT_FALSE(std::filesystem::exists("second.png"));

    ASSERT_EQ(ProcessMessage(), 0);
    DrawRectangle(630, 470, 640, 480, kGreen, 1);
    PresentFrame();
    SDL_Surface* shot = IMG_Load("second.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 640);
    EXPECT_EQ(shot->h, 480);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB888, 0);
    auto at = [&](int x, int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rgb->pixels) + y * rgb->pitch)[x] & 0xFFFFFFu;
    };
    EXPECT_EQ(at(5, 5), kRed);
    EXPECT_EQ(at(635, 475), kGreen);
    EXPECT_EQ(at(320, 240), 0u);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(shot);

    ClearDrawTarget();
    EXPECT_EQ(CountNonBlack(0, 0, 640, 480), 0);
    EXPECT_TRUE(SaveBackBufferPng("now.png"));
    EXPECT_TRUE(std::filesystem::exists("now.png"));
}

TEST(Screen, NoDrawRunKeepsHandlesAndLogButNotPixels) {
    HeadlessConfig config;
    config.draw = false;
    HeadlessScreen screen(config);
    WriteSolid("a.bmp", 7, 9, kRed);
    const int a = LoadImageFile("a.bmp");
    int w = 0, h = 0;
    EXPECT_EQ(QueryImageSize(a, &w, &h), 0);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 9);
    DrawImageAtPoint(10, 20, a, 1);
    DrawRectangle(0, 0, 640, 480, kWhite, 1);
    EXPECT_EQ(CountNonBlack(0, 0, 640, 480), 0);
    EXPECT_TRUE(LogHas("draw " + std::to_string(a) + " at 10,20"));
    EXPECT_TRUE(LogHas("rect 0,0-640,480 colour ffffff"));
}

TEST(Screen, LogHasOneLinePerLoadDrawAndDelete) {
    HeadlessScreen screen;
    std::filesystem::create_directories("img");
    WriteSolid("img/x.bmp", 40, 20, kRed);
    ClearHeadlessLog();
    const int x = LoadImageFile("img\\x.bmp");
    int parts[2];
    LoadDividedImageFile("img\\x.bmp", 2, 2, 1, 20, 20, parts);
    DrawImageAtPoint(10, 20, x, 1);
    DrawImagePart(1, 2, 3, 4, 5, 6, x, 0, 0);
    DrawImageStretched(1, 2, 30, 40, x, 1);
    DrawImageRotatedAboutPoint(5, 6, 20, 0, 1.0, 0.5, x, 1, 0);
    DrawRectangle(0, 0, 640, 480, PackColour(58, 63, 75), 1);
    DrawImageFileOnce(3, 4, "img\\x.bmp", 1);
    SetDrawTint(150, 150, 150);
    SetBlendMode(1, 140);
    DeleteImage(x, 0);
    DeleteAllImages(0);
    const std::string h = std::to_string(x), once = std::to_string(parts[1] + 1);
    const std::vector<std::string> want = {
        "load image img\\x.bmp -> " + h,
        "load divided img\\x.bmp 2 -> " + std::to_string(parts[0]) + ".." + std::to_string(parts[1]),
        "draw " + h + " at 10,20",
        "draw part " + h + " at 1,2 from 3,4 size 5x6 solid",
        "stretch " + h + " 1,2-30,40",
        "rotate " + h + " at 5,6 pivot 20,0 scale 1 angle 0.5",
        "rect 0,0-640,480 colour 3a3f4b",
        "load image img\\x.bmp -> " + once,
        "draw " + once + " at 3,4",
        "delete image " + once,
        "tint 150,150,150",
        "blend 1 140",
        "delete image " + h,
        "delete all images",
    };
    EXPECT_EQ(HeadlessLog(), want);
}

TEST(Screen, DrawImageFileOnceDrawsAndReleases) {
    HeadlessScreen screen;
    WriteSolid("frame.bmp", 5, 5, kGreen);
    EXPECT_EQ(DrawImageFileOnce(20, 30, "frame.bmp", 1), 0);
    EXPECT_EQ(Pixel(20, 30), kGreen);
    EXPECT_EQ(Pixel(24, 34), kGreen);
    const int next = LoadImageFile("frame.bmp");
    EXPECT_EQ(QueryImageSize(next - 1, nullptr, nullptr), -1);  // the one-off handle is gone
}

TEST(Screen, WindowRunDrawsThroughTheSameFrame) {
    // A real (offscreen-driver) window, windowed and full screen. The software
    // window renderer: a GL driver would load libraries that leak on unload.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
#ifdef __SANITIZE_ADDRESS__
    // SDL's video loads EGL and Mesa and unloads them at quit; the leak checker
    // then cannot name, and so cannot excuse, those libraries' own leaks.
    GTEST_SKIP() << "window libraries leak outside the kit";
#endif
    kit::S().headless = false;   // a window, whatever an earlier test chose
    for (int windowed : {1, 0}) {
        TempWorkingDirectory dir;
        ChangeWindowMode(windowed);
        SetWindowCaption("Vantrel ver.3.00");
        if (StartUpKit() != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
        EXPECT_FALSE(kit::WindowMinimised());
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);   // no pointer over the game
        if (windowed == 0) {
            // Full screen covers the screen, with or without a window manager to make it so.
            SDL_Rect screen{}, window{};
            SDL_GetDisplayBounds(0, &screen);
            SDL_GetWindowPosition(kit::gfx::G().window, &window.x, &window.y);
            SDL_GetWindowSize(kit::gfx::G().window, &window.w, &window.h);
            EXPECT_TRUE(SDL_RectEquals(&window, &screen)) << window.w << "x" << window.h << " at " << window.x << ","
                                                          << window.y;
        }
        WriteSolid("a.bmp", 4, 4, kGreen);
        DrawImageAtPoint(10, 10, LoadImageFile("a.bmp"), 1);
        PresentFrame();
        EXPECT_EQ(Pixel(12, 12), kGreen) << windowed;
        ClearDrawTarget();
        PresentFrame();
        EXPECT_EQ(Pixel(12, 12), 0u);
        ShutDownKit();
        ShutDownKit();
    }
}

TEST(Screen, GraphicsDeviceIsKnownByItsNodes) {
    struct Case {
        std::vector<std::string> nodes;
        bool device;
    };
    const Case cases[] = {
        {{}, false},
        {{"dri/card0", "dri/by-path/pci-0000:00:02.0-card"}, false},   // a display without rendering
        {{"dri/card0", "dri/renderD128"}, true},
        {{"nvidiactl", "nvidia0"}, true},
        {{"dxg"}, true},
        {{"mali0"}, true},
        {{"galcore"}, true},
        {{"fb0", "null", "tty0"}, false},
    };
    for (const Case& c : cases) {
        TempWorkingDirectory dev;
        std::string names;
        for (const std::string& node : c.nodes) {
            std::filesystem::create_directories((dev.path() / node).parent_path());
            std::ofstream(dev.path() / node).put('\0');
            names += node + " ";
        }
        EXPECT_EQ(kit::gfx::GraphicsDeviceIn(dev.path().string()), c.device) << names;
    }
    EXPECT_FALSE(kit::gfx::GraphicsDeviceIn("/no/such/folder"));
}

TEST(Screen, VideoDriversFollowTheDisplaysAndTheDevice) {
    struct Case {
        bool wayland, x11, device;
        const char* drivers;
    };
    const Case cases[] = {
        {true, true, true, "wayland,x11,kmsdrm"},
        // Without a graphics device XWayland shows software frames by itself; Wayland would need Mesa.
        {true, true, false, "x11,wayland,kmsdrm"},
        {true, false, false, "wayland,kmsdrm"},
        {false, true, false, "x11,kmsdrm"},
        {false, true, true, "x11,kmsdrm"},
        {false, false, true, "kmsdrm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kit::gfx::VideoDriverOrder(c.wayland, c.x11, c.device), c.drivers)
            << c.wayland << c.x11 << c.device;
}

TEST(Screen, RendererPlanFollowsTheDriverAndTheDevice) {
    struct Case {
        const char* driver;
        bool asked, device;
        bool tryAccelerated, refuseProcessorGl, ownWindowSurface;
    };
    const Case cases[] = {
        // X11 with a graphics device: the best renderer, unless it draws on the processor.
        {"x11", false, true, true, true, false},
        // X11 without one: straight to software frames in shared memory, no OpenGL loaded at all.
        {"x11", false, false, false, true, true},
        // A named renderer is made as named; without a device SDL's window surface still stays off OpenGL.
        {"x11", true, false, true, false, true},
        {"x11", true, true, true, false, false},
        {"offscreen", false, false, false, true, true},
        // Wayland and the console show software frames only through OpenGL:
        // one drawn on the processor is kept (refused, the window would not open).
        {"wayland", false, false, true, false, false},
        {"wayland", false, true, true, false, false},
        {"kmsdrm", false, false, true, false, false},
    };
    for (const Case& c : cases) {
        const kit::gfx::RendererPlan plan = kit::gfx::PlanRenderer(c.driver, c.asked, c.device);
        const std::string where = std::string(c.driver) + (c.asked ? " asked" : "") + (c.device ? " device" : "");
        EXPECT_EQ(plan.tryAccelerated, c.tryAccelerated) << where;
        EXPECT_EQ(plan.refuseProcessorGl, c.refuseProcessorGl) << where;
        EXPECT_EQ(plan.ownWindowSurface, c.ownWindowSurface) << where;
    }
}

namespace {

// The libraries of an OpenGL (the vendor-neutral dispatch, Mesa's drivers and
// their LLVM) mapped into this process now; empty when none is.
std::string MappedOpenGl() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> files;
    for (std::string line; std::getline(maps, line);)
        for (const char* name : {"libGL.so", "libGLX", "libEGL", "libOpenGL", "_dri.so", "libLLVM", "libgallium"})
            if (line.find(name) != std::string::npos) files.insert(line.substr(line.rfind('/') + 1));
    std::string found;
    for (const std::string& file : files) found += file + " ";
    return found;
}

}  // namespace

TEST(Screen, WindowRunWithoutAGraphicsDeviceLoadsNoOpenGl) {
    // Mesa and LLVM would stay mapped for the rest of the run: tens of MB for
    // a renderer that would be refused anyway.
    if (kit::gfx::GraphicsDeviceIn("/dev")) GTEST_SKIP() << "a graphics device is here: the window tries OpenGL first";
    if (SDL_getenv("SDL_RENDER_DRIVER")) GTEST_SKIP() << "SDL_RENDER_DRIVER names the renderer";
    const std::string before = MappedOpenGl();
    if (!before.empty()) GTEST_SKIP() << "an earlier test loaded OpenGL: " << before;
    kit::S().headless = false;   // a window, whatever an earlier test chose
    TempWorkingDirectory dir;
    ChangeWindowMode(1);
    if (StartUpKit() != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    WriteSolid("a.bmp", 4, 4, kGreen);
    DrawImageAtPoint(10, 10, LoadImageFile("a.bmp"), 1);
    PresentFrame();
    EXPECT_EQ(WindowRendererName(), "software");
    EXPECT_EQ(MappedOpenGl(), "");
    EXPECT_EQ(Pixel(12, 12), kGreen);
    ShutDownKit();
}

namespace {

struct WindowCase {
    int w, h;
    SDL_Rect frame;   // where the 640 x 480 frame shows
};
const WindowCase kWindowCases[] = {
    {640, 480, {0, 0, 640, 480}},
    {1000, 600, {100, 0, 800, 600}},       // 1x would fill only 80 %: the largest size, bars at the sides
    {1100, 900, {0, 37, 1100, 825}},       // bars above and below
    {1280, 960, {0, 0, 1280, 960}},        // exactly 2x
    {1920, 1080, {240, 0, 1440, 1080}},    // 2x would fill under 90 %
    {3840, 2160, {480, 0, 2880, 2160}},
    {600, 1000, {0, 275, 600, 450}},       // tall: shrunk, bars above and below
    {1400, 1000, {60, 20, 1280, 960}},     // 2x fills 96 % of the largest size: whole factor, centred
    {1600, 500, {480, 10, 640, 480}},      // 1x fills 96 %: wide bars left and right
    {500, 300, {50, 0, 400, 300}},         // too small: shrunk, aspect kept
    {641, 481, {0, 0, 640, 480}},          // odd leftovers round down
    {0, 0, {0, 0, 0, 0}},
};

}  // namespace

TEST(Screen, FrameRectFillsTheWindowWithItsAspectKept) {
    for (const WindowCase& c : kWindowCases) {
        const SDL_Rect got = kit::gfx::FrameRectInWindow(c.w, c.h);
        EXPECT_TRUE(SDL_RectEquals(&got, &c.frame))
            << c.w << "x" << c.h << ": frame at " << got.x << "," << got.y << " " << got.w << "x" << got.h;
    }
}

// The kit started in a window on SDL's dummy video driver with the software
// renderer: a real window surface that can be read back, and no GPU stack.
class DummyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        kit::S().headless = false;   // a window, whatever an earlier test chose
        ChangeWindowMode(1);
        ASSERT_EQ(StartUpKit(), 0);
        ASSERT_NE(kit::gfx::G().window, nullptr);
    }
    void TearDown() override { ShutDownKit(); }

private:
    TempWorkingDirectory dir_;
};

TEST_F(DummyWindow, ShowsTheFrameScaledWithItsAspectKept) {
    const kit::gfx::Graphics& g = kit::gfx::G();
    // A frame of lines one pixel wide: showing it must leave every pixel of it as drawn.
    DrawRectangle(0, 0, 640, 480, kRed, 1);
    for (int x = 1; x < 640; x += 7) DrawRectangle(x, 0, x + 1, 480, kGreen, 1);
    std::vector<uint32_t> frame;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) frame.push_back(Pixel(x, y));
    for (const WindowCase& c : kWindowCases) {
        if (c.w == 0) continue;
        SDL_SetWindowSize(g.window, c.w, c.h);
        ASSERT_EQ(ProcessMessage(), 0);
        PresentFrame();
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(g.windowRenderer, &w, &h);
        ASSERT_EQ(w, c.w);
        ASSERT_EQ(h, c.h);
        std::vector<uint32_t> shown(static_cast<size_t>(w) * h);
        ASSERT_EQ(SDL_RenderReadPixels(g.windowRenderer, nullptr, SDL_PIXELFORMAT_RGB888, shown.data(), w * 4), 0);
        int left = w, top = h, right = -1, bottom = -1, lit = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t p = shown[static_cast<size_t>(y) * w + x] & 0xFFFFFFu;
                if (p == 0) continue;
                EXPECT_EQ(p & 0x0000FFu, 0u) << x << "," << y;   // only the frame's red and green, and their mix
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                ++lit;
            }
        const SDL_Rect seen{left, top, right - left + 1, bottom - top + 1};
        EXPECT_TRUE(SDL_RectEquals(&seen, &c.frame))
            << c.w << "x" << c.h << ": frame at " << seen.x << "," << seen.y << " " << seen.w << "x" << seen.h;
        EXPECT_EQ(lit, c.frame.w * c.frame.h) << c.w << "x" << c.h << ": the frame has holes";
        if (c.frame.w % 640 == 0 && !HasFailure()) {
            // A whole factor shows every pixel as a sharp square of one colour.
            const int k = c.frame.w / 640;
            int blurred = 0;
            for (int y = 0; y < c.frame.h; ++y)
                for (int x = 0; x < c.frame.w; ++x) {
                    const uint32_t p = shown[static_cast<size_t>(y + c.frame.y) * w + x + c.frame.x] & 0xFFFFFFu;
                    blurred += p != frame[static_cast<size_t>(y / k) * 640 + x / k];
                }
            EXPECT_EQ(blurred, 0) << c.w << "x" << c.h;
        }
        int changed = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) changed += Pixel(x, y) != frame[static_cast<size_t>(y) * 640 + x];
        EXPECT_EQ(changed, 0) << c.w << "x" << c.h << ": showing the frame changed it";
    }
}

TEST_F(DummyWindow, FullScreenKeysSwitchAtOnce) {
    SDL_Window* window = kit::gfx::G().window;
    SDL_SetWindowSize(window, 800, 600);
    const auto press = [](SDL_Scancode key, Uint16 mod, Uint8 repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        return ProcessMessage();
    };
    const auto fullScreen = [window] {
        return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    };
    struct Step {
        SDL_Scancode key;
        Uint16 mod;
        Uint8 repeat;
        int wantSwitch;   // TakeWindowModeSwitch after the pass
    };
    const Step steps[] = {
        {SDL_SCANCODE_F11, KMOD_NONE, 0, 0},          // to full screen
        {SDL_SCANCODE_F11, KMOD_NONE, 1, -1},         // a held key's repeats switch nothing
        {SDL_SCANCODE_RETURN, KMOD_LALT, 0, 1},       // back to the window
        {SDL_SCANCODE_RETURN, KMOD_NONE, 0, -1},      // Enter alone is the game's
        {SDL_SCANCODE_KP_ENTER, KMOD_RALT, 0, 0},
        {SDL_SCANCODE_F11, KMOD_NONE, 0, 1},
    };
    for (const Step& s : steps) {
        const bool before = fullScreen();
        ASSERT_EQ(press(s.key, s.mod, s.repeat), 0);
        EXPECT_EQ(TakeWindowModeSwitch(), s.wantSwitch) << SDL_GetScancodeName(s.key);
        EXPECT_EQ(TakeWindowModeSwitch(), -1);   // told once
        EXPECT_EQ(fullScreen(), s.wantSwitch < 0 ? before : s.wantSwitch == 0) << SDL_GetScancodeName(s.key);
    }
    // Back in a window, at the size the player had given it.
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}
