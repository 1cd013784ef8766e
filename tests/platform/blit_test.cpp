// Our own pixel loops against SDL's renderer: the same draw through both must
// leave the same screen, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/blit.h"
#include "platform/graphics.h"
#include "platform/layer_cache.h"
#include "platform/headless_screen.h"

namespace {

std::vector<uint32_t> Screen() {
    kit::gfx::Flush();
    const SDL_Surface* back = kit::gfx::G().back;
    std::vector<uint32_t> pixels;
    pixels.reserve(640 * 480);
    for (int y = 0; y < 480; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(back->pixels) + y * back->pitch);
        for (int x = 0; x < 640; ++x) pixels.push_back(row[x] & 0xFFFFFFu);
    }
    return pixels;
}

// The first pixel where two screens differ, as text, or "" when they agree.
std::string FirstDifference(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& sdl) {
    for (size_t i = 0; i < ours.size() && i < sdl.size(); ++i)
        if (ours[i] != sdl[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "at %zu,%zu ours %06x SDL %06x", i % 640, i / 640, ours[i], sdl[i]);
            return text;
        }
    return ours.size() == sdl.size() ? "" : "sizes differ";
}

struct Tone {
    int r, g, b, mode, alpha;
};

class BlitIdentity : public ::testing::Test {
protected:
    void SetUp() override {
        kit::gfx::DrawThroughSdl = false;
        // Every channel value against many backgrounds; black pixels scattered through.
        WritePicture("sprite.bmp", 256, 64, [](int x, int y) {
            if ((x * 7 + y * 3) % 11 == 0 || (x > 100 && x < 120)) return 0u;
            return uint32_t(x) << 16 | uint32_t((y * 4 + x) & 255) << 8 | uint32_t(255 - x);
        });
        WritePicture("backdrop.bmp", 640, 480, [](int x, int y) {
            return uint32_t((x + y) & 255) << 16 | uint32_t((x * 3) & 255) << 8 | uint32_t((y * 5 + x) & 255);
        });
        sprite_ = LoadImageFile("sprite.bmp");
        backdrop_ = LoadImageFile("backdrop.bmp");
        ASSERT_GT(sprite_, 0);
        ASSERT_GT(backdrop_, 0);
    }
    void TearDown() override {
        kit::gfx::DrawThroughSdl = false;
        SetDrawTint(255, 255, 255);
        SetBlendMode(0, 255);
    }

    // The screen after `draw` under `tone` over the backdrop, by our loops or SDL's.
    std::vector<uint32_t> Draw(bool throughSdl, const Tone& tone, const std::function<void()>& draw) {
        kit::gfx::DrawThroughSdl = throughSdl;
        SetDrawTint(255, 255, 255);
        SetBlendMode(0, 255);
        DrawImageAtPoint(0, 0, backdrop_, 0);
        SetDrawTint(tone.r, tone.g, tone.b);
        SetBlendMode(tone.mode, tone.alpha);
        draw();
        auto pixels = Screen();
        kit::gfx::DrawThroughSdl = false;
        return pixels;
    }

    void ExpectSame(const Tone& tone, const std::function<void()>& draw, const std::string& what) {
        const auto ours = Draw(false, tone, draw);
        const auto sdl = Draw(true, tone, draw);
        EXPECT_EQ(FirstDifference(ours, sdl), "")
            << what << " tint " << tone.r << "," << tone.g << "," << tone.b << " blend " << tone.mode << " "
            << tone.alpha;
    }

    HeadlessScreen screen_;
    int sprite_ = -1, backdrop_ = -1;
};

const Tone kTones[] = {
    {255, 255, 255, 0, 255}, {255, 255, 255, 1, 255}, {255, 255, 255, 1, 254}, {255, 255, 255, 1, 128},
    {255, 255, 255, 1, 1},   {255, 255, 255, 1, 0},   {255, 255, 255, 0, 0},   {128, 200, 30, 0, 255},
    {0, 0, 0, 0, 255},       {254, 1, 128, 1, 128},   {90, 255, 255, 1, 254},  {255, 255, 0, 1, 1},
    {200, 200, 200, 1, 37},
};

// Places that clip the 256 x 64 sprite at each edge and corner, or not at all.
const struct {
    int x, y;
} kPlaces[] = {{100, 200}, {-40, 200}, {500, 200}, {100, -30}, {100, 450}, {-200, -50}, {600, 460}, {-256, 0}, {640, 10}};

}  // namespace

TEST_F(BlitIdentity, UnscaledDrawsMatchSdlUnderEveryToneAndClip) {
    for (const Tone& tone : kTones)
        for (const auto& at : kPlaces)
            for (int keyed = 0; keyed < 2; ++keyed) {
                const std::string where = "at " + std::to_string(at.x) + "," + std::to_string(at.y) +
                                          (keyed ? " keyed" : " solid");
                ExpectSame(tone, [&] { DrawImageAtPoint(at.x, at.y, sprite_, keyed); }, "point " + where);
                ExpectSame(tone, [&] { DrawImagePart(at.x, at.y, 30, 5, 150, 50, sprite_, keyed, 0); },
                           "part " + where);
                ExpectSame(tone, [&] { DrawImagePart(at.x, at.y, 30, 5, 150, 50, sprite_, keyed, 1); },
                           "mirrored part " + where);
            }
}

TEST_F(BlitIdentity, PiecesOfASheetDrawOnlyTheirOwnPixels) {
    // Runs of a sheet row span several pieces; each piece must stop at its own edges.
    WritePicture("sheet.bmp", 120, 40, [](int x, int y) { return (x / 3 + y) % 4 == 0 ? 0u : 0x102030u * (1 + x % 7); });
    int pieces[12];
    ASSERT_EQ(LoadDividedImageFile("sheet.bmp", 12, 6, 2, 20, 20, pieces), 0);
    for (const Tone& tone : {kTones[0], kTones[3], kTones[9]})
        ExpectSame(tone, [&] {
            for (int i = 0; i < 12; ++i) {
                DrawImageAtPoint(10 + i * 25, 10 + i * 7, pieces[i], 1);
                DrawImagePart(10 + i * 25, 200, 3, 2, 15, 15, pieces[i], 1, i % 2);
            }
        }, "sheet pieces");
}

TEST_F(BlitIdentity, ABackdropsStretchesOfOneValueDrawAsEveryPixelWould) {
    // A backdrop's sky: diagonal bands 40 pixels wide, some broken by specks.
    // Its stretches of one value are filled, the rest copied.
    WritePicture("sky.bmp", 256, 64, [](int x, int y) {
        if (x % 50 == 7 && y % 3 == 0) return 0xFFFFFFu;
        return 0x102030u * static_cast<uint32_t>(1 + (x + y) / 40 % 4);
    });
    const int sky = LoadImageFile("sky.bmp");
    const kit::gfx::Picture* loaded = kit::gfx::FindPicture(sky);
    ASSERT_NE(loaded, nullptr);
    const auto& runs = loaded->image->runs.runs;
    ASSERT_TRUE(std::any_of(runs.begin(), runs.end(), [](const kit::gfx::KeyedRun& r) { return r.fill != 0; }))
        << "no stretch taken for a fill";
    for (const Tone& tone : kTones)
        for (const auto& at : kPlaces)
            for (int keyed = 0; keyed < 2; ++keyed) {
                const std::string where =
                    "at " + std::to_string(at.x) + "," + std::to_string(at.y) + (keyed ? " keyed" : " solid");
                ExpectSame(tone, [&] { DrawImageAtPoint(at.x, at.y, sky, keyed); }, "point " + where);
                ExpectSame(tone, [&] { DrawImagePart(at.x, at.y, 30, 5, 150, 50, sky, keyed, 0); }, "part " + where);
                ExpectSame(tone, [&] { DrawImagePart(at.x, at.y, 30, 5, 150, 50, sky, keyed, 1); },
                           "mirrored part " + where);
            }
}

TEST_F(BlitIdentity, CloudsOverOneAnotherDrawAsOneByOneFrameAfterFrame) {
    // A band of three overlapping clouds that moves every sixth frame, a cloud
    // that moves every frame after it, and now and then a small sprite between:
    // the band is drawn from one picture of it once it has kept still.
    WritePicture("cloud.bmp", 220, 120, [](int x, int y) {
        if ((x - 110) * (x - 110) / 4 + (y - 60) * (y - 60) > 3000 || (x / 9 + y / 7) % 5 == 0) return 0u;
        return 0x405060u + static_cast<uint32_t>(x / 20) * 0x010203u + static_cast<uint32_t>(y % 3);
    });
    WritePicture("spark.bmp", 6, 6, [](int, int) { return 0xFFEE00u; });
    const int cloud = LoadImageFile("cloud.bmp"), spark = LoadImageFile("spark.bmp");
    ASSERT_GT(cloud, 0);
    ASSERT_GT(spark, 0);
    const long usesBefore = kit::gfx::LayerUses();
    // Six places of the band: the fifth and sixth pictures of it take the memory of the oldest.
    for (int frame = 0; frame < 36; ++frame) {
        const int bandX = 10 + frame / 6 * 7;
        ExpectSame(kTones[0], [&] {
            DrawImageAtPoint(bandX, 10, cloud, 1);
            DrawImageAtPoint(bandX + 60 + frame / 6 * 5, 40, cloud, 1);   // shifts inside the band
            DrawImagePart(bandX + 150, 20, 20, 0, 200, 120, cloud, 1, 0);
            if (frame % 5 == 4) DrawImageAtPoint(bandX + 100, 60, spark, 1);
            DrawImageAtPoint(500 - frame * 9, 30, cloud, 1);
        }, "frame " + std::to_string(frame));
    }
    EXPECT_GT(kit::gfx::LayerUses(), usesBefore) << "the band was never drawn from one picture";
}

TEST_F(BlitIdentity, EveryChannelValueAgainstEveryBackgroundValue) {
    // R and G of the picture run through all values over backgrounds that do too.
    WritePicture("ramp.bmp", 256, 256, [](int x, int y) { return uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t(x ^ y); });
    const int ramp = LoadImageFile("ramp.bmp");
    std::vector<Tone> tones;
    for (int a = 0; a < 256; a += 3) tones.push_back({255, 255, 255, 1, a});
    for (int t = 0; t < 256; t += 5) tones.push_back({t, 255 - t, t / 2, 0, 255});
    for (int t = 0; t < 256; t += 51)
        for (int a : {1, 64, 128, 200, 254}) tones.push_back({t, t, 255, 1, a});
    for (const Tone& tone : tones)
        for (int keyed = 0; keyed < 2; ++keyed)
            ExpectSame(tone, [&] { DrawImageAtPoint(100, 100, ramp, keyed); }, keyed ? "ramp keyed" : "ramp solid");
}

TEST_F(BlitIdentity, StretchedAndTurnedDrawsMatchSdl) {
    for (const Tone& tone : kTones)
        for (int keyed = 0; keyed < 2; ++keyed) {
            const std::string what = keyed ? " keyed" : " solid";
            ExpectSame(tone, [&] { DrawImageStretched(-30, 20, 400, 300, sprite_, keyed); }, "stretched" + what);
            ExpectSame(tone, [&] { DrawImageStretched(630, 470, 200, 100, sprite_, keyed); }, "mirrored stretch" + what);
            ExpectSame(tone, [&] { DrawImageRotatedAboutPoint(320, 240, 128, 32, 1.7, 0.6, sprite_, keyed, 0); },
                       "rotated" + what);
            ExpectSame(tone, [&] { DrawImageRotatedAboutPoint(10, 470, 0, 0, 0.8, -2.2, sprite_, keyed, 1); },
                       "rotated turned off the corner" + what);
        }
}

TEST_F(BlitIdentity, BoxesMatchSdl) {
    for (const Tone& tone : kTones)
        for (int fill = 0; fill < 2; ++fill)
            ExpectSame(tone, [&] {
                DrawRectangle(-10, -10, 650, 490, PackColour(49, 90, 200), fill);
                DrawRectangle(100, 50, 300, 51, PackColour(255, 255, 255), fill);
                DrawRectangle(400, 300, 390, 250, PackColour(7, 0, 130), fill);
                DrawRectangle(630, 470, 700, 500, PackColour(200, 10, 10), fill);
                // Full-width bands below the top, and widths that leave one to three pixels after whole fours.
                DrawRectangle(-5, 200, 700, 237, PackColour(1, 2, 3), fill);
                DrawRectangle(0, 479, 640, 480, PackColour(90, 91, 92), fill);
                for (int width = 1; width <= 19; width += 3)
                    DrawRectangle(width * 20 + 1, 120, width * 21 + 1, 160 + width, PackColour(10, 200, 90), fill);
            }, fill ? "filled boxes" : "frames");
}

TEST_F(BlitIdentity, AClearIsSkippedOnlyWhenTheNextDrawHidesIt) {
    WritePicture("sky.bmp", 640, 480, [](int x, int y) { return (x / 40 + y / 40) % 3 == 0 ? 0u : 0x203040u + x % 50; });
    const int sky = LoadImageFile("sky.bmp");
    WritePicture("dusk.bmp", 640, 480, [](int x, int y) { return 0x100000u + uint32_t(x % 200) * 256 + uint32_t(y % 100); });
    const int dusk = LoadImageFile("dusk.bmp");
    const int font = CreateFontToHandle("FONT_GENO", 20, 0, 3, -1, -1, 0, -1, -1);
    const std::function<void()> frames[] = {
        [&] { ClearDrawTarget(); DrawImageAtPoint(0, 0, sky, 0); },                 // hides the clear
        [&] { ClearDrawTarget(); DrawRectangle(0, 0, 640, 480, 0x315080, 1); },     // hides it too
        [&] { ClearDrawTarget(); DrawImageAtPoint(0, 0, sky, 1); },                 // black shows through
        [&] { ClearDrawTarget(); DrawImageAtPoint(0, 0, dusk, 1); },                // keyed, but no black
        [&] { ClearDrawTarget(); DrawImagePart(0, 0, 0, 0, 640, 479, dusk, 1, 0); }, // keyed, a row short
        [&] { ClearDrawTarget(); DrawImageAtPoint(0, 1, sky, 0); },                 // one row short
        [&] { ClearDrawTarget(); DrawRectangle(0, 0, 640, 480, 0x315080, 0); },     // a frame only
        [&] { ClearDrawTarget(); DrawTextWithFont(10, 10, "queued first", 0xFFFFFF, font, 0, 0);
              DrawImageAtPoint(0, 0, sky, 0); DrawTextWithFont(10, 40, "then this", 0xFFFFFF, font, 0, 0); },
        [&] { ClearDrawTarget(); DrawTextWithFont(10, 10, "on the cleared screen", 0xFFFFFF, font, 0, 0); },
        [&] { ClearDrawTarget(); ClearDrawTarget(); },
    };
    for (const Tone& tone : {kTones[0], kTones[2], kTones[7], kTones[9]})
        for (size_t i = 0; i < std::size(frames); ++i)
            ExpectSame(tone, frames[i], "frame " + std::to_string(i));
    // The clear is kept across a present and a pixel read.
    ClearDrawTarget();
    PresentFrame();
    EXPECT_EQ(Pixel(320, 240), 0u);
}
