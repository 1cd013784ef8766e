// A headless kit with drawing on, started in a fresh working directory, and
// small picture files written there for the test.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <functional>
#include <string>

#include "support/temp_dir.h"
#include "platform/headless.h"
#include "platform/kit.h"

class HeadlessScreen {
public:
    explicit HeadlessScreen(HeadlessConfig config = {}) {
        EnableHeadless(config);
        StartUpKit();
        SelectDrawTarget(-2);
    }
    ~HeadlessScreen() { ShutDownKit(); }

private:
    TempWorkingDirectory dir_;
};

using PixelAt = std::function<uint32_t(int x, int y)>;  // 0xRRGGBB

inline SDL_Surface* MakeSurface(int w, int h, const PixelAt& colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 3;
            p[0] = static_cast<uint8_t>(c >> 16), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c);
        }
    return s;
}

// Writes a BMP (or a PNG when the name ends in ".png") of w x h pixels.
inline void WritePicture(const std::string& name, int w, int h, const PixelAt& colour) {
    SDL_Surface* s = MakeSurface(w, h, colour);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
        IMG_SavePNG(s, name.c_str());
    else
        SDL_SaveBMP(s, name.c_str());
    SDL_FreeSurface(s);
}

inline void WriteSolid(const std::string& name, int w, int h, uint32_t colour) {
    WritePicture(name, w, h, [colour](int, int) { return colour; });
}

inline uint32_t Pixel(int x, int y) { return ReadBackBufferPixel(x, y); }

// Pixels of the rectangle [x0, x1) x [y0, y1) for which `match` holds.
inline int CountPixels(int x0, int y0, int x1, int y1, const std::function<bool(uint32_t)>& match) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += match(Pixel(x, y)) ? 1 : 0;
    return n;
}

inline int CountNonBlack(int x0, int y0, int x1, int y1) {
    return CountPixels(x0, y0, x1, y1, [](uint32_t c) { return c != 0; });
}
