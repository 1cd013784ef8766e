// One busy battle frame drawn headless with rasterising on: a 640 x 480
// backdrop, two scrolling 640-wide layers, 150 colour-keyed sprites of 20-60
// pixels (20 of them alpha-blended, 5 stretched, 2 turned) and six rows of
// text. Target: under 2 ms a frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/kit.h"
#include "support/bmp_file.h"

namespace {

// One moving actor: a picture handle, a position, and a per-frame step where x loses dx and y
// gains dy.
struct Sprite {
    int picture, x, y, dx, dy;
};

}  // namespace

static void BM_BusyFrame(benchmark::State& state) {
    // Headless mode is enabled only once per process; the settings are saved here and put back at
    // the end, so later benchmarks keep their own.
    if (!IsHeadless()) EnableHeadless(HeadlessConfig{});
    StartUpKit();
    const HeadlessConfig saved = HeadlessSettings();
    HeadlessSettings().draw = true;
    HeadlessSettings().log = false;
    HeadlessSettings().shots.clear();

    // mkdtemp fills in the XXXXXX inside pattern's own buffer, so dir names a fresh scratch
    // folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-bench-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    WriteBmp24(dir + "/sky.bmp", 640, 480, [](int x, int y) { return 0x203060u + static_cast<uint32_t>((x + y) & 63); });
    // Hills and clouds: black (transparent) above a ragged edge.
    WriteBmp24(dir + "/far.bmp", 640, 480, [](int x, int y) {
        // Green falls below an edge that swings between rows 260 and 340; for example, at x = 0
        // the edge is row 300.
        return y > 300 + static_cast<int>(40 * std::sin(x / 50.0)) ? 0x306030u : 0u;
    });
    WriteBmp24(dir + "/near.bmp", 640, 480, [](int x, int y) {
        // Brown falls below an edge between rows 350 and 410, and in the top 60 rows it fills
        // every odd 80-pixel column.
        return y > 380 + static_cast<int>(30 * std::sin(x / 23.0)) || (y < 60 && (x / 80) % 2) ? 0x604020u : 0u;
    });
    std::vector<int> sprites;
    for (int i = 0; i < 9; ++i) {
        // Nine circle sprites, 20 to 60 pixels wide in steps of 5.
        const int size = 20 + i * 5;
        const std::string path = dir + "/sprite" + std::to_string(i) + ".bmp";
        WriteBmp24(path, size, size, [size, i](int x, int y) {
            const int r = size / 2, dx = x - r, dy = y - r;
            // Each filled disc has radius size/2, and its top colour byte comes from i % 4.
            return dx * dx + dy * dy < r * r ? 0x400000u * static_cast<uint32_t>(i % 4) + 0x00A0F0u : 0u;
        });
        sprites.push_back(LoadImageFile(path.c_str()));
    }
    const int sky = LoadImageFile((dir + "/sky.bmp").c_str());
    const int far = LoadImageFile((dir + "/far.bmp").c_str());
    const int near = LoadImageFile((dir + "/near.bmp").c_str());
    const int font = CreateFontToHandle("FONT_GENO", 20, 0, 3, -1, -1, 0, -1, -1);
    const char* rows[6] = {"The wind turns cold over the lake.", "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8",
                           "Stay close, the fairy said.",          "Score 0012345  Bombs 2",
                           "Stage 3 - the drowned forest",        "HP 100  SP 148"};

    std::vector<Sprite> actors;
    // Actors cycle through the nine pictures; for example, i = 7 starts at (39, 371) with dx 3 and
    // dy 0.
    for (int i = 0; i < 150; ++i)
        actors.push_back({sprites[i % sprites.size()], (i * 97) % 640, (i * 53) % 480, 1 + i % 5, (i % 3) - 1});

    long frame = 0;
    for (auto _ : state) {
        ClearDrawTarget();
        // A plain sky under the alpha of 255 that the pause menu leaves set.
        SetBlendMode(1, 255);
        DrawRectangle(0, 0, 640, 480, PackColour(49, 49, 49), 1);
        SetBlendMode(0, 255);
        DrawImageAtPoint(0, 0, sky, 1);
        // Far scrolls 1 pixel a frame and near 3; each is drawn twice, 640 apart, so the wrap
        // leaves no gap.
        const int farX = -static_cast<int>(frame % 640), nearX = -static_cast<int>((frame * 3) % 640);
        DrawImageAtPoint(farX, 0, far, 1);
        DrawImageAtPoint(farX + 640, 0, far, 1);
        DrawImageAtPoint(nearX, 0, near, 1);
        DrawImageAtPoint(nearX + 640, 0, near, 1);
        for (size_t i = 0; i < actors.size(); ++i) {
            Sprite& a = actors[i];
            // The + 700 keeps the modulo operand non-negative for the starting steps, which holds
            // x within -30..669.
            a.x = (a.x - a.dx + 700) % 700 - 30;
            a.y = (a.y + a.dy + 520) % 520 - 20;
            // The first 20 actors are blended at alpha 140, the next 5 stretched to 70 x 30, the
            // next 2 turned, and the other 123 drawn plainly. Blending is reset after each one.
            if (i < 20) {
                SetBlendMode(1, 140);
                DrawImageAtPoint(a.x, a.y, a.picture, 1);
                SetBlendMode(0, 255);
            } else if (i < 25) {
                DrawImageStretched(a.x, a.y, a.x + 70, a.y + 30, a.picture, 1);
            } else if (i < 27) {
                DrawImageRotatedAboutPoint(a.x, a.y, 20, 0, 1.0, frame * 0.05, a.picture, 1, 0);
            } else {
                DrawImageAtPoint(a.x, a.y, a.picture, 1);
            }
        }
        // Text rows sit at y = 327 up to 427, 20 apart.
        for (int r = 0; r < 6; ++r) DrawTextWithFont(70, 367 + 20 * (r % 6) - 40, rows[r], 0xBEBEF5, font, 0, 0);
        PresentFrame();
        ++frame;
    }
    // One item per frame, so the items rate reads as frames per second.
    state.SetItemsProcessed(state.iterations());

    DeleteAllImages(0);
    HeadlessSettings() = saved;
    std::error_code ignored;
    // The error code makes a failed removal silent, not thrown.
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);
