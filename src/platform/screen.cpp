// The 640 x 480 back buffer, the window that shows it, and frame capture.
#include <SDL_image.h>

#include <algorithm>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/kit.h"

namespace kit::gfx {

Graphics& G() {
    static auto* graphics = new Graphics;
    return *graphics;
}

bool Rasterising() {
    return G().started && !(S().headless && !S().config.draw);
}

void Flush() {
    Graphics& g = G();
    if (g.clearPending) {
        g.clearPending = false;
        FillPixels(SDL_Rect{0, 0, kScreenWidth, kScreenHeight}, 0);
    }
    if (g.renderer) SDL_RenderFlush(g.renderer);
}

namespace {

void StopWindow() {
    Graphics& g = G();
    if (g.windowTexture) SDL_DestroyTexture(g.windowTexture);
    if (g.windowRenderer) SDL_DestroyRenderer(g.windowRenderer);
    if (g.window) SDL_DestroyWindow(g.window);
    g.windowTexture = nullptr;
    g.windowRenderer = nullptr;
    g.window = nullptr;
    if (g.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g.videoStarted = false;
}

bool StartWindow() {
    Graphics& g = G();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    g.videoStarted = true;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (S().windowed ? 0u : Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
    g.window = SDL_CreateWindow(S().caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                                kScreenHeight, flags);
    if (!g.window) return false;
    g.windowRenderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!g.windowRenderer) g.windowRenderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_SOFTWARE);
    if (!g.windowRenderer) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    g.windowTexture = SDL_CreateTexture(g.windowRenderer, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                        kScreenHeight);
    return g.windowTexture != nullptr;
}

// The frame scaled with its aspect kept: by a whole factor when one fits,
// centred, black around it.
void ShowInWindow() {
    Graphics& g = G();
    SDL_UpdateTexture(g.windowTexture, nullptr, g.back->pixels, g.back->pitch);
    int outW = kScreenWidth, outH = kScreenHeight;
    SDL_GetRendererOutputSize(g.windowRenderer, &outW, &outH);
    double scale = std::min(static_cast<double>(outW) / kScreenWidth, static_cast<double>(outH) / kScreenHeight);
    if (scale >= 1.0) scale = static_cast<int>(scale);
    const int w = std::max(1, static_cast<int>(kScreenWidth * scale));
    const int h = std::max(1, static_cast<int>(kScreenHeight * scale));
    const SDL_Rect to{(outW - w) / 2, (outH - h) / 2, w, h};
    SDL_SetRenderDrawColor(g.windowRenderer, 0, 0, 0, 255);
    SDL_RenderClear(g.windowRenderer);
    SDL_RenderCopy(g.windowRenderer, g.windowTexture, nullptr, &to);
    SDL_RenderPresent(g.windowRenderer);
}

}  // namespace

}  // namespace kit::gfx

namespace kit {

using namespace gfx;

bool StartGraphics() {
    Graphics& g = G();
    if (g.started) return true;
    IMG_Init(IMG_INIT_PNG);
    g.back = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, kPixelFormat);
    if (g.back) {
        SDL_FillRect(g.back, nullptr, 0);
        g.renderer = SDL_CreateSoftwareRenderer(g.back);
    }
    if (!g.renderer || (!S().headless && !StartWindow())) {
        StopWindow();
        if (g.renderer) SDL_DestroyRenderer(g.renderer);
        if (g.back) SDL_FreeSurface(g.back);
        g.renderer = nullptr;
        g.back = nullptr;
        IMG_Quit();
        return false;
    }
    g.started = true;
    return true;
}

void StopGraphics() {
    Graphics& g = G();
    // Textures first: they belong to the renderer.
    StopText();
    ReleaseAllPictures();
    if (!g.started) return;
    StopWindow();
    if (g.scratch) SDL_DestroyTexture(g.scratch);
    SDL_DestroyRenderer(g.renderer);
    SDL_FreeSurface(g.back);
    IMG_Quit();
    g = Graphics{};  // a later start begins from the kit's defaults
}

void ShowFrame() {
    Graphics& g = G();
    if (!g.started) return;
    Flush();
    if (g.window) ShowInWindow();
    if (S().headless)
        for (const auto& [pass, file] : S().config.shots)
            if (pass == S().pass) IMG_SavePNG(g.back, file.c_str());
}

bool WindowMinimised() {
    return G().window && (SDL_GetWindowFlags(G().window) & SDL_WINDOW_MINIMIZED) != 0;
}

}  // namespace kit

int SelectDrawTarget(int target) { return target == -2 ? 0 : -1; }

int ClearDrawTarget() {
    if (kit::gfx::Rasterising()) {
        // Written at the next draw, unless that draw covers the screen anyway.
        kit::gfx::Flush();
        kit::gfx::G().clearPending = true;
        if (kit::gfx::DrawThroughSdl) kit::gfx::Flush();
    }
    return 0;
}

int PresentFrame() {
    kit::ShowFrame();
    if (kit::S().headless) kit::AdvanceVirtualClock(17);
    return 0;
}

uint32_t ReadBackBufferPixel(int x, int y) {
    SDL_Surface* back = kit::gfx::G().back;
    if (!back || x < 0 || y < 0 || x >= kit::gfx::kScreenWidth || y >= kit::gfx::kScreenHeight) return 0;
    kit::gfx::Flush();
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(back->pixels) + y * back->pitch);
    return row[x] & 0xFFFFFFu;
}

bool SaveBackBufferPng(const char* path) {
    SDL_Surface* back = kit::gfx::G().back;
    if (!back || !path) return false;
    kit::gfx::Flush();
    return IMG_SavePNG(back, path) == 0;
}
