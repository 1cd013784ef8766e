// What the picture, drawing, text and screen files of the platform share.
// Everything is drawn by SDL's software renderer into one 640 x 480 surface,
// so a window and a headless run produce the same pixels.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/blit.h"
#include "platform/internal.h"

namespace kit::gfx {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// The back buffer's format; pictures are converted to it once, when decoded.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_RGB888;

inline uint64_t NextDecodedId() {
    static uint64_t last = 0;
    return ++last;
}

// One decoded file. Pieces of a sheet and derived pictures share it, each
// with its own rectangle; it lives while any of them (or the cache) holds it.
struct Decoded {
    uint64_t id = NextDecodedId();     // never reused in a process: its pixels, wherever they are cached
    int width = 0, height = 0;
    std::string path;                  // the file, for pixels decoded on the first draw
    std::string asked;                 // the game's path for it, to name it if that decode fails
    SDL_Surface* pixels = nullptr;     // kPixelFormat, no key; none until drawn in a run without drawing
    KeyedRuns runs;                    // where it is not black
    // SDL's own ways to draw it, made only when drawing through SDL (the
    // comparisons in the tests):
    SDL_Surface* keyedBlit = nullptr;  // the same pixels with black keyed (RLE)
    SDL_Texture* keyed = nullptr;      // black has alpha 0
    SDL_Texture* solid = nullptr;      // black drawn too
    int64_t bytes = 0;

    Decoded() = default;
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    ~Decoded();
    void DropTextures();
};

struct Picture {
    std::shared_ptr<Decoded> image;
    SDL_Rect rect;                     // the picture's part of image->pixels
};

struct Graphics {
    bool started = false;
    SDL_Surface* back = nullptr;       // the back buffer, 640 x 480 kPixelFormat
    SDL_Renderer* renderer = nullptr;  // software, drawing into `back`
    SDL_Texture* scratch = nullptr;    // 640 x 480 ARGB: scaled and turned draws, sampled here

    // window only
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* windowRenderer = nullptr;
    SDL_Texture* windowTexture = nullptr;   // the frame as it stands, 640 x 480
    SDL_Texture* sharpTexture = nullptr;    // the frame enlarged by sharpFactor, nearest-neighbour
    int sharpFactor = 0;
    int windowedW = kScreenWidth, windowedH = kScreenHeight;   // the window's size before full screen

    // global draw state, kept across frames
    Uint8 tintR = 255, tintG = 255, tintB = 255;
    int blendMode = 0;
    Uint8 blendValue = 255;
    // A clear not yet written: the next draw that covers the whole screen
    // opaquely makes it unnecessary; anything else writes it first.
    bool clearPending = false;

    std::unordered_map<int, Picture> pictures;
};

// Never destroyed: textures must not outlive the renderer at program exit.
Graphics& G();

// True when draws should reach the pixels: started, and not a no-draw run.
bool Rasterising();
// Makes a pending clear and queued renderer work land in `back` before the
// surface is touched directly.
void Flush();
// The next draw covers the whole screen opaquely: a pending clear is moot.
inline void DropPendingClear() { G().clearPending = false; }

const Picture* FindPicture(int handle);
// Decodes the pixels of a picture loaded by its size alone; false when the
// file no longer decodes to that size (nothing is drawn then).
bool EnsurePixels(Decoded& image);
SDL_Texture* TextureFor(Decoded& image, bool keyed);
SDL_Surface* KeyedBlitSurface(Decoded& image);
// Texture state for one draw under the global tint and blend.
void ApplyDrawState(SDL_Texture* texture, bool hasAlpha);
bool TintIsWhite();
// The global blend makes a draw invisible (alpha 0).
bool BlendInvisible();

using kit::Logf;

// Where the 640 x 480 frame shows in a window (or screen) of outW x outH: as
// large as fits with its aspect kept, centred; a whole factor when that comes
// within a tenth of the largest size.
SDL_Rect FrameRectInWindow(int outW, int outH);
// Whether the device folder `dev` ("/dev") holds a node through which a
// graphics driver draws: without one, any OpenGL draws on the processor.
bool GraphicsDeviceIn(const std::string& dev);

// The video drivers to try, in order, for the displays the environment names
// (WAYLAND_DISPLAY, DISPLAY), as SDL_HINT_VIDEODRIVER takes them.
std::string VideoDriverOrder(bool wayland, bool x11, bool graphicsDevice);

// How the window's renderer is chosen.
struct RendererPlan {
    bool tryAccelerated;         // ask SDL for its best renderer first
    bool refuseProcessorGl;      // and give it up when it is an OpenGL drawn on the processor
    bool ownWindowSurface;       // keep SDL's window surface off OpenGL (it shows software frames itself)
};
// `videoDriver` as SDL names it; `asked`: SDL_RENDER_DRIVER names a renderer.
RendererPlan PlanRenderer(const char* videoDriver, bool asked, bool graphicsDevice);

// pictures.cpp
void ReleaseAllPictures();         // at StopGraphics: handles, cache, textures
// text.cpp
void StopText();

}  // namespace kit::gfx
