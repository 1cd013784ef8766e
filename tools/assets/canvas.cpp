/*
 * Paints placeholder art into a float RGB buffer and hands it to SDL as a 24-bit surface. Shapes
 * are signed-distance functions that Shape samples at pixel centres for anti-aliased coverage.
 * Every painting call ends in Blend, which keeps to the clip rectangle set by Clip or Unclip. Text
 * goes through SDL_ttf with a font file that StartText finds once, and a size-keyed font cache
 * behind a mutex is shared by all threads. Opaque and ToSurface quantise pixels the same way,
 * snapping near-black to the transparent black.
 */
#include "canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

// Only '#' with six hex digits of either case is read. The digits build one 24-bit number, two
// digits per channel: "#ff8000" gives r = 1, g = 128/255 ≈ 0.50, b = 0.
Colour ParseColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return {};
    unsigned v = 0;
    for (size_t i = 1; i < 7; ++i) {
        const char ch = text[i];
        unsigned d;
        if (ch >= '0' && ch <= '9') d = static_cast<unsigned>(ch - '0');
        else if (ch >= 'a' && ch <= 'f') d = static_cast<unsigned>(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F') d = static_cast<unsigned>(ch - 'A' + 10);
        else return {};
        v = v * 16 + d;
    }
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
}

Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour Scale(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Colour Lighter(Colour c, float t) { return Mix(c, {1, 1, 1}, t); }
Colour Darker(Colour c, float t) {
    // A dark shade must stay visible: pure black would be a hole in the sprite.
    return Mix(c, {0.06f, 0.06f, 0.1f}, t);
}

// --- distances ---------------------------------------------------------------------

float CircleDistance(Vec p, Vec c, float r) { return std::hypot(p.x - c.x, p.y - c.y) - r; }

// Scales the offset so the ellipse becomes a unit circle, then turns the radial excess back into
// pixels with the smaller radius. The result is exact on the outline but not away from it: with rx
// = 4 and ry = 2, a point 8 right of the centre gives (2 − 1) × 2 = 2.
float EllipseDistance(Vec p, Vec c, float rx, float ry) {
    const float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
    return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
}

// Shrinks the box by corner, measures, then grows by corner, which rounds its corners. With hw =
// 5, hh = 3 and no corner, offset (7, 0) gives 2; offset (1, 1) gives qx = −4, qy = −2, so −2.
float BoxDistance(Vec p, Vec c, float hw, float hh, float corner) {
    const float qx = std::fabs(p.x - c.x) - hw + corner;
    const float qy = std::fabs(p.y - c.y) - hh + corner;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - corner;
}

// h is where p projects onto a–b, clamped to the ends, so past either end the distance is to that
// end point. A zero-length segment becomes a circle at a.
float SegmentDistance(Vec p, Vec a, Vec b, float r) {
    const float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    const float len2 = bx * bx + by * by;
    const float h = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - bx * h, py - by * h) - r;
}

// The unsigned distance is the nearest edge, kept squared and rooted once at the end. The sign
// comes from a crossing test that flips s at each qualifying edge, so a point inside ends
// negative. Each vertex i is paired with the one before it, j, starting with the last vertex.
float PolygonDistance(Vec p, const std::vector<Vec>& v) {
    const size_t n = v.size();
    // Fewer than three points enclose nothing, so every point counts as far outside.
    if (n < 3) return 1e9f;
    float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = p.x - v[i].x, wy = p.y - v[i].y;
        const float len2 = ex * ex + ey * ey;
        const float h = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
        const float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// --- canvas ------------------------------------------------------------------------

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      px_(static_cast<size_t>(width_) * height_ * 3, 0.0f) {
    Unclip();
}

void Canvas::Clip(int x, int y, int w, int h) {
    cx0_ = std::clamp(x, 0, width_);
    cy0_ = std::clamp(y, 0, height_);
    cx1_ = std::clamp(x + w, 0, width_);
    cy1_ = std::clamp(y + h, 0, height_);
}

void Canvas::Unclip() {
    cx0_ = 0;
    cy0_ = 0;
    cx1_ = width_;
    cy1_ = height_;
}

void Canvas::Copy(int sx, int sy, int w, int h, int dx, int dy) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int fx = sx + i, fy = sy + j, tx = dx + i, ty = dy + j;
            if (fx < 0 || fy < 0 || fx >= width_ || fy >= height_ || tx < 0 || ty < 0 || tx >= width_ || ty >= height_)
                continue;
            const float* from = &px_[(static_cast<size_t>(fy) * width_ + fx) * 3];
            float* to = &px_[(static_cast<size_t>(ty) * width_ + tx) * 3];
            std::copy(from, from + 3, to);
        }
}

// Drops pixels outside [cx0_, cx1_) × [cy0_, cy1_). Alpha of zero or less does nothing, and alpha
// above 1 is cut to 1. With p = 0.2, c.r = 1 and a = 0.5, the channel becomes 0.6.
void Canvas::Blend(int x, int y, Colour c, float a) {
    if (x < cx0_ || y < cy0_ || x >= cx1_ || y >= cy1_ || a <= 0) return;
    a = std::min(a, 1.0f);
    float* p = &px_[(static_cast<size_t>(y) * width_ + x) * 3];
    p[0] += (c.r - p[0]) * a;
    p[1] += (c.g - p[1]) * a;
    p[2] += (c.b - p[2]) * a;
}

void Canvas::FillRect(int x, int y, int w, int h, Colour c, float alpha) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Blend(i, j, c, alpha);
}

void Canvas::Outline(int x, int y, int w, int h, Colour c, int t) {
    FillRect(x, y, w, t, c);
    FillRect(x, y + h - t, w, t, c);
    FillRect(x, y + t, t, h - 2 * t, c);
    FillRect(x + w - t, y + t, t, h - 2 * t, c);
}

void Canvas::VerticalGradient(int x, int y, int w, int h, Colour top, Colour bottom) {
    for (int j = 0; j < h; ++j) {
        // Dividing by h − 1 makes the first row exactly top and the last row exactly bottom: h = 5
        // gives 0, 0.25, 0.5, 0.75, 1. A single row takes top.
        const Colour c = Mix(top, bottom, h > 1 ? static_cast<float>(j) / (h - 1) : 0.0f);
        for (int i = 0; i < w; ++i) Blend(x + i, y + j, c, 1);
    }
}

void Canvas::HorizontalGradient(int x, int y, int w, int h, Colour left, Colour right) {
    for (int i = 0; i < w; ++i) {
        const Colour c = Mix(left, right, w > 1 ? static_cast<float>(i) / (w - 1) : 0.0f);
        for (int j = 0; j < h; ++j) Blend(x + i, y + j, c, 1);
    }
}

// The bounds are widened by one pixel each way so the soft edge just outside them is painted. They
// are then cut to the clip rectangle before sampling.
void Canvas::Shape(float x0, float y0, float x1, float y1, const Distance& d, Colour c, float alpha) {
    const int ix0 = std::max(cx0_, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(cy0_, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(cx1_, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(cy1_, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            const float dist = d({x + 0.5f, y + 0.5f});
            // Coverage ramps over one pixel: a distance of −0.5 or less gives full cover, 0 gives
            // half and 0.5 or more gives none. The cover then scales alpha.
            const float cover = std::clamp(0.5f - dist, 0.0f, 1.0f);
            if (cover > 0) Blend(x, y, c, cover * alpha);
        }
}

namespace {

constexpr uint8_t kFaintest = 6;

// A pixel as the file stores it. The faint tail of a glow or soft edge over
// black would show as a dark ring, since only pure black is transparent in
// the game: it becomes that black.
void Quantise(const float* p, uint8_t* out) {
    for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(std::lround(std::clamp(p[k], 0.0f, 1.0f) * 255.0f));
    if (out[0] <= kFaintest && out[1] <= kFaintest && out[2] <= kFaintest) out[0] = out[1] = out[2] = 0;
}

}  // namespace

// A pixel off the canvas counts as transparent. Inside, the pixel goes through the same Quantise
// as ToSurface, so the answer matches the written file.
bool Canvas::Opaque(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    uint8_t out[3];
    Quantise(&px_[(static_cast<size_t>(y) * width_ + x) * 3], out);
    return out[0] != 0 || out[1] != 0 || out[2] != 0;
}

SDL_Surface* Canvas::ToSurface() const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return nullptr;
    auto* rows = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = rows + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < width_; ++x) Quantise(&px_[(static_cast<size_t>(y) * width_ + x) * 3], row + x * 3);
    }
    return s;
}

// --- text --------------------------------------------------------------------------

namespace {

std::mutex textLock;
std::string fontFile;
// Fonts keyed by point size. A failed open is stored as null and is not retried until StopText
// clears the map.
std::map<int, TTF_Font*> fonts;

std::string MatchFont(const char* pattern) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return {};
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string file;
    if (match) {
        FcChar8* f = nullptr;
        FcChar8* family = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
            // fontconfig always answers with something; take only the family asked for.
            const std::string want(pattern, std::string(pattern).find(':'));
            if (std::string(reinterpret_cast<char*>(family)).find(want) != std::string::npos)
                file = reinterpret_cast<char*>(f);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return file;
}

TTF_Font* FontOfSize(int size) {   // textLock held
    auto it = fonts.find(size);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile.c_str(), size);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts[size] = f;
    return f;
}

// Coverage of the rendered text, row-major, with its size.
std::vector<uint8_t> RenderCoverage(const std::string& text, int size, int& w, int& h) {
    std::lock_guard<std::mutex> lock(textLock);
    w = h = 0;
    TTF_Font* f = FontOfSize(size);
    if (!f || text.empty()) return {};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return {};
    // Converting to ARGB8888 puts alpha in the top byte of each 32-bit pixel, which the shift
    // below reads. The text was rendered in white, so alpha alone carries the glyph shapes.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return {};
    w = argb->w;
    h = argb->h;
    std::vector<uint8_t> cover(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < w; ++x) cover[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_FreeSurface(argb);
    return cover;
}

}  // namespace

// The font file is chosen before SDL_ttf starts, so a missing font fails early. The second family
// is tried only when the first yields no file.
bool StartText() {
    if (!FcInit()) return false;
    fontFile = MatchFont("DejaVu Sans:bold");
    if (fontFile.empty()) fontFile = MatchFont("IPAGothic:regular");
    if (fontFile.empty()) return false;
    return TTF_Init() == 0;
}

void StopText() {
    for (auto& [size, f] : fonts)
        if (f) TTF_CloseFont(f);
    fonts.clear();
    TTF_Quit();
    FcFini();
}

int TextWidth(const std::string& text, int size) {
    std::lock_guard<std::mutex> lock(textLock);
    TTF_Font* f = FontOfSize(size);
    int w = 0, h = 0;
    if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int TextHeight(int size) {
    std::lock_guard<std::mutex> lock(textLock);
    TTF_Font* f = FontOfSize(size);
    return f ? TTF_FontHeight(f) : size;
}

void Canvas::Text(int x, int y, const std::string& text, int size, Colour c, bool outline) {
    int w = 0, h = 0;
    const std::vector<uint8_t> cover = RenderCoverage(text, size, w, h);
    if (cover.empty()) return;
    // The recorded box is the text plus one rim pixel on each side, cut to the clip. A box clipped
    // away entirely is not recorded.
    const int x0 = std::max(x - 1, cx0_), y0 = std::max(y - 1, cy0_);
    const int x1 = std::min(x + w + 1, cx1_), y1 = std::min(y + h + 1, cy1_);
    if (x1 > x0 && y1 > y0) texts_.push_back({x0, y0, x1 - x0, y1 - y0});
    if (outline) {
        // A dark rim keeps words readable on any backdrop and off pure black.
        const Colour rim = Scale(c, 0.18f);
        // The rim is the coverage grown by one pixel. Each pixel of the (w + 2) × (h + 2) area
        // takes the largest coverage in its 3 × 3 neighbourhood, so a fully covered glyph pixel
        // gives its empty neighbours a full rim.
        for (int j = -1; j <= h; ++j)
            for (int i = -1; i <= w; ++i) {
                int best = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int u = i + dx, v = j + dy;
                        if (u >= 0 && v >= 0 && u < w && v < h) best = std::max<int>(best, cover[static_cast<size_t>(v) * w + u]);
                    }
                if (best) Blend(x + i, y + j, rim, best / 255.0f);
            }
    }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const uint8_t a = cover[static_cast<size_t>(j) * w + i];
            if (a) Blend(x + i, y + j, c, a / 255.0f);
        }
}

// Counts down one size at a time and never goes below 6. The text may therefore still overflow
// when even size 6 does not fit.
int FittedTextSize(const std::string& text, int w, int h, int size, bool outline) {
    int s = std::max(size, 6);
    // Adds two pixels of width for the rim. The height test allows a quarter of the size extra, so
    // s = 20 in a 20-pixel box passes while TextHeight(20) ≤ 25.
    const int margin = outline ? 2 : 0;
    while (s > 6 && (TextWidth(text, s) + margin > w || TextHeight(s) > h + s / 4)) --s;
    return s;
}

// Centres by integer halves of the leftover space. These go negative when the text overflows, and
// Blend's clip then trims it.
void Canvas::TextFitted(int x, int y, int w, int h, const std::string& text, int size, Colour c, bool outline) {
    if (text.empty()) return;
    const int s = FittedTextSize(text, w, h, size, outline);
    const int tw = TextWidth(text, s), th = TextHeight(s);
    Text(x + (w - tw) / 2, y + (h - th) / 2, text, s, c, outline);
}
