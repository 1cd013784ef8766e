// The 640 x 480 back buffer, the window that shows it, and frame capture.
#include <SDL_image.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/layer_cache.h"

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
    DrawQueuedLayers();
    if (g.renderer) SDL_RenderFlush(g.renderer);
}

SDL_Rect FrameRectInWindow(int outW, int outH) {
    outW = std::max(outW, 0);
    outH = std::max(outH, 0);
    // The largest frame with the aspect kept...
    int w = outW, h = outW * kScreenHeight / kScreenWidth;
    if (static_cast<int64_t>(outW) * kScreenHeight > static_cast<int64_t>(outH) * kScreenWidth) {
        h = outH;
        w = outH * kScreenWidth / kScreenHeight;
    }
    // ...unless a whole factor comes within a tenth of it: then square pixels
    // of one size are worth the thin extra border.
    const int whole = w / kScreenWidth;
    if (whole >= 1 && 10 * whole * kScreenWidth >= 9 * w) {
        w = whole * kScreenWidth;
        h = whole * kScreenHeight;
    }
    return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

namespace {

void StopWindow() {
    Graphics& g = G();
    if (g.sharpTexture) SDL_DestroyTexture(g.sharpTexture);
    if (g.windowTexture) SDL_DestroyTexture(g.windowTexture);
    if (g.windowRenderer) SDL_DestroyRenderer(g.windowRenderer);
    if (g.window) SDL_DestroyWindow(g.window);
    g.sharpTexture = nullptr;
    g.sharpFactor = 0;
    g.windowTexture = nullptr;
    g.windowRenderer = nullptr;
    g.window = nullptr;
    if (g.videoStarted) {
        SDL_ShowCursor(SDL_ENABLE);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    g.videoStarted = false;
}

// An environment variable, or null when unset or empty.
const char* Env(const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value ? value : nullptr;
}

bool Named(const char* name, const char* wanted) { return name && SDL_strcasecmp(name, wanted) == 0; }

// The drivers that show nothing. They serve the tests when asked for by name;
// SDL also falls back to them on its own when there is no display, and a game
// that runs unseen is worse than one that says why it cannot start.
bool InvisibleDriver(const char* driver) { return Named(driver, "offscreen") || Named(driver, "dummy"); }

void ReportNoDisplay(const std::string& why) {
    std::fprintf(stderr, "vantrel: cannot open the game window: %s. The game needs a display; "
                         "for headless runs use vantrel-sim.\n", why.c_str());
}

// Why no display could be used, in the player's terms where we can tell.
std::string NoDisplayReason() {
    const char* x11 = Env("DISPLAY");
    const char* wayland = Env("WAYLAND_DISPLAY");
    if (x11 || wayland) return std::string("the display \"") + (x11 ? x11 : wayland) + "\" cannot be reached";
    const char* asked = Env("SDL_VIDEODRIVER");
    if (asked && !Named(asked, "x11") && !Named(asked, "wayland")) return SDL_GetError();
    return "no display (DISPLAY is not set)";
}

bool StartVideo() {
    Graphics& g = G();
    const bool driverAsked = Env("SDL_VIDEODRIVER") != nullptr;
    if (!driverAsked) {
        const std::string drivers =
            VideoDriverOrder(Env("WAYLAND_DISPLAY") != nullptr, Env("DISPLAY") != nullptr, GraphicsDeviceIn("/dev"));
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ReportNoDisplay(NoDisplayReason());
        return false;
    }
    g.videoStarted = true;
    if (!driverAsked && InvisibleDriver(SDL_GetCurrentVideoDriver())) {
        ReportNoDisplay(NoDisplayReason());
        return false;
    }
    return true;
}

// An OpenGL that draws on the processor (no graphics driver, a virtual
// display) costs several times what SDL's own software renderer does for one
// stretched picture a frame.
bool DrawsOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kRendererName = 0x1F01;   // GL_RENDERER
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kRendererName)) : nullptr;
    return name && (SDL_strstr(name, "llvmpipe") || SDL_strstr(name, "softpipe") || SDL_strstr(name, "Software Rasterizer"));
}

}  // namespace

bool GraphicsDeviceIn(const std::string& dev) {
    // DRM render nodes serve every Mesa driver (and NVIDIA's with its DRM
    // module); then NVIDIA's own control node, WSL's GPU bridge, and the Mali
    // and Vivante drivers' nodes. A display-only DRM card has no render node.
    for (const char* node : {"nvidiactl", "dxg", "mali0", "galcore"})
        if (::access((dev + "/" + node).c_str(), F_OK) == 0) return true;
    DIR* dri = ::opendir((dev + "/dri").c_str());
    if (!dri) return false;
    bool found = false;
    while (const dirent* e = ::readdir(dri)) found = found || std::strncmp(e->d_name, "renderD", 7) == 0;
    ::closedir(dri);
    return found;
}

std::string VideoDriverOrder(bool wayland, bool x11, bool graphicsDevice) {
    // Only the systems the environment names, then the console: spares the
    // player other libraries' complaints and SDL's fallback to an invisible
    // window. Without a graphics device, X11 (XWayland on a Wayland desktop)
    // shows software frames by itself where Wayland needs an OpenGL drawn on
    // the processor for them.
    const bool x11First = x11 && !graphicsDevice;
    std::string drivers = x11First ? "x11," : "";
    if (wayland) drivers += "wayland,";
    if (x11 && !x11First) drivers += "x11,";
    return drivers + "kmsdrm";
}

RendererPlan PlanRenderer(const char* videoDriver, bool asked, bool graphicsDevice) {
    // Only x11 (an image in shared memory) and the invisible drivers show a
    // frame drawn on the processor by themselves; the others (wayland,
    // kmsdrm) can show one only through OpenGL, be it drawn on the processor.
    const bool showsItself = Named(videoDriver, "x11") || InvisibleDriver(videoDriver);
    // Without a graphics device any OpenGL draws on the processor, and merely
    // asking for one maps some 60 MB of Mesa and LLVM for good: where the
    // driver shows software frames itself, it is not worth a try, and SDL
    // must not pass its window surface through one either.
    const bool withoutGl = showsItself && !graphicsDevice;
    // A renderer the player names is used as it is.
    return {!withoutGl || asked, showsItself && !asked, withoutGl};
}

namespace {

bool StartWindow() {
    Graphics& g = G();
    if (!StartVideo()) return false;
    SDL_Rect at{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), kScreenWidth,
                kScreenHeight};
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (!S().windowed) {
        // Made as large as the screen too: without a window manager nobody else enlarges it.
        if (SDL_GetDisplayBounds(0, &at) != 0) at = {0, 0, kScreenWidth, kScreenHeight};
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    g.window = SDL_CreateWindow(S().caption.c_str(), at.x, at.y, at.w, at.h, flags);
    if (g.window) {
        const RendererPlan plan = PlanRenderer(SDL_GetCurrentVideoDriver(),
                                               SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr, GraphicsDeviceIn("/dev"));
        if (plan.ownWindowSurface) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (plan.tryAccelerated)
            g.windowRenderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // With a device the answer can still be software (a virtual display,
        // no permission to the device): the renderer tells.
        if (g.windowRenderer && plan.refuseProcessorGl && DrawsOnTheProcessor(g.windowRenderer)) {
            SDL_DestroyRenderer(g.windowRenderer);
            g.windowRenderer = nullptr;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        if (!g.windowRenderer) g.windowRenderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (g.windowRenderer)
        g.windowTexture = SDL_CreateTexture(g.windowRenderer, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                            kScreenHeight);
    if (!g.windowTexture) {
        ReportNoDisplay(SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(g.windowTexture, SDL_ScaleModeNearest);
    // The pointer has nothing to do in the game; it comes back when the window loses the focus.
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

// The frame enlarged by a whole factor with hard pixel edges, kept until the
// factor changes.
SDL_Texture* SharpTexture(int factor) {
    Graphics& g = G();
    if (g.sharpTexture && g.sharpFactor == factor) return g.sharpTexture;
    if (g.sharpTexture) SDL_DestroyTexture(g.sharpTexture);
    g.sharpTexture = SDL_CreateTexture(g.windowRenderer, kPixelFormat, SDL_TEXTUREACCESS_TARGET,
                                       kScreenWidth * factor, kScreenHeight * factor);
    g.sharpFactor = g.sharpTexture ? factor : 0;
    if (g.sharpTexture) SDL_SetTextureScaleMode(g.sharpTexture, SDL_ScaleModeLinear);
    return g.sharpTexture;
}

// The frame scaled into the window (see FrameRectInWindow), letterboxed.
void ShowInWindow() {
    Graphics& g = G();
    SDL_UpdateTexture(g.windowTexture, nullptr, g.back->pixels, g.back->pitch);
    int outW = kScreenWidth, outH = kScreenHeight;
    SDL_GetRendererOutputSize(g.windowRenderer, &outW, &outH);
    const SDL_Rect to = FrameRectInWindow(outW, outH);
    SDL_Texture* shown = g.windowTexture;
    if (to.w % kScreenWidth != 0 && to.w > kScreenWidth) {
        // Between two whole factors: blow the pixels up to the next one, then
        // shrink smoothly, so they stay square and sharp with soft seams only.
        const int factor = to.w / kScreenWidth + 1;
        if (SDL_Texture* sharp = SharpTexture(factor); sharp && SDL_SetRenderTarget(g.windowRenderer, sharp) == 0) {
            SDL_RenderCopy(g.windowRenderer, g.windowTexture, nullptr, nullptr);
            SDL_SetRenderTarget(g.windowRenderer, nullptr);
            shown = sharp;
        }
    }
    // Below 1x there is no sharper way than a smooth shrink.
    SDL_SetTextureScaleMode(g.windowTexture, to.w < kScreenWidth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetRenderDrawColor(g.windowRenderer, 0, 0, 0, 255);
    SDL_RenderClear(g.windowRenderer);
    SDL_RenderCopy(g.windowRenderer, shown, nullptr, &to);
    SDL_RenderPresent(g.windowRenderer);
}

}  // namespace

}  // namespace kit::gfx

namespace kit {

using namespace gfx;

namespace {
std::vector<std::string>& FailedShots() {
    static auto* failed = new std::vector<std::string>;
    return *failed;
}
}  // namespace

bool StartGraphics() {
    Graphics& g = G();
    if (g.started) return true;
    FailedShots().clear();
    IMG_Init(IMG_INIT_PNG);
    g.back = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, kPixelFormat);
    if (g.back) {
        SDL_FillRect(g.back, nullptr, 0);
        g.renderer = SDL_CreateSoftwareRenderer(g.back);
    }
    const bool window = !S().headless || S().config.window;
    if (!g.renderer || (window && !StartWindow())) {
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
    ForgetLayers();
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
            if (pass == S().pass && IMG_SavePNG(g.back, file.c_str()) != 0) FailedShots().push_back(file);
}

void SwitchWindowMode() {
    State& s = S();
    s.windowed = !s.windowed;
    s.windowModeSwitched = true;
    Graphics& g = G();
    if (!g.window) return;
    if (!s.windowed) {
        if ((SDL_GetWindowFlags(g.window) & SDL_WINDOW_FULLSCREEN) == 0)
            SDL_GetWindowSize(g.window, &g.windowedW, &g.windowedH);
        // Without a window manager nobody but us moves and sizes the window.
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(g.window)), &screen) == 0) {
            SDL_SetWindowPosition(g.window, screen.x, screen.y);
            SDL_SetWindowSize(g.window, screen.w, screen.h);
        }
        SDL_SetWindowFullscreen(g.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(g.window, 0);
        SDL_SetWindowSize(g.window, g.windowedW, g.windowedH);
        SDL_SetWindowPosition(g.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

void HandleWindowEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT || !G().window) return;
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SDL_ShowCursor(SDL_DISABLE);
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SDL_ShowCursor(SDL_ENABLE);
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
    kit::AdvanceFrameClock(17);
    return 0;
}

uint32_t ReadBackBufferPixel(int x, int y) {
    SDL_Surface* back = kit::gfx::G().back;
    if (!back || x < 0 || y < 0 || x >= kit::gfx::kScreenWidth || y >= kit::gfx::kScreenHeight) return 0;
    kit::gfx::Flush();
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(back->pixels) + y * back->pitch);
    return row[x] & 0xFFFFFFu;
}

const std::vector<std::string>& HeadlessFailedShots() { return kit::FailedShots(); }

std::string WindowRendererName() {
    SDL_RendererInfo info;
    SDL_Renderer* renderer = kit::gfx::G().windowRenderer;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "";
}

bool SaveBackBufferPng(const char* path) {
    SDL_Surface* back = kit::gfx::G().back;
    if (!back || !path) return false;
    kit::gfx::Flush();
    return IMG_SavePNG(back, path) == 0;
}
