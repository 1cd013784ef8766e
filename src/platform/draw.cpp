// Drawing pictures and boxes into the back buffer under the global tint and blend.
// Every draw clips to the screen in 64-bit arithmetic first, so no coordinate
// the game can pass overflows on its way into SDL.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/layer_cache.h"

namespace kit::gfx {

bool TintIsWhite() {
    const Graphics& g = G();
    return g.tintR == 255 && g.tintG == 255 && g.tintB == 255;
}

bool BlendInvisible() { return G().blendMode == 1 && G().blendValue == 0; }

void ApplyDrawState(SDL_Texture* texture, bool hasAlpha) {
    const Graphics& g = G();
    SDL_SetTextureColorMod(texture, g.tintR, g.tintG, g.tintB);
    if (g.blendMode == 1) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(texture, g.blendValue);
    } else {
        SDL_SetTextureBlendMode(texture, hasAlpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureAlphaMod(texture, 255);
    }
}

}  // namespace kit::gfx

using namespace kit::gfx;

namespace {

Uint8 Clamp255(int v) { return static_cast<Uint8>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Part (srcX, srcY, w, h) of the picture, already inside it, at (x, y), unscaled.
void DrawUnscaled(const Picture& picture, int64_t srcX, int64_t srcY, int64_t w, int64_t h, int64_t x,
                  int64_t y, bool keyed, bool turn) {
    // Clip to the screen; a turned picture loses columns on its far side.
    const int64_t left = std::max<int64_t>(x, 0), right = std::min<int64_t>(x + w, kScreenWidth);
    const int64_t top = std::max<int64_t>(y, 0), bottom = std::min<int64_t>(y + h, kScreenHeight);
    if (right <= left || bottom <= top) return;
    srcX += turn ? (x + w) - right : left - x;
    srcY += top - y;
    SDL_Rect src{static_cast<int>(picture.rect.x + srcX), static_cast<int>(picture.rect.y + srcY),
                 static_cast<int>(right - left), static_cast<int>(bottom - top)};
    SDL_Rect dst{static_cast<int>(left), static_cast<int>(top), src.w, src.h};
    Decoded& image = *picture.image;
    const Graphics& g = G();
    if (!DrawThroughSdl) {
        // SDL's renderer draws a turned plain picture through a texture (below),
        // which blends it as a keyed one; the blitter does the same.
        const PixelTone tone = CurrentTone(keyed || turn);
        if ((!keyed || image.runs.noBlack) && dst.w == kScreenWidth && dst.h == kScreenHeight &&
            (tone.kind == PixelTone::Copy || tone.kind == PixelTone::Tint))
            DropPendingClear();
        // Large opaque keyed pictures wait: ones that lie over one another the
        // same way frame after frame are then written together.
        if (keyed && !turn && tone.kind == PixelTone::Copy && QueueLayerDraw(picture.image, src, dst.x, dst.y)) return;
        BlitPicture(image, src, dst.x, dst.y, keyed, turn, tone);
        return;
    }
    if (!turn && TintIsWhite() && (g.blendMode == 0 || g.blendValue == 255)) {
        // The common draw: straight surface blits, RLE-skipping black when keyed.
        SDL_Surface* from = keyed ? KeyedBlitSurface(image) : image.pixels;
        if (!from) return;
        Flush();
        SDL_BlitSurface(from, &src, g.back, &dst);
        return;
    }
    SDL_Texture* texture = TextureFor(image, keyed);
    if (!texture) return;
    ApplyDrawState(texture, keyed);
    Flush();
    if (turn)
        SDL_RenderCopyEx(g.renderer, texture, &src, &dst, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
    else
        SDL_RenderCopy(g.renderer, texture, &src, &dst);
}

// Scaled and turned draws: each screen pixel of the visible box takes the
// picture pixel under its centre (nearest neighbour) into the scratch texture,
// which is then drawn unscaled under the tint and blend. Working from the
// screen back to the picture keeps any scale or position within the screen.
// `source(X, Y, u, v)` gives the picture pixel for the screen pixel's centre,
// false when the centre lies outside the picture.
template <class SourceOf>
void DrawSampled(const Picture& picture, bool keyed, int left, int top, int right, int bottom,
                 const SourceOf& source) {
    Graphics& g = G();
    if (right <= left || bottom <= top) return;
    const SDL_Surface* from = picture.image->pixels;
    auto pictureRow = [&](int v) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) +
                                               int64_t{picture.rect.y + v} * from->pitch) + picture.rect.x;
    };
    if (!DrawThroughSdl) {
        // Straight onto the screen, blended as SDL blends the sampled texture.
        const ToneWriter& writer = WriterFor(CurrentTone(true));
        Flush();
        for (int y = top; y < bottom; ++y) {
            auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(g.back->pixels) + int64_t{y} * g.back->pitch);
            for (int x = left; x < right; ++x) {
                int u, v;
                if (!source(x, y, u, v)) continue;
                const Uint32 rgb = pictureRow(v)[u] & 0xFFFFFFu;
                if (!keyed || rgb != 0) writer.Write(to + x, rgb);
            }
        }
        return;
    }
    if (!g.scratch) {
        g.scratch = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      kScreenWidth, kScreenHeight);
        if (!g.scratch) return;
    }
    const SDL_Rect box{0, 0, right - left, bottom - top};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(g.scratch, &box, &pixels, &pitch) != 0) return;
    for (int y = 0; y < box.h; ++y) {
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + int64_t{y} * pitch);
        for (int x = 0; x < box.w; ++x) {
            int u, v;
            if (!source(left + x, top + y, u, v)) {
                to[x] = 0;
                continue;
            }
            const Uint32 rgb = pictureRow(v)[u] & 0xFFFFFFu;
            to[x] = keyed && rgb == 0 ? 0u : rgb | 0xFF000000u;
        }
    }
    SDL_UnlockTexture(g.scratch);
    ApplyDrawState(g.scratch, true);
    Flush();
    const SDL_Rect dst{left, top, box.w, box.h};
    SDL_RenderCopy(g.renderer, g.scratch, &box, &dst);
}

// The screen span [first, last) that a span of `from` to `to` (doubles) covers.
void VisibleSpan(double from, double to, int screen, int& first, int& last) {
    if (!(from <= to)) {  // NaN from overflowing arithmetic: nothing to draw
        first = last = 0;
        return;
    }
    first = static_cast<int>(std::clamp(std::floor(from), 0.0, static_cast<double>(screen)));
    last = static_cast<int>(std::clamp(std::ceil(to), 0.0, static_cast<double>(screen)));
}

// A box or a one-pixel frame, far edges exclusive, clipped, in one colour.
template <class FillBox>
void BoxOrFrame(int64_t left, int64_t top, int64_t right, int64_t bottom, bool fill, const FillBox& box) {
    if (fill) {
        box(left, top, right, bottom);
        return;
    }
    // No pixel covered twice (blending would show it).
    box(left, top, right, top + 1);
    if (bottom - top > 1) box(left, bottom - 1, right, bottom);
    if (bottom - top > 2) {
        box(left, top + 1, left + 1, bottom - 1);
        if (right - left > 1) box(right - 1, top + 1, right, bottom - 1);
    }
}

bool ClipToScreen(int64_t& l, int64_t& t, int64_t& r, int64_t& b) {
    l = std::max<int64_t>(l, 0), t = std::max<int64_t>(t, 0);
    r = std::min<int64_t>(r, kScreenWidth), b = std::min<int64_t>(b, kScreenHeight);
    return r > l && b > t;
}

void FillOpaque(int64_t left, int64_t top, int64_t right, int64_t bottom, bool fill, Uint32 pixel) {
    BoxOrFrame(left, top, right, bottom, fill, [&](int64_t l, int64_t t, int64_t r, int64_t b) {
        if (!ClipToScreen(l, t, r, b)) return;
        if (l == 0 && t == 0 && r == kScreenWidth && b == kScreenHeight) DropPendingClear();
        Flush();
        FillPixels(SDL_Rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l), static_cast<int>(b - t)},
                   pixel);
    });
}

const char* Solid(int transparent) { return transparent ? "" : " solid"; }

}  // namespace

int DrawImageAtPoint(int x, int y, int picture, int transparent) {
    Logf("draw %d at %d,%d%s", picture, x, y, Solid(transparent));
    const Picture* found = FindPicture(picture);
    if (!found) return -1;
    if (!Rasterising() || BlendInvisible() || !EnsurePixels(*found->image)) return 0;
    DrawUnscaled(*found, 0, 0, found->rect.w, found->rect.h, x, y, transparent != 0, false);
    return 0;
}

int DrawImagePart(int x, int y, int srcX, int srcY, int width, int height, int picture, int transparent,
                  int turn) {
    Logf("draw part %d at %d,%d from %d,%d size %dx%d%s%s", picture, x, y, srcX, srcY, width, height,
         Solid(transparent), turn ? " turned" : "");
    const Picture* found = FindPicture(picture);
    if (!found) return -1;
    if (!Rasterising() || BlendInvisible() || !EnsurePixels(*found->image)) return 0;
    // The asked rectangle clipped to the picture; what remains keeps its place.
    const int64_t x0 = std::max<int64_t>(srcX, 0), x1 = std::min<int64_t>(int64_t{srcX} + width, found->rect.w);
    const int64_t y0 = std::max<int64_t>(srcY, 0), y1 = std::min<int64_t>(int64_t{srcY} + height, found->rect.h);
    if (x1 <= x0 || y1 <= y0) return 0;
    const int64_t dx = turn ? int64_t{x} + (int64_t{srcX} + width - x1) : int64_t{x} + (x0 - srcX);
    const int64_t dy = int64_t{y} + (y0 - srcY);
    DrawUnscaled(*found, x0, y0, x1 - x0, y1 - y0, dx, dy, transparent != 0, turn != 0);
    return 0;
}

int DrawImageFileOnce(int x, int y, const char* file, int transparent) {
    const int picture = LoadImageFile(file);
    if (picture == -1) return -1;
    DrawImageAtPoint(x, y, picture, transparent);
    DeleteImage(picture, 0);
    return 0;
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int picture, int transparent) {
    Logf("stretch %d %d,%d-%d,%d%s", picture, x1, y1, x2, y2, Solid(transparent));
    const Picture* found = FindPicture(picture);
    if (!found) return -1;
    if (!Rasterising() || BlendInvisible() || x1 == x2 || y1 == y2 || !EnsurePixels(*found->image)) return 0;
    // Reversed corners mirror the picture on that axis.
    const bool flipX = x2 < x1, flipY = y2 < y1;
    const double left = std::min(x1, x2), top = std::min(y1, y2);
    const double width = std::abs(static_cast<double>(x2) - x1), height = std::abs(static_cast<double>(y2) - y1);
    int firstX, lastX, firstY, lastY;
    VisibleSpan(left, left + width, kScreenWidth, firstX, lastX);
    VisibleSpan(top, top + height, kScreenHeight, firstY, lastY);
    if (lastX <= firstX || lastY <= firstY) return 0;
    // Nearest-neighbour source column of each screen column, and row of each row.
    const int pw = found->rect.w, ph = found->rect.h;
    auto sample = [](int screen, double start, double length, int size, bool flip) {
        const double at = std::floor((screen + 0.5 - start) * size / length);
        const int index = static_cast<int>(std::clamp(at, 0.0, size - 1.0));
        return flip ? size - 1 - index : index;
    };
    std::vector<int> columns(static_cast<size_t>(lastX - firstX)), rows(static_cast<size_t>(lastY - firstY));
    for (int x = firstX; x < lastX; ++x) columns[x - firstX] = sample(x, left, width, pw, flipX);
    for (int y = firstY; y < lastY; ++y) rows[y - firstY] = sample(y, top, height, ph, flipY);
    DrawSampled(*found, transparent != 0, firstX, firstY, lastX, lastY, [&](int x, int y, int& u, int& v) {
        u = columns[x - firstX];
        v = rows[y - firstY];
        return true;
    });
    return 0;
}

int DrawImageRotatedAboutPoint(int x, int y, int cx, int cy, double scale, double radians, int picture,
                               int transparent, int turn) {
    Logf("rotate %d at %d,%d pivot %d,%d scale %g angle %g%s%s", picture, x, y, cx, cy, scale, radians,
         Solid(transparent), turn ? " turned" : "");
    const Picture* found = FindPicture(picture);
    if (!found) return -1;
    if (!Rasterising() || BlendInvisible() || !EnsurePixels(*found->image)) return 0;
    if (!std::isfinite(scale) || !std::isfinite(radians) || scale == 0.0) return 0;
    // Screen point = (x, y) + turn(scale * (picture point - (cx, cy))), clockwise with y down.
    // A negative scale comes out as the same picture turned half a circle more.
    const double c = std::cos(radians), s = std::sin(radians);
    const double w = found->rect.w, h = found->rect.h;
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int corner = 0; corner < 4; ++corner) {
        const double u = (((corner & 1) ? w : 0.0) - cx) * scale, v = (((corner & 2) ? h : 0.0) - cy) * scale;
        const double sx = x + (u * c - v * s), sy = y + (u * s + v * c);
        minX = std::min(minX, sx), maxX = std::max(maxX, sx);
        minY = std::min(minY, sy), maxY = std::max(maxY, sy);
    }
    int firstX, lastX, firstY, lastY;
    VisibleSpan(minX, maxX, kScreenWidth, firstX, lastX);
    VisibleSpan(minY, maxY, kScreenHeight, firstY, lastY);
    const bool mirrored = turn != 0;
    DrawSampled(*found, transparent != 0, firstX, firstY, lastX, lastY, [&](int sx, int sy, int& u, int& v) {
        // Back from the screen pixel's centre to the picture: turn the other way, unscale.
        const double dx = sx + 0.5 - x, dy = sy + 0.5 - y;
        const double pu = (dx * c + dy * s) / scale + cx, pv = (dy * c - dx * s) / scale + cy;
        if (!(pu >= 0.0 && pu < w && pv >= 0.0 && pv < h)) return false;
        u = static_cast<int>(pu);
        v = static_cast<int>(pv);
        if (mirrored) u = found->rect.w - 1 - u;
        return true;
    });
    return 0;
}

int DrawRectangle(int x1, int y1, int x2, int y2, unsigned int colour, int fill) {
    Logf("rect %d,%d-%d,%d colour %06x%s", x1, y1, x2, y2, colour & 0xFFFFFFu, fill ? "" : " outline");
    if (!Rasterising() || BlendInvisible()) return 0;
    // The far edges are exclusive; reversed corners describe the same box.
    const int64_t left = std::min(x1, x2), right = std::max(x1, x2);
    const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (right <= left || bottom <= top) return 0;
    Graphics& g = G();
    // Alpha 255 gives the same pixels as an opaque fill, which SDL does many
    // times faster than its per-pixel blend (a full-screen sky every frame).
    const bool blended = g.blendMode == 1 && g.blendValue < 255;
    const Uint8 r = static_cast<Uint8>(((colour >> 16) & 255u) * g.tintR / 255u);
    const Uint8 gr = static_cast<Uint8>(((colour >> 8) & 255u) * g.tintG / 255u);
    const Uint8 b = static_cast<Uint8>((colour & 255u) * g.tintB / 255u);
    if (!blended && !DrawThroughSdl) {
        // Straight into the surface: the renderer's queue costs as much again.
        FillOpaque(left, top, right, bottom, fill != 0, SDL_MapRGB(g.back->format, r, gr, b));
        return 0;
    }
    SDL_SetRenderDrawColor(g.renderer, r, gr, b, blended ? g.blendValue : 255);
    SDL_SetRenderDrawBlendMode(g.renderer, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    Flush();  // a pending clear goes first
    BoxOrFrame(left, top, right, bottom, fill != 0, [&](int64_t l, int64_t t, int64_t r, int64_t b) {
        if (!ClipToScreen(l, t, r, b)) return;
        const SDL_Rect rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l),
                            static_cast<int>(b - t)};
        SDL_RenderFillRect(g.renderer, &rect);
    });
    return 0;
}

unsigned int PackColour(int r, int g, int b) {
    return (unsigned{Clamp255(r)} << 16) | (unsigned{Clamp255(g)} << 8) | unsigned{Clamp255(b)};
}

int SetBlendMode(int mode, int value) {
    Graphics& g = G();
    g.blendMode = mode == 1 ? 1 : 0;  // an unknown mode draws opaque
    g.blendValue = Clamp255(value);
    Logf("blend %d %d", g.blendMode, int{g.blendValue});
    return 0;
}

int SetDrawTint(int r, int g, int b) {
    Graphics& state = G();
    state.tintR = Clamp255(r), state.tintG = Clamp255(g), state.tintB = Clamp255(b);
    Logf("tint %d,%d,%d", int{state.tintR}, int{state.tintG}, int{state.tintB});
    return 0;
}
