/*
 * Paints each picture row of the manifest onto a Canvas sheet and saves the sheet as an image.
 * PaintPicture looks up the row's kind in a table of painters. Most painters walk the sheet's
 * across × down pieces left to right and top to bottom, clip the canvas to each piece, and draw
 * into it. Vector parts go through Pen, which maps pixels into a piece's unit space, undoes the
 * piece's animation transform and hands pixel distances to Canvas::Shape. DrawShape holds the
 * named shapes shared by sprites, badges and cards, and the random layers seed Rng from a hash of
 * the file path, so a file comes out the same on every run.
 */
#include "pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

constexpr float kPi = 3.14159265358979f;
const Colour kWhite{0.97f, 0.97f, 1.0f};
const Colour kInk{0.08f, 0.08f, 0.16f};     // eyes and holes: dark, but never the transparent black
const Colour kSkin{1.0f, 0.89f, 0.8f};
const Colour kBrown{0.62f, 0.42f, 0.25f};
const Colour kFlame{1.0f, 0.62f, 0.2f};

// Each comma-separated item goes through ParseColour; an empty text falls back to white, so Pick
// always has at least one colour to cycle through.
std::vector<Colour> ColourList(const std::string& text) {
    std::vector<Colour> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) out.push_back(ParseColour(item));
    if (out.empty()) out.push_back(kWhite);
    return out;
}

// Cycles through the list: with three colours, piece 4 takes colour 1.
const Colour& Pick(const std::vector<Colour>& list, int i) { return list[static_cast<size_t>(i) % list.size()]; }

// A missing word falls back, so optional arguments can be left off the end of a row.
std::string Arg(const AssetRow& row, size_t i, const std::string& fallback = "") {
    return i < row.args.size() ? row.args[i] : fallback;
}

// An out-of-range index gives an empty label, which the painters treat as no text.
std::string Label(const AssetRow& row, int i) {
    return i >= 0 && static_cast<size_t>(i) < row.labels.size() ? row.labels[static_cast<size_t>(i)] : "";
}

// Standard rotation by a; with y pointing down, as in these unit spaces, a positive angle turns
// clockwise on screen.
Vec Rotate(Vec p, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Alternates outer and inner radius over 2 × points vertices, each π/points apart, starting
// straight up (−π/2, y down) plus turn: StarPoints(5, 1, 0.4, 0) gives 10 vertices, the first at
// (0, −1).
std::vector<Vec> StarPoints(int points, float outer, float inner, float turn) {
    std::vector<Vec> v;
    for (int k = 0; k < points * 2; ++k) {
        const float a = turn - kPi / 2 + k * kPi / points;
        const float r = (k % 2) ? inner : outer;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

// Scales about the origin, then moves; used for the smaller, lighter copies drawn inside a shape.
std::vector<Vec> Scaled(std::vector<Vec> v, float k, Vec shift = {}) {
    for (Vec& p : v) p = {p.x * k + shift.x, p.y * k + shift.y};
    return v;
}

// Drawing in a piece's own unit space: [-1, 1] across both axes (stretched to
// the piece), or square units on the short side when `iso`.
class Pen {
public:
    // sx_ and sy_ are pixels per unit on each axis. With iso both take half the short side, so a
    // 40 × 120 piece gets 20 pixels per unit and spans ±1 across but ±3 down.
    Pen(Canvas& canvas, float x, float y, float w, float h, bool iso = false)
        : cv_(canvas), x_(x), y_(y), w_(w), h_(h) {
        cx_ = x + w / 2;
        cy_ = y + h / 2;
        sx_ = iso ? std::min(w, h) / 2 : w / 2;
        sy_ = iso ? std::min(w, h) / 2 : h / 2;
    }
    // Replaces the previous transform rather than adding to it; ToUnit inverts whatever was set
    // last.
    void Transform(float rot, float scale, Vec shift = {}, bool mirror = false) {
        rot_ = rot;
        scale_ = scale;
        shift_ = shift;
        mirror_ = mirror;
    }
    // Unit extents: with iso on a 40 × 120 piece HalfWidth is 1 and HalfHeight 3; without iso both
    // are 1.
    float HalfWidth() const { return w_ / 2 / sx_; }    // unit extents of the piece
    float HalfHeight() const { return h_ / 2 / sy_; }

    // Inverts the drawing transform: centre the pixel and divide by the half-sizes, undo the
    // mirror, rotate back, then divide out scale and subtract shift. A shape at unit (0, 0) with
    // shift {0, 0.06} therefore shows 0.06 × scale units lower.
    Vec ToUnit(Vec p) const {
        Vec u{(p.x - cx_) / sx_, (p.y - cy_) / sy_};
        if (mirror_) u.x = -u.x;
        u = Rotate(u, -rot_);
        return {u.x / scale_ - shift_.x, u.y / scale_ - shift_.y};
    }
    // Shapes measure distance in units; this factor turns them into pixels. A 40 × 40 piece at
    // scale 0.96 has 19.2 pixels per unit.
    float PixelsPerUnit() const { return std::min(sx_, sy_) * scale_; }
    // A point given in the piece's own pixels (its top-left is 0, 0), whatever
    // the piece's animation transform: for parts that must land on a fixed place.
    Vec PiecePoint(float px, float py) const { return ToUnit({x_ + px, y_ + py}); }
    float PieceHeight() const { return h_; }

    // Samples the distance at each pixel's unit position over the whole piece rectangle, and
    // multiplies it by PixelsPerUnit, so the distances Shape receives are in pixels whatever the
    // piece's size or scale.
    void Fill(const std::function<float(Vec)>& d, Colour c, float alpha = 1) {
        const float k = PixelsPerUnit();
        cv_.Shape(x_, y_, x_ + w_, y_ + h_, [&](Vec p) { return d(ToUnit(p)) * k; }, c, alpha);
    }
    void Circle(Vec c, float r, Colour col, float a = 1) {
        Fill([=](Vec p) { return CircleDistance(p, c, r); }, col, a);
    }
    // The point is moved to the ellipse's centre and turned back by turn before measuring, so turn
    // tilts the ellipse about its own centre.
    void Ellipse(Vec c, float rx, float ry, Colour col, float a = 1, float turn = 0) {
        Fill([=](Vec p) { return EllipseDistance(Rotate({p.x - c.x, p.y - c.y}, -turn), {}, rx, ry); }, col, a);
    }
    // The corner is capped at both half-sizes, so a large corner rounds the box into a capsule or
    // a circle.
    void Box(Vec c, float hw, float hh, float corner, Colour col, float a = 1) {
        Fill([=](Vec p) { return BoxDistance(p, c, hw, hh, std::min({corner, hw, hh})); }, col, a);
    }
    // A capsule: every point within r of the segment from a to b.
    void Seg(Vec a, Vec b, float r, Colour col, float alpha = 1) {
        Fill([=](Vec p) { return SegmentDistance(p, a, b, r); }, col, alpha);
    }
    // The distance to the circle's outline minus half the thickness gives a band t wide, centred
    // on radius r.
    void Ring(Vec c, float r, float t, Colour col, float a = 1) {
        Fill([=](Vec p) { return std::fabs(CircleDistance(p, c, r)) - t / 2; }, col, a);
    }
    // pts is captured by reference and read only while this Fill call runs.
    void Poly(const std::vector<Vec>& pts, Colour col, float a = 1) {
        Fill([&pts](Vec p) { return PolygonDistance(p, pts); }, col, a);
    }
    // A soft light: strongest at the centre, gone at radius r.
    void Glow(Vec c, float r, Colour col, float strength) {
        // Unlike Fill, Glow blends pixel by pixel at strength × (1 − d)², where d is the distance
        // from c over r in units; halfway out gives a quarter of the strength. It covers the whole
        // piece rectangle and samples pixel centres.
        const int x0 = static_cast<int>(x_), y0 = static_cast<int>(y_);
        for (int y = y0; y < static_cast<int>(y_ + h_); ++y)
            for (int x = x0; x < static_cast<int>(x_ + w_); ++x) {
                const Vec u = ToUnit({x + 0.5f, y + 0.5f});
                const float d = std::hypot(u.x - c.x, u.y - c.y) / r;
                if (d < 1) cv_.Blend(x, y, col, strength * (1 - d) * (1 - d));
            }
    }

private:
    Canvas& cv_;
    float x_, y_, w_, h_, cx_, cy_, sx_, sy_;
    float rot_ = 0, scale_ = 1;
    Vec shift_;
    bool mirror_ = false;
};

// --- sprites -------------------------------------------------------------------------

struct Piece {
    // index and count place the piece within its sheet; a sheet of one piece has count 1.
    int index = 0, count = 1;
    float t = 0;           // 0 .. 1 across the animation
    float wave = 0;        // sin of the phase
};

// An enemy bullet: a dark rim, the coloured body and a white-hot core, so it
// reads on any sky and never passes for one of the heroine's own shots.
void DrawBullet(Pen& p, const std::function<float(Vec)>& outer, Colour c) {
    // px is units per pixel, so insets written as multiples of px are pixel widths whatever the
    // bullet's size.
    const float px = 1 / p.PixelsPerUnit();
    // On a 16 × 16 piece at scale near 0.96 there are about 7.7 pixels per unit, so 0.05 units is
    // about 0.4 pixels and the rim is 1.5 pixels. On a 64 × 64 piece 0.05 units is about 1.54
    // pixels, and larger pieces grow past that.
    const float rim = std::max(1.5f, 0.05f / px) * px;   // 1.5 pixels, more on big bullets
    // Adding to a distance shrinks the shape, so each later fill is an inset of the one before:
    // dark rim, body, a lighter inner band, then the white core.
    p.Fill(outer, Mix(c, kInk, 0.78f));
    p.Fill([&](Vec q) { return outer(q) + rim; }, Lighter(c, 0.35f));
    // This second inset is at least 1.2 pixels wide, or 0.2 units on large bullets.
    p.Fill([&](Vec q) { return outer(q) + rim + std::max(0.2f, 1.2f * px); }, Lighter(c, 0.6f));
    // The core is the body's inset cut down to a centred circle of radius 0.5 units, so it never
    // touches the rim.
    p.Fill([&](Vec q) { return std::max(outer(q) + rim, CircleDistance(q, {0, 0}, 0.5f)); }, kWhite);
}

// The Lamplighter's great lantern (stage 2's boss): purple paper lit from within
// by bottled moonlight, a face on the light and a bright rim, so that it reads
// on the grey sky, on the moon and among the bullets. Laid out in the piece's
// own pixels: the paper spans x cx +- halfW and y bodyTop .. bodyTop + bodyH,
// with its caps and handle ring above and below, whatever the piece's
// animation transform, so the body stays where the boss is hit.
enum class LanternMood { kCalm, kGrin, kStartled, kCross };

const Colour kLanternRim{0.86f, 0.98f, 1.0f};
const Colour kMoonlight{0.97f, 0.95f, 1.0f};
const Colour kLanternInk{0.17f, 0.06f, 0.32f};
const Colour kLanternIron{0.4f, 0.35f, 0.55f};   // caps and chain: dimmer than the rim, they are not the target

void DrawLantern(Pen& p, float cx, float bodyTop, float halfW, float bodyH, Colour paper, LanternMood mood, float glow) {
    // Sizes below are written in piece pixels and multiplied by k; at() places a point given in
    // piece pixels, whatever the pen's transform.
    const float k = 1 / p.PixelsPerUnit();   // units per pixel
    auto at = [&p](float x, float y) { return p.PiecePoint(x, y); };
    const float bodyBottom = bodyTop + bodyH, my = bodyTop + bodyH / 2;
    // The handle ring sits 5 pixels above the paper, and the caps straddle each end of the paper,
    // each 0.55 of the half-width wide.
    p.Ring(at(cx, bodyTop - 5), 2.2f * k, 1.4f * k, kLanternIron);
    p.Box(at(cx, bodyTop - 1.75f), halfW * 0.55f * k, 1.9f * k, 0.8f * k, kLanternIron);
    p.Box(at(cx, bodyBottom + 1.75f), halfW * 0.55f * k, 1.9f * k, 0.8f * k, kLanternIron);
    const Vec mid = at(cx, my);
    // hw and hh are the paper's half-sizes in units; rim is two pixels.
    const float hw = halfW * k, hh = bodyH / 2 * k, rim = 2 * k;
    // A barrel: an ellipse taller than the body, cut flat at the caps.
    auto body = [=](float inset) {
        return [=](Vec q) {
            return std::max(EllipseDistance(q, mid, hw - inset, hh * 1.45f - inset), std::fabs(q.y - mid.y) - (hh - inset));
        };
    };
    p.Fill(body(0), kLanternRim);
    p.Fill(body(rim), paper);
    // Ribs fall every 6 pixels, starting 6 below the top and stopping short of the last 4 pixels;
    // each is one pixel thick and clipped to the paper. With bodyH 29 they fall at bodyTop + 6,
    // 12, 18 and 24.
    for (float y = bodyTop + 6; y < bodyBottom - 4; y += 6) {   // the paper's ribs
        const Vec r = at(cx, y);
        const auto inside = body(rim);
        p.Fill([=](Vec q) { return std::max(std::fabs(q.y - r.y) - 0.5f * k, inside(q)); }, Darker(paper, 0.35f), 0.8f);
    }
    // The light inside, brighter in some pieces: the flame flickers.
    p.Ellipse(mid, hw * 0.72f, hh * 0.66f, Mix(paper, kMoonlight, 0.55f));
    // glow is 1 at the first piece, so the core is 4% of the half-sizes larger there than where
    // glow is 0.
    p.Ellipse(mid, hw * (0.54f + 0.04f * glow), hh * (0.5f + 0.04f * glow), kMoonlight);
    // The face, in the piece's pixels from the middle of the light.
    auto face = [&](float dx, float dy) { return at(cx + dx, my + dy); };
    // The eyes sit 30% of the half-width to either side of the middle, and a tenth of the body
    // height above it.
    const float ex = halfW * 0.3f, ey = -bodyH * 0.1f;
    for (float side : {-1.0f, 1.0f}) {
        const Vec eye = face(side * ex, ey);
        if (mood == LanternMood::kGrin) {   // sly: half-lidded under lids that slant toward the middle
            const float r = 2.3f * k;
            p.Fill([=](Vec q) { return std::max(CircleDistance(q, eye, r), eye.y - 0.2f * r - q.y); }, kLanternInk);
            // The lid runs from 2.6 pixels outside the eye to 2.6 pixels inside it, higher at the
            // outer end, so both lids slope down toward the middle.
            p.Seg(face(side * (ex + 2.6f), ey - 1.4f), face(side * (ex - 2.6f), ey - 0.2f), 0.7f * k, kLanternInk);
            continue;
        }
        // The other moods draw an open eye with a white highlight up and to the left; startled
        // eyes are 2.6 pixels wide instead of 2.1.
        p.Circle(eye, (mood == LanternMood::kStartled ? 2.6f : 2.1f) * k, kLanternInk);
        p.Circle(face(side * ex - 0.7f, ey - 0.8f), 0.7f * k, kWhite);
        if (mood == LanternMood::kCross)   // brows down toward the middle
            p.Seg(face(side * (ex + 2.6f), ey - 4.2f), face(side * (ex - 2.2f), ey - 2.6f), 0.75f * k, kLanternInk);
    }
    // The mouth sits 17% of the body height below the middle.
    const float mouthY = bodyH * 0.17f;
    if (mood == LanternMood::kStartled) {
        p.Ellipse(face(0, mouthY), 2.0f * k, 2.6f * k, kLanternInk);
    } else if (mood == LanternMood::kCross) {
        p.Seg(face(-4, mouthY), face(4, mouthY), 1.1f * k, kLanternInk);
    } else {   // a smile, wide when it grins
        const float w = mood == LanternMood::kGrin ? halfW * 0.42f : halfW * 0.28f;
        // The smile is part of a ring of radius w centred 0.6w above the mouth line; the cut at
        // c.y + 0.35w keeps only what lies below that, so the arc curves up at its ends.
        const Vec c = face(0, mouthY - w * 0.6f);
        p.Fill([=](Vec q) { return std::max(std::fabs(CircleDistance(q, c, w * k)) - 0.6f * k, c.y + w * k * 0.35f - q.y); },
               kLanternInk);
    }
}

// A hanging chain of small links down x cx from y0 to y1, in the piece's pixels.
void DrawChain(Pen& p, float cx, float y0, float y1) {
    // Links fall every 5 pixels, from 3 below y0 until y1 is passed. Even links are face-on rings
    // and odd links are edge-on bars 6 pixels long, so neighbours overlap.
    const float k = 1 / p.PixelsPerUnit();
    int link = 0;
    for (float y = y0 + 3; y < y1; y += 5, ++link) {
        const Vec c = p.PiecePoint(cx, y);
        if (link % 2 == 0) {   // a link seen face on: a ring, open in the middle
            p.Fill([=](Vec q) { return std::fabs(EllipseDistance(q, c, 1.6f * k, 2.8f * k)) - 0.55f * k; }, kLanternIron);
        } else {               // one seen edge on: a bar
            p.Seg(p.PiecePoint(cx, y - 3), p.PiecePoint(cx, y + 3), 0.7f * k, kLanternIron);
        }
    }
}

// Draws one named shape in the pen's unit space, and returns false for a name it does not know;
// each caller turns that into an error. The four bullet names return early through DrawBullet and
// ignore the animation. The others may read t, wave and f, so successive pieces move.
bool DrawShape(Pen& p, const std::string& name, Colour c, const Piece& pc, const std::string& mode) {
    // L and D use the default amounts of Lighter and Darker.
    const Colour L = Lighter(c), D = Darker(c), W = kWhite;
    if (name == "pellet" || name == "bigball") {
        // Pellet and bigball share one drawing; only the piece size tells them apart.
        DrawBullet(p, [](Vec q) { return CircleDistance(q, {0, 0}, 0.97f); }, c);
        return true;
    }
    if (name == "kite") {
        DrawBullet(p, [](Vec q) { return PolygonDistance(q, {{0, -1.02f}, {1.02f, 0}, {0, 1.02f}, {-1.02f, 0}}); }, c);
        return true;
    }
    if (name == "spark") {
        const std::vector<Vec> star = StarPoints(5, 0.99f, 0.6f, 0);
        DrawBullet(p, [&star](Vec q) { return PolygonDistance(q, star); }, c);
        return true;
    }
    if (name == "rice") {
        DrawBullet(p, [](Vec q) { return EllipseDistance(q, {0, 0}, 0.97f, 0.9f); }, c);
        return true;
    }
    // With 4 pieces, t is 0, 0.25, 0.5 and 0.75, so f is 1, 0.5, 0 and 0.5 and s is 0, 1, 0 and
    // −1. Any value driven by f or s returns to its start after the last piece.
    const float t = pc.t, s = pc.wave, f = 0.5f + 0.5f * std::cos(2 * kPi * t);   // f: 1 at the first piece
    if (name == "ring") {
        p.Ring({0, 0}, 0.72f, 0.22f, c);
        p.Ring({0, 0}, 0.72f, 0.07f, L);
    } else if (name == "orb") {
        // The orb's highlight discs sit up and to the left, as on the other round shapes.
        p.Glow({0, 0}, 1.0f, c, 0.7f);
        p.Circle({0, 0}, 0.6f, c);
        p.Circle({-0.15f, -0.15f}, 0.3f, L);
        p.Circle({-0.22f, -0.22f}, 0.1f, W);
    } else if (name == "diamond") {
        const std::vector<Vec> d{{0, -0.95f}, {0.7f, 0}, {0, 0.95f}, {-0.7f, 0}};
        p.Poly(d, c);
        // The highlight is the diamond at 45% size, moved up and to the left.
        p.Poly(Scaled(d, 0.45f, {-0.1f, -0.1f}), L);
    } else if (name == "star5" || name == "star") {
        // "star5" has five points and "star" has six.
        const int n = name == "star5" ? 5 : 6;
        const auto st = StarPoints(n, 0.95f, 0.42f, 0);
        p.Poly(st, c);
        p.Poly(Scaled(st, 0.5f), L);
    } else if (name == "sparkle") {
        p.Glow({0, 0}, 1.0f, c, 0.5f);
        p.Poly(StarPoints(4, 0.95f, 0.22f, 0), c);
        p.Circle({0, 0}, 0.2f, W);
    } else if (name == "burst") {
        std::vector<Vec> v;
        // 28 vertices a fourteenth of π apart: even ones are tips at 0.95 or 0.85, and odd ones
        // are valleys at 0.42, 0.54 or 0.66, so the burst is uneven.
        for (int k = 0; k < 28; ++k) {
            const float a = k * kPi / 14;
            const float r = (k % 2) ? 0.42f + 0.12f * ((k / 2) % 3) : 0.95f - 0.1f * ((k / 2) % 2);
            v.push_back({r * std::cos(a), r * std::sin(a)});
        }
        p.Glow({0, 0}, 1.0f, c, 0.5f);
        p.Poly(v, c);
        p.Poly(Scaled(v, 0.55f), L);
        p.Circle({0, 0}, 0.25f, W);
    } else if (name == "bomb") {
        // The bomb's body is mixed 35% toward ink, so it stays dark whatever colour it is given.
        p.Circle({0, 0.15f}, 0.68f, Mix(c, kInk, 0.35f));
        p.Circle({-0.22f, -0.05f}, 0.2f, L);
        p.Seg({0.3f, -0.4f}, {0.5f, -0.72f}, 0.09f, kBrown);
        p.Poly(StarPoints(4, 0.3f, 0.08f, 0.4f), ParseColour("#ffe040"));
    } else if (name == "aura") {   // light rising around her: thin streaks and sparkles, open between
        for (int k = 0; k < 5; ++k) {
            // Each streak's y wraps from −0.95 to 0.95 over the animation, and each is offset by
            // 0.37 of a cycle, so the loop has no jump.
            const float x = -0.8f + 0.4f * k, y = -0.95f + std::fmod(t + 0.37f * k, 1.0f) * 1.9f;
            p.Seg({x, y - 0.25f}, {x, y + 0.25f}, 0.035f, k % 2 ? L : c, 0.9f);
            // Each sparkle sits 0.15 beside its streak, with its y shifted by 1.1 and wrapped into
            // the same range.
            p.Poly(Scaled(StarPoints(4, 0.16f, 0.04f, 0), 1, {x + (k % 2 ? 0.15f : -0.15f), std::fmod(y + 1.1f, 1.9f) - 0.95f}), W);
        }
    } else if (name == "pillar") {
        p.Box({0, 0}, 0.55f, 0.95f, 0.5f, c, 0.8f);
        p.Box({0, 0}, 0.22f, 0.9f, 0.2f, L);
        for (int k = 0; k < 4; ++k) {
            // Four bands, a quarter cycle apart, slide along the pillar and wrap.
            const float y = -0.95f + std::fmod(t + k / 4.0f, 1.0f) * 1.9f;
            p.Box({0, y}, 0.5f, 0.05f, 0, W, 0.55f);
        }
    } else if (name == "shield") {
        const std::vector<Vec> sh{{0, -0.92f}, {0.78f, -0.62f}, {0.7f, 0.2f}, {0, 0.95f}, {-0.7f, 0.2f}, {-0.78f, -0.62f}};
        // The shield's glow is 0.6 at the first piece and 0.35 halfway.
        p.Glow({0, 0}, 1.0f, c, 0.35f + 0.25f * f);
        p.Poly(sh, c, 0.85f);
        p.Poly(Scaled(sh, 0.7f), D, 0.8f);
        p.Seg({0, -0.5f}, {0, 0.55f}, 0.09f, L);
        p.Seg({-0.4f, -0.15f}, {0.4f, -0.15f}, 0.09f, L);
    } else if (name == "blade") {
        p.Glow({0, -0.2f}, 0.9f, c, 0.45f);
        p.Poly({{0, -0.98f}, {0.17f, -0.78f}, {0.12f, 0.56f}, {-0.12f, 0.56f}, {-0.17f, -0.78f}}, c);
        p.Seg({0, -0.9f}, {0, 0.5f}, 0.03f, W);
        p.Box({0, 0.6f}, 0.42f, 0.045f, 0.03f, ParseColour("#ffd060"));
        p.Box({0, 0.78f}, 0.06f, 0.15f, 0.03f, kBrown);
        p.Circle({0, 0.95f}, 0.07f, ParseColour("#ffd060"));
    } else if (name == "needle") {
        p.Poly({{0.95f, 0}, {0, 0.34f}, {-0.95f, 0}, {0, -0.34f}}, c);
        p.Poly({{0.7f, 0}, {0, 0.13f}, {-0.7f, 0}, {0, -0.13f}}, W);
    } else if (name == "dart") {
        p.Poly({{0.95f, 0}, {-0.75f, 0.62f}, {-0.35f, 0}, {-0.75f, -0.62f}}, c);
        p.Poly({{0.6f, 0}, {-0.3f, 0.2f}, {-0.2f, 0}, {-0.3f, -0.2f}}, L);
    } else if (name == "turret") {
        p.Box({0, 0.5f}, 0.92f, 0.42f, 0.2f, D);
        p.Ellipse({0, 0.12f}, 0.55f, 0.48f, c);
        p.Seg({0.2f, -0.05f}, {0.78f, -0.85f}, 0.13f, L);
        p.Circle({-0.55f, 0.5f}, 0.13f, W);
        p.Circle({0.55f, 0.5f}, 0.13f, W);
    } else if (name == "missile") {
        p.Poly({{-0.7f, -0.15f}, {-1.0f, 0}, {-0.7f, 0.15f}}, kFlame);
        p.Box({0, 0}, 0.7f, 0.26f, 0.25f, c);
        p.Poly({{0.68f, -0.26f}, {1.0f, 0}, {0.68f, 0.26f}}, L);
        p.Poly({{-0.7f, -0.22f}, {-0.95f, -0.7f}, {-0.4f, -0.22f}}, D);
        p.Poly({{-0.7f, 0.22f}, {-0.95f, 0.7f}, {-0.4f, 0.22f}}, D);
    } else if (name == "leaf") {
        p.Fill([](Vec q) {
            const Vec r = Rotate(q, kPi / 5);
            return std::max(CircleDistance(r, {0, -0.62f}, 1.0f), CircleDistance(r, {0, 0.62f}, 1.0f));
        }, c);
        p.Seg(Rotate({-0.75f, 0}, -kPi / 5), Rotate({0.75f, 0}, -kPi / 5), 0.05f, L);
    } else if (name == "spirit") {
        p.Glow({0.2f, 0}, 1.0f, c, 0.4f);
        // The tail's tip sways up and down with s.
        p.Poly({{0.3f, -0.45f}, {-0.95f, 0.1f * s}, {0.3f, 0.45f}}, c, 0.75f);
        p.Circle({0.3f, 0}, 0.5f, c);
        p.Circle({0.2f, -0.15f}, 0.18f, L);
        p.Circle({0.48f, -0.12f}, 0.08f, kInk);
        p.Circle({0.48f, 0.14f}, 0.08f, kInk);
    } else if (name == "mandala") {
        p.Glow({0, 0}, 1.0f, c, 0.4f);
        p.Ring({0, 0}, 0.9f, 0.05f, c);
        p.Ring({0, 0}, 0.78f, 0.03f, L);
        for (int k = 0; k < 8; ++k) {
            const float a = k * kPi / 4;
            // Eight petals are each turned to point outward along their own angle, alternating
            // between the two colours.
            p.Ellipse({0.5f * std::cos(a), 0.5f * std::sin(a)}, 0.34f, 0.13f, k % 2 ? c : L, 0.85f, a);
        }
        p.Poly(StarPoints(8, 0.42f, 0.18f, 0), L);
        p.Circle({0, 0}, 0.12f, W);
    } else if (name == "bolt" || name == "bolt2") {
        const std::vector<Vec> b{{-1, 0.1f}, {0.1f, -0.55f}, {0.05f, -0.02f}, {1, -0.1f}, {-0.1f, 0.55f}, {-0.05f, 0.02f}};
        // "bolt2" adds the glow; otherwise the two bolts are the same.
        if (name == "bolt2") p.Glow({0, 0}, 1.0f, c, 0.6f);
        p.Poly(b, c);
        p.Poly(Scaled(b, 0.5f), W);
    } else if (name == "lightning") {
        const std::vector<Vec> b{{0.15f, -1}, {-0.55f, 0.08f}, {0.02f, 0.02f}, {-0.15f, 1}, {0.55f, -0.08f}, {-0.02f, -0.02f}};
        p.Glow({0, 0}, 1.0f, c, 0.35f);
        p.Poly(b, c);
    } else if (name == "raindrop") {
        p.Seg({0.75f, -0.75f}, {-0.75f, 0.75f}, 0.17f, c);
        p.Seg({0.6f, -0.6f}, {-0.3f, 0.3f}, 0.06f, W);
    } else if (name == "fairy") {
        // flap = 0.3 + 0.7|cos πt| is 1 at the first piece and 0.3 halfway, so the wings beat once
        // per loop.
        const float flap = 0.3f + 0.7f * std::fabs(std::cos(kPi * t));
        p.Ellipse({-0.5f, -0.45f}, 0.45f, 0.12f + 0.22f * flap, Lighter(c, 0.75f), 0.9f, 0.8f);
        p.Ellipse({0.5f, -0.45f}, 0.45f, 0.12f + 0.22f * flap, Lighter(c, 0.75f), 0.9f, -0.8f);
        p.Poly({{0, -0.1f}, {0.38f, 0.9f}, {-0.38f, 0.9f}}, c);
        p.Circle({0, -0.2f}, 0.3f, kSkin);
        p.Circle({0.1f, -0.22f}, 0.07f, kInk);
    } else if (name == "wave") {
        const float th = 0.18f + 0.08f * f;
        // A crescent: a ring of half-thickness th round (−0.2, 0) with radius 0.8, keeping only x
        // > −0.15. th swells from 0.18 to 0.26 as f goes from 0 to 1.
        p.Fill([th](Vec q) { return std::max(std::fabs(CircleDistance(q, {-0.2f, 0}, 0.8f)) - th, -(q.x + 0.15f)); }, c, 0.85f);
        p.Fill([](Vec q) { return std::max(std::fabs(CircleDistance(q, {-0.2f, 0}, 0.8f)) - 0.05f, -(q.x + 0.05f)); }, W);
        p.Fill([](Vec q) { return std::max(std::fabs(CircleDistance(q, {-0.4f, 0}, 0.55f)) - 0.06f, -(q.x + 0.2f)); }, L, 0.8f);
    } else if (name == "beam") {
        float len = 1, thick = 1;
        // In "shrink" mode piece 0 is the full beam and the others are the charge, with a ball of
        // radius 0.2 + 0.25 × (count − index). With 4 pieces, pieces 1, 2 and 3 get 0.95, 0.7 and
        // 0.45, and piece 1 also draws a thin line across the piece.
        if (mode == "shrink" && pc.index > 0) {   // the charge pieces: a growing ball of light
            const float r = 0.2f + 0.25f * (pc.count - pc.index);
            p.Glow({-0.85f, 0}, r * 1.6f, c, 0.8f);
            p.Ellipse({-0.85f, 0}, r * 0.35f, r, W);
            if (pc.index == 1) p.Box({0, 0}, 1, 0.06f, 0, c, 0.8f);
            return true;
        }
        p.Box({0, 0}, len, 0.5f * thick, 0.5f, c, 0.85f);
        p.Box({0, 0}, len, 0.24f * thick, 0.24f, L);
        p.Box({0, 0}, len, 0.08f * thick, 0.08f, W);
    } else if (name == "gem") {
        const std::vector<Vec> g{{-0.45f, -0.75f}, {0.45f, -0.75f}, {0.88f, -0.2f}, {0, 0.92f}, {-0.88f, -0.2f}};
        p.Poly(g, c);
        p.Poly({{-0.45f, -0.75f}, {0.45f, -0.75f}, {0.62f, -0.2f}, {-0.62f, -0.2f}}, L);
        p.Seg({0, -0.2f}, {0, 0.85f}, 0.04f, L, 0.7f);
    } else if (name == "crystal") {
        const std::vector<Vec> g{{0, -0.95f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.95f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}};
        p.Glow({0, 0}, 1.0f, c, 0.3f + 0.3f * f);
        p.Poly(g, c, 0.9f);
        p.Poly({{0, -0.95f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.95f}}, L, 0.7f);
        p.Seg({0, -0.9f}, {0, 0.9f}, 0.03f, W);
    } else if (name == "drop") {
        p.Circle({0, 0.25f}, 0.6f, c);
        p.Poly({{0, -0.95f}, {0.53f, -0.02f}, {-0.53f, -0.02f}}, c);
        p.Circle({-0.2f, 0.1f}, 0.16f, L);
    } else if (name == "heart") {
        p.Fill([](Vec q) {
            return std::min({CircleDistance(q, {-0.4f, -0.25f}, 0.45f), CircleDistance(q, {0.4f, -0.25f}, 0.45f),
                             PolygonDistance(q, {{-0.82f, -0.05f}, {0.82f, -0.05f}, {0, 0.9f}})});
        }, c);
        p.Circle({-0.45f, -0.35f}, 0.14f, L);
    } else if (name == "wing") {
        p.Ellipse({0, 0}, 0.9f, 0.38f, c, 1, -0.6f);
        p.Seg({-0.7f, 0.5f}, {0.7f, -0.5f}, 0.05f, D);
    } else if (name == "crown") {
        p.Poly({{-0.88f, 0.6f}, {-0.88f, -0.45f}, {-0.45f, 0.02f}, {0, -0.72f}, {0.45f, 0.02f}, {0.88f, -0.45f}, {0.88f, 0.6f}}, c);
        p.Circle({0, 0.25f}, 0.16f, ParseColour("#ff4060"));
    } else if (name == "sword") {
        p.Seg({-0.5f, 0.5f}, {0.75f, -0.75f}, 0.13f, L);
        p.Seg({-0.62f, 0.12f}, {-0.12f, 0.62f}, 0.11f, c);
        p.Seg({-0.85f, 0.85f}, {-0.55f, 0.55f}, 0.11f, kBrown);
    } else if (name == "clover") {
        for (int k = 0; k < 4; ++k) {
            const float a = k * kPi / 2 + kPi / 4;
            p.Circle({0.38f * std::cos(a), 0.38f * std::sin(a) - 0.1f}, 0.36f, c);
        }
        p.Seg({0, -0.1f}, {0.3f, 0.9f}, 0.07f, D);
    } else if (name == "saucer") {
        p.Ellipse({0, 0.15f}, 0.95f, 0.36f, c);
        p.Ellipse({0, -0.15f}, 0.45f, 0.42f, Lighter(c, 0.6f), 0.9f);
        // The lit window steps along the three with the piece index.
        for (int k = 0; k < 3; ++k) p.Circle({-0.55f + 0.55f * k, 0.22f}, 0.11f, k == pc.index % 3 ? W : D);
    } else if (name == "bat") {
        // The wing tips swing from −0.75 at the first piece to 0.35 halfway.
        const float tip = -0.75f + 1.1f * (1 - f);
        p.Poly({{-0.15f, -0.15f}, {-0.98f, tip}, {-0.55f, 0.05f}, {-0.85f, tip + 0.5f}, {-0.2f, 0.3f}}, D);
        p.Poly({{0.15f, -0.15f}, {0.98f, tip}, {0.55f, 0.05f}, {0.85f, tip + 0.5f}, {0.2f, 0.3f}}, D);
        p.Circle({0, 0.05f}, 0.35f, c);
        p.Poly({{-0.25f, -0.2f}, {-0.18f, -0.55f}, {-0.05f, -0.25f}}, c);
        p.Poly({{0.25f, -0.2f}, {0.18f, -0.55f}, {0.05f, -0.25f}}, c);
        p.Circle({-0.13f, 0}, 0.08f, W);
        p.Circle({0.13f, 0}, 0.08f, W);
    } else if (name == "eye") {
        p.Glow({0, 0}, 1.0f, c, 0.35f);
        p.Circle({0, 0}, 0.85f, c);
        p.Circle({0, 0}, 0.64f, ParseColour("#f4f0f8"));
        p.Circle({-0.18f, 0}, 0.36f, D);
        p.Circle({-0.22f, 0}, 0.15f, kInk);
        p.Circle({-0.3f, -0.1f}, 0.06f, W);
        // On sheets of more than one piece, odd pieces cover the upper eye with a lid band, so the
        // eye blinks every other piece.
        if (pc.count > 1 && pc.index % 2 == 1) p.Box({0, -0.5f}, 0.7f, 0.28f, 0.1f, c);   // half-closed lid
    } else if (name == "chest") {
        p.Box({0, 0.22f}, 0.85f, 0.55f, 0.1f, ParseColour("#a86a32"));
        // The lid lifts and drops with s, and the sparkle over the lock is 1 at the first piece
        // and 0.4 halfway.
        p.Box({0, -0.45f + 0.06f * s}, 0.85f, 0.24f, 0.12f, c);
        p.Box({0, 0.2f}, 0.12f, 0.55f, 0, c);
        p.Circle({0, -0.12f}, 0.15f, W);
        p.Poly(StarPoints(4, 0.25f, 0.06f, 0), W, 0.4f + 0.6f * f);
    } else if (name == "jelly") {
        for (int k = 0; k < 4; ++k) {
            const float x = -0.5f + k / 3.0f;
            // The four tentacles sway with phases one radian apart.
            p.Seg({x, 0.1f}, {x + 0.15f * std::sin(2 * kPi * t + k), 0.92f}, 0.07f, L, 0.85f);
        }
        // The bell is an ellipse cut flat at y 0.15, so the tentacles show below it.
        p.Fill([](Vec q) { return std::max(EllipseDistance(q, {0, 0.1f}, 0.82f, 0.78f), q.y - 0.15f); }, c, 0.9f);
        p.Circle({-0.3f, -0.35f}, 0.15f, W, 0.7f);
    } else if (name == "squid") {
        for (int k = 0; k < 4; ++k) {
            const float y = -0.42f + k * 0.28f;
            p.Seg({0.2f, y}, {0.95f, y + 0.12f * std::sin(2 * kPi * t + k)}, 0.06f, D);
        }
        p.Poly({{-0.95f, 0}, {-0.2f, -0.62f}, {0.3f, -0.45f}, {0.3f, 0.45f}, {-0.2f, 0.62f}}, c);
        p.Circle({-0.15f, -0.18f}, 0.1f, W);
        p.Circle({-0.15f, 0.18f}, 0.1f, W);
    } else if (name == "spikeball") {
        // Ten spikes, a tenth of a turn apart; turning by t × π/5 moves one spike's width over the
        // whole loop, so the last piece leads back into the first with no jump.
        p.Poly(StarPoints(10, 0.96f, 0.55f, t * kPi / 5), D);
        p.Circle({0, 0}, 0.62f, c);
        p.Circle({-0.2f, -0.22f}, 0.2f, L);
        p.Circle({-0.22f, 0.1f}, 0.09f, kInk);
        p.Circle({0.12f, 0.1f}, 0.09f, kInk);
    } else if (name == "crab") {
        p.Seg({-0.5f, 0.3f}, {-0.8f, 0.85f}, 0.06f, D);
        p.Seg({0.5f, 0.3f}, {0.8f, 0.85f}, 0.06f, D);
        p.Seg({-0.2f, 0.4f}, {-0.35f, 0.9f}, 0.06f, D);
        p.Seg({0.2f, 0.4f}, {0.35f, 0.9f}, 0.06f, D);
        p.Ellipse({0, 0.15f}, 0.7f, 0.45f, c);
        // The two claws rise and fall in opposite phase.
        p.Circle({-0.75f, -0.4f - 0.15f * s}, 0.25f, L);
        p.Circle({0.75f, -0.4f + 0.15f * s}, 0.25f, L);
        p.Circle({-0.2f, -0.35f}, 0.1f, W);
        p.Circle({0.2f, -0.35f}, 0.1f, W);
    } else if (name == "ghost") {
        p.Fill([t](Vec q) {
            float d = std::min(CircleDistance(q, {0, -0.25f}, 0.72f), BoxDistance(q, {0, 0.3f}, 0.72f, 0.55f));
            for (int k = 0; k < 4; ++k)
                d = std::max(d, -CircleDistance(q, {-0.72f + 0.48f * k + 0.24f * std::sin(2 * kPi * t), 0.95f}, 0.2f));
            return d;
        }, c, 0.9f);
        p.Ellipse({-0.25f, -0.3f}, 0.12f, 0.18f, kInk);
        p.Ellipse({0.15f, -0.3f}, 0.12f, 0.18f, kInk);
        p.Circle({-0.3f, -0.62f}, 0.14f, W, 0.6f);
    } else if (name == "gear") {
        // 40 vertices with the radius switching every two give ten teeth. A spin of t × π/5 is one
        // tooth's pitch, so the loop repeats without a jump.
        std::vector<Vec> g;
        for (int k = 0; k < 40; ++k) {
            const float a = t * kPi / 5 + k * kPi / 20;
            const float r = (k / 2) % 2 ? 0.72f : 0.95f;
            g.push_back({r * std::cos(a), r * std::sin(a)});
        }
        p.Poly(g, c);
        p.Circle({0, 0}, 0.45f, L);
        p.Circle({0, 0}, 0.25f, D);
    } else if (name == "imp") {
        p.Poly({{-0.3f, 0}, {-0.95f, -0.5f + 0.3f * s}, {-0.5f, 0.3f}}, D);
        p.Poly({{0.3f, 0}, {0.95f, -0.5f + 0.3f * s}, {0.5f, 0.3f}}, D);
        p.Seg({0.1f, 0.5f}, {0.5f, 0.9f}, 0.05f, D);
        p.Ellipse({0, 0.3f}, 0.3f, 0.4f, c);
        p.Circle({0, -0.3f}, 0.42f, c);
        p.Poly({{-0.35f, -0.5f}, {-0.45f, -0.95f}, {-0.12f, -0.65f}}, L);
        p.Poly({{0.35f, -0.5f}, {0.45f, -0.95f}, {0.12f, -0.65f}}, L);
        p.Circle({-0.15f, -0.32f}, 0.09f, ParseColour("#ffff80"));
        p.Circle({0.15f, -0.32f}, 0.09f, ParseColour("#ffff80"));
    } else if (name == "knight") {
        p.Ellipse({0.35f, 0.25f}, 0.3f, 0.5f, D);
        p.Box({0, 0.3f}, 0.42f, 0.55f, 0.15f, c);
        p.Circle({0, -0.45f}, 0.38f, L);
        p.Box({-0.1f, -0.45f}, 0.3f, 0.06f, 0, kInk);
        // The lance's back end slides with s.
        p.Seg({-0.98f + 0.1f * s, 0.05f}, {0.15f, 0.05f}, 0.07f, W);
        p.Poly({{0.05f, -0.8f}, {0.4f, -1.0f}, {0.25f, -0.7f}}, ParseColour("#ff4040"));
    } else if (name == "cannon") {
        // The barrel points left (angle π) and nods from π + 0.35 at the first piece to π − 0.1
        // halfway.
        const float a = kPi + 0.45f * f - 0.1f;   // aims left, nodding
        p.Seg({0, 0.05f}, {0.85f * std::cos(a), 0.05f + 0.85f * std::sin(a)}, 0.16f, D);
        p.Circle({0.85f * std::cos(a), 0.05f + 0.85f * std::sin(a)}, 0.12f, L);
        p.Box({0, 0.6f}, 0.85f, 0.32f, 0.12f, D);
        p.Circle({0, 0.15f}, 0.45f, c);
        p.Circle({-0.12f, 0.02f}, 0.15f, L);
    } else if (name == "ship") {
        // The two exhaust flames swell by 0.06 units at the first piece.
        p.Circle({0.95f, -0.25f}, 0.1f + 0.06f * f, kFlame);
        p.Circle({0.95f, 0.25f}, 0.1f + 0.06f * f, kFlame);
        p.Poly({{-0.98f, 0}, {-0.3f, -0.58f}, {0.9f, -0.45f}, {0.98f, 0}, {0.9f, 0.45f}, {-0.3f, 0.58f}}, c);
        p.Poly({{-0.2f, -0.55f}, {0.5f, -0.95f}, {0.75f, -0.45f}}, D);
        p.Poly({{-0.2f, 0.55f}, {0.5f, 0.95f}, {0.75f, 0.45f}}, D);
        p.Ellipse({-0.4f, 0}, 0.25f, 0.2f, L);
    } else if (name == "beetle") {
        for (int k = 0; k < 3; ++k) {
            // Legs on alternate segments swing in opposite directions, and each pair mirrors
            // across the body.
            const float x = -0.3f + 0.35f * k, d = 0.12f * s * (k % 2 ? -1 : 1);
            p.Seg({x, -0.4f}, {x + d, -0.92f}, 0.06f, D);
            p.Seg({x, 0.4f}, {x - d, 0.92f}, 0.06f, D);
        }
        p.Ellipse({0.12f, 0}, 0.78f, 0.68f, c);
        p.Seg({-0.15f, 0}, {0.88f, 0}, 0.04f, D);
        p.Circle({-0.7f, 0}, 0.28f, D);
        p.Poly({{-0.8f, -0.1f}, {-1.0f, -0.45f}, {-0.7f, -0.15f}}, L);
        p.Circle({-0.1f, -0.3f}, 0.14f, L, 0.7f);
    } else if (name == "manta") {
        // The wings are full at the first piece and 65% of that halfway.
        const float w = 0.65f + 0.35f * f;
        p.Seg({0.6f, 0}, {1.0f, 0.1f * s}, 0.05f, D);
        p.Poly({{-0.95f, 0}, {0, -0.95f * w}, {0.7f, 0}, {0, 0.95f * w}}, c);
        p.Poly({{-0.6f, 0}, {0, -0.3f}, {0.35f, 0}, {0, 0.3f}}, L);
        p.Circle({-0.5f, -0.12f}, 0.07f, kInk);
        p.Circle({-0.5f, 0.12f}, 0.07f, kInk);
    } else if (name == "tower") {
        p.Box({0, 0.15f}, 0.62f, 0.82f, 0.08f, c);
        p.Poly({{-0.78f, -0.65f}, {0, -1.0f}, {0.78f, -0.65f}}, L);
        for (int k = 0; k < 3; ++k)
            p.Box({0, -0.3f + 0.45f * k}, 0.3f, 0.12f, 0.04f, (k == pc.index % 3) ? ParseColour("#ffff90") : D);
        p.Circle({-0.62f, -0.2f}, 0.15f, W);
    } else if (name == "skull") {
        p.Circle({0, -0.15f}, 0.75f, c);
        p.Box({0, 0.55f}, 0.45f, 0.28f, 0.12f, c);
        // The eye sockets glow red at the first piece and fade to ink halfway.
        const Colour glow = Mix(kInk, ParseColour("#ff3030"), f);
        p.Circle({-0.3f, -0.12f}, 0.21f, glow);
        p.Circle({0.3f, -0.12f}, 0.21f, glow);
        p.Poly({{0, 0.1f}, {0.1f, 0.3f}, {-0.1f, 0.3f}}, kInk);
        for (int k = -1; k <= 1; ++k) p.Seg({0.15f * k, 0.45f}, {0.15f * k, 0.75f}, 0.03f, D);
    } else if (name == "demon") {   // Rakka: a horned red face as wide as the piece, in a bank of cloud
        const Colour cloud = ParseColour("#6a6488");
        p.Poly({{-0.45f, -0.5f}, {-0.98f, -0.98f}, {-0.8f, -0.55f}, {-0.68f, -0.3f}}, ParseColour("#f0e0c0"));
        p.Poly({{0.45f, -0.5f}, {0.98f, -0.98f}, {0.8f, -0.55f}, {0.68f, -0.3f}}, ParseColour("#f0e0c0"));
        p.Poly({{-0.72f, -0.1f}, {-0.98f, -0.32f}, {-0.8f, 0.2f}}, D);
        p.Poly({{0.72f, -0.1f}, {0.98f, -0.32f}, {0.8f, 0.2f}}, D);
        p.Circle({0, 0.02f}, 0.8f, c);
        p.Ellipse({-0.25f, -0.45f}, 0.3f, 0.12f, L, 0.5f);
        for (float ex : {-0.32f, 0.32f}) {
            const float in = ex < 0 ? 1.0f : -1.0f;
            p.Ellipse({ex, -0.12f}, 0.22f, 0.15f, ParseColour("#fff060"));
            p.Ellipse({ex + 0.04f * in, -0.12f}, 0.05f, 0.13f, kInk);
            p.Seg({ex - 0.22f * in, -0.36f}, {ex + 0.16f * in, -0.26f}, 0.06f, D);
        }
        // The mouth opens as f falls: 0.08 units high at the first piece and 0.22 halfway.
        const float open = 0.08f + 0.14f * (1 - f);
        p.Ellipse({0, 0.32f}, 0.46f, open, kInk);
        for (float fx : {-0.24f, 0.24f}) p.Poly({{fx - 0.08f, 0.32f - open}, {fx, 0.32f - open + 0.22f}, {fx + 0.08f, 0.32f - open}}, W);
        for (int k = 0; k < 5; ++k) {   // the clouds he hides in, in front of his chin
            const float x = -0.85f + 0.42f * k;
            // Alternate cloud puffs bob 0.06 units, swapping each piece.
            p.Circle({x, 0.86f - 0.06f * ((k + pc.index) % 2)}, 0.26f, cloud);
            p.Circle({x - 0.05f, 0.8f}, 0.12f, Lighter(cloud, 0.3f), 0.8f);
        }
        // Pieces from count / 2 on, the second half of the sheet, add the lightning.
        if (pc.index >= pc.count / 2)   // the second row: the storm he swallowed crackles about him
            p.Poly({{0.62f, -0.75f}, {0.78f, -0.5f}, {0.7f, -0.48f}, {0.86f, -0.25f}, {0.64f, -0.5f}, {0.72f, -0.52f}}, ParseColour("#fff8a0"));
    } else if (name == "lantern") {   // the great lantern off its chain, its body on the 40 x 40 piece's hit box
        // Piece 0 is drawn as it drops, 2 to 4 as it shakes (rattling a pixel
        // either way), 4 and 5 as it leaps about.
        static constexpr LanternMood kMoods[] = {LanternMood::kStartled, LanternMood::kCalm, LanternMood::kCross,
                                                 LanternMood::kCross, LanternMood::kGrin, LanternMood::kGrin,
                                                 LanternMood::kGrin, LanternMood::kCalm};
        // The moods repeat every eight pieces.
        const LanternMood mood = kMoods[pc.index % 8];
        // Cross pieces shift the lantern one pixel left on even indices and right on odd ones, so
        // pieces 2 and 3 centre at x 19 and 21.
        const float rattle = mood == LanternMood::kCross ? (pc.index % 2 ? 1.0f : -1.0f) : 0.0f;
        // On the 40 × 40 piece the paper runs from y 6.5 to 35.5 with half-width 19, spanning x 1
        // to 39 before the rattle, and the handle ring sits at y 1.5.
        DrawLantern(p, 20 + rattle, 6.5f, 19, 29, c, mood, f);
    } else if (name == "pendulum") {   // the great lantern on its long chain; its body on the hit box at the bottom
        // On a piece 120 pixels tall, bodyTop is 79, the 36-pixel paper ends at 115, and the chain
        // runs from 0 to 73.
        const float bodyTop = p.PieceHeight() - 41;   // the paper down to 5 pixels above the piece's bottom
        DrawChain(p, 20, 0, bodyTop - 6);
        DrawLantern(p, 20, bodyTop, 19, 36, c, pc.index == 0 ? LanternMood::kCalm : LanternMood::kGrin, f);
    } else if (name == "airship") {   // the pirates' iron airship, bow to the left; drawn square-unit
        const float hw = p.HalfWidth();
        const Colour iron = Darker(c, 0.35f);
        // spin = |cos 2πt|, so the propeller blade is long twice per loop.
        const float spin = std::fabs(std::cos(kPi * pc.t * 2));
        // hw is the half-width in square units; parts placed at hw minus a constant stay at the
        // stern whatever the piece's width.
        p.Ellipse({hw - 0.12f, 0.05f}, 0.08f, 0.1f + 0.5f * spin, W, 0.7f);                 // propeller
        p.Poly({{hw - 0.95f, -0.4f}, {hw - 0.2f, -0.98f}, {hw - 0.3f, -0.3f}}, iron);        // fins
        p.Poly({{hw - 0.95f, 0.0f}, {hw - 0.2f, 0.5f}, {hw - 0.3f, -0.05f}}, iron);
        p.Ellipse({0.2f, -0.4f}, hw - 0.3f, 0.52f, c);                                       // the gas bag
        p.Ellipse({0.0f, -0.62f}, hw - 0.9f, 0.14f, L, 0.7f);
        // Nine seams, 0.62 units apart, cross the gas bag.
        for (int k = -4; k <= 4; ++k) p.Seg({0.2f + 0.62f * k, -0.85f}, {0.2f + 0.62f * k, 0.05f}, 0.025f, D, 0.8f);
        for (float x : {-1.2f, 0.0f, 1.2f}) p.Seg({x, 0.05f}, {x + 0.2f, 0.32f}, 0.03f, D);   // rigging
        p.Poly({{-2.0f, 0.3f}, {1.6f, 0.3f}, {1.35f, 0.82f}, {-1.6f, 0.82f}}, iron);       // the hull
        p.Box({-0.2f, 0.36f}, 1.75f, 0.04f, 0, L);
        for (int k = 0; k < 3; ++k) {                                                        // crates of stolen stars
            const float x = 0.35f + 0.38f * k;
            p.Box({x, 0.16f}, 0.15f, 0.13f, 0.02f, kBrown);
            p.Fill([x](Vec q) { return PolygonDistance({q.x - x, q.y - 0.16f}, StarPoints(4, 0.1f, 0.03f, 0)); }, ParseColour("#fff8c0"));
        }
        for (int k = 0; k < 5; ++k) {                                                        // the row of cannons
            const float x = -1.45f + 0.55f * k;
            p.Seg({x, 0.6f}, {x - 0.3f, 0.88f}, 0.09f, ParseColour("#3a3c44"));
            // One cannon's muzzle lights per piece, stepping along the five.
            p.Circle({x, 0.6f}, 0.1f, k == pc.index % 5 ? ParseColour("#ffb040") : ParseColour("#50545c"));
        }
        p.Circle({-1.9f, 0.52f}, 0.16f, ParseColour("#ff70ff"));                             // the beam's lens
        p.Circle({-1.93f, 0.49f}, 0.06f, W);
    } else if (name == "witch") {   // Vesper on her setting sun; drawn square-unit, the long axis down
        // hh is the half-height in square units; the sun and the seat are placed from the bottom
        // edge so that they stay on it.
        const float hh = p.HalfHeight();
        const Colour sun = ParseColour("#ffb040"), hat = ParseColour("#402060");
        // The sun is a circle centred just below the piece and cut flat at the bottom edge, so
        // only its upper arc shows.
        p.Fill([hh](Vec q) { return std::max(CircleDistance(q, {0, hh + 0.15f}, 0.95f), q.y - hh); }, sun);
        p.Fill([hh](Vec q) { return std::max(CircleDistance(q, {0, hh + 0.15f}, 0.6f), q.y - hh); }, ParseColour("#ffe8a0"));
        const float seat = hh - 0.72f;
        // The legs swing in opposite directions with s.
        p.Seg({-0.18f, seat}, {-0.3f + 0.06f * s, seat + 0.5f}, 0.07f, kSkin);   // legs over the sun's rim
        p.Seg({0.18f, seat}, {0.3f - 0.06f * s, seat + 0.5f}, 0.07f, kSkin);
        p.Poly({{-0.22f, -0.45f}, {0.22f, -0.45f}, {0.7f, seat + 0.1f}, {-0.7f, seat + 0.1f}}, c);   // the robe
        // The wand arm and the star on the wand rise and fall together with s.
        p.Seg({0.2f, -0.3f}, {0.75f, -0.55f - 0.2f * s}, 0.06f, c);
        p.Seg({0.75f, -0.55f - 0.2f * s}, {0.95f, -0.95f - 0.2f * s}, 0.035f, kBrown);
        p.Fill([s](Vec q) { return PolygonDistance({q.x - 0.95f, q.y + 0.98f + 0.2f * s}, StarPoints(5, 0.16f, 0.07f, 0)); },
               ParseColour("#ffff80"));
        p.Circle({0, -0.62f}, 0.3f, kSkin);
        p.Ellipse({0, -0.5f}, 0.34f, 0.2f, ParseColour("#f0d0ff"), 1);   // hair under the brim
        p.Circle({0, -0.62f}, 0.24f, kSkin);
        p.Circle({-0.1f, -0.6f}, 0.045f, kInk);
        p.Circle({0.1f, -0.6f}, 0.045f, kInk);
        p.Ellipse({0, -0.86f}, 0.62f, 0.09f, hat);
        p.Poly({{-0.34f, -0.88f}, {0.34f, -0.88f}, {0.1f, -hh + 0.35f}, {0.45f, -hh + 0.05f}, {-0.05f, -hh + 0.4f}}, hat);
        p.Box({0, -0.93f}, 0.32f, 0.04f, 0, ParseColour("#ff70c0"));
    } else if (name == "owl") {
        const float w = 0.25f + 0.35f * f;
        p.Ellipse({-0.55f, 0.15f}, 0.4f, w, D, 1, -0.4f);
        p.Ellipse({0.55f, 0.15f}, 0.4f, w, D, 1, 0.4f);
        p.Ellipse({0, 0.15f}, 0.5f, 0.75f, c);
        p.Poly({{-0.45f, -0.4f}, {-0.35f, -0.95f}, {-0.1f, -0.55f}}, c);
        p.Poly({{0.45f, -0.4f}, {0.35f, -0.95f}, {0.1f, -0.55f}}, c);
        p.Ellipse({0, 0.45f}, 0.3f, 0.35f, L);
        for (float ex : {-0.2f, 0.2f}) {
            p.Circle({ex, -0.2f}, 0.18f, ParseColour("#fff6c0"));
            p.Circle({ex, -0.2f}, 0.08f, kInk);
        }
        p.Poly({{-0.07f, -0.05f}, {0.07f, -0.05f}, {0, 0.1f}}, ParseColour("#ffb040"));
    } else if (name == "wasp") {
        const float w = 0.2f + 0.25f * f;
        p.Ellipse({0.1f, -0.45f}, 0.35f, w, Lighter(c, 0.7f), 0.75f, -0.3f);
        p.Poly({{0.55f, -0.12f}, {0.98f, 0}, {0.55f, 0.12f}}, D);
        p.Fill([](Vec q) { return EllipseDistance(q, {0.2f, 0}, 0.45f, 0.3f); }, c);
        for (int k = 0; k < 2; ++k) p.Box({0.1f + 0.25f * k, 0}, 0.06f, 0.3f, 0, kInk);
        p.Circle({-0.45f, 0}, 0.28f, c);
        p.Circle({-0.58f, -0.08f}, 0.09f, kInk);
        p.Seg({-0.5f, -0.25f}, {-0.75f, -0.6f}, 0.03f, D);
    } else if (name == "boot") {   // speed: a winged boot
        p.Ellipse({-0.45f, -0.35f}, 0.42f, 0.16f, W, 0.9f, -0.5f);
        p.Ellipse({-0.5f, -0.05f}, 0.36f, 0.12f, W, 0.8f, -0.3f);
        p.Poly({{-0.3f, -0.75f}, {0.2f, -0.75f}, {0.2f, 0.2f}, {0.85f, 0.35f}, {0.85f, 0.75f}, {-0.3f, 0.75f}}, c);
        p.Box({0.27f, 0.68f}, 0.58f, 0.08f, 0.04f, D);
        p.Seg({-0.3f, -0.6f}, {0.2f, -0.6f}, 0.06f, L);
    } else if (name == "rapid") {   // rapid fire: a stream of shots
        for (int k = 0; k < 4; ++k) {
            const float x = -0.75f + 0.5f * k;
            p.Seg({x - 0.22f, 0}, {x + 0.12f, 0}, 0.16f - 0.02f * k, k == 3 ? W : c);
        }
        p.Seg({-0.9f, -0.5f}, {0.2f, -0.5f}, 0.05f, L, 0.8f);
        p.Seg({-0.9f, 0.5f}, {0.2f, 0.5f}, 0.05f, L, 0.8f);
    } else if (name == "flames") {   // columns of flame rising from below
        for (int k = 0; k < 3; ++k) {
            const float x = -0.55f + 0.55f * k, top = k == 1 ? -0.95f : -0.55f;
            p.Fill([=](Vec q) { return std::min(CircleDistance(q, {x, 0.55f}, 0.26f),
                                                PolygonDistance(q, {{x - 0.26f, 0.55f}, {x, top}, {x + 0.26f, 0.55f}})); }, c);
            p.Fill([=](Vec q) { return std::min(CircleDistance(q, {x, 0.62f}, 0.12f),
                                                PolygonDistance(q, {{x - 0.12f, 0.62f}, {x, top + 0.4f}, {x + 0.12f, 0.62f}})); }, W);
        }
    } else if (name == "sweep") {   // a beam swinging through a fan
        for (int k = 0; k < 3; ++k) {
            const float a = -0.55f + 0.55f * k;
            p.Seg({-0.85f, 0.4f}, {-0.85f + 1.75f * std::cos(a), 0.4f + 1.75f * std::sin(a) * 0.7f}, 0.09f, k == 1 ? W : c, k == 1 ? 1 : 0.6f);
        }
        p.Circle({-0.85f, 0.4f}, 0.18f, L);
    } else if (name == "volley") {   // three crystal shots flying ahead
        for (int k = 0; k < 3; ++k) {
            const float y = -0.55f + 0.55f * k, x = k == 1 ? 0.25f : -0.1f;
            p.Poly({{x + 0.6f, y}, {x, y - 0.17f}, {x - 0.55f, y}, {x, y + 0.17f}}, k == 1 ? W : c);
        }
    } else if (name == "ringshots") {   // shots spreading in a ring
        for (int k = 0; k < 8; ++k) {
            const float a = k * kPi / 4;
            p.Circle({0.7f * std::cos(a), 0.7f * std::sin(a)}, 0.17f, k % 2 ? L : c);
        }
        p.Circle({0, 0}, 0.22f, W);
    } else if (name == "leaves") {   // two leaves side by side
        for (float y : {-0.38f, 0.38f})
            p.Fill([y](Vec q) {
                const Vec r{q.x, (q.y - y) * 1.9f};
                return std::max(CircleDistance(r, {0, -0.55f}, 0.9f), CircleDistance(r, {0, 0.55f}, 0.9f)) / 1.9f;
            }, y < 0 ? c : L);
    } else if (name == "homing") {   // a leaf curving onto a target
        p.Ring({0.55f, 0.45f}, 0.28f, 0.1f, W);
        p.Circle({0.55f, 0.45f}, 0.08f, W);
        p.Fill([](Vec q) { return std::max(std::fabs(CircleDistance(q, {-0.45f, 0.55f}, 1.0f)) - 0.06f, std::max(-q.y - 0.9f, q.y - 0.3f)); }, L, 0.8f);
        p.Fill([](Vec q) {
            const Vec r = Rotate({q.x + 0.45f, q.y + 0.45f}, 0.5f);
            return std::max(CircleDistance(r, {0, -0.3f}, 0.42f), CircleDistance(r, {0, 0.3f}, 0.42f));
        }, c);
    } else if (name == "spread") {   // six shots fanning out
        for (int k = 0; k < 6; ++k) {
            const float a = -0.75f + 0.3f * k;
            p.Seg({-0.8f + 0.35f * std::cos(a), 0.35f * std::sin(a)}, {-0.8f + 1.7f * std::cos(a), 1.7f * std::sin(a)}, 0.08f,
                  k % 2 ? L : c);
        }
        p.Circle({-0.8f, 0}, 0.2f, W);
    } else if (name == "afterimage") {   // the heroine and two fading copies behind her
        for (int k = 0; k < 3; ++k) {
            const float x = -0.55f + 0.42f * k, a = 0.35f + 0.3f * k;
            p.Circle({x, -0.5f}, 0.2f, k == 2 ? W : c, a);
            p.Poly({{x - 0.1f, -0.3f}, {x + 0.1f, -0.3f}, {x + 0.3f, 0.6f}, {x - 0.3f, 0.6f}}, k == 2 ? L : c, a);
        }
    } else if (name == "bubble") {   // a barrier around her
        p.Ring({0, 0}, 0.78f, 0.14f, c);
        p.Ring({0, 0}, 0.78f, 0.04f, W);
        p.Circle({0, -0.1f}, 0.2f, L);
        p.Poly({{-0.12f, 0.08f}, {0.12f, 0.08f}, {0.25f, 0.45f}, {-0.25f, 0.45f}}, L);
        p.Circle({-0.4f, -0.45f}, 0.1f, W, 0.8f);
    } else if (name == "aegis") {   // protection: a shield under a star
        const std::vector<Vec> sh{{0, -0.7f}, {0.7f, -0.45f}, {0.6f, 0.25f}, {0, 0.9f}, {-0.6f, 0.25f}, {-0.7f, -0.45f}};
        p.Poly(sh, c);
        p.Poly(Scaled(StarPoints(5, 0.42f, 0.18f, 0), 1, {0, 0.05f}), W);
    } else if (name == "empty") {   // nothing: an empty socket
        p.Ring({0, 0}, 0.62f, 0.1f, c);
        p.Seg({-0.42f, 0.42f}, {0.42f, -0.42f}, 0.06f, c);
    } else if (name == "arrow") {
        p.Poly({{-0.95f, 0}, {0.2f, -0.9f}, {0.2f, -0.35f}, {0.9f, -0.35f}, {0.9f, 0.35f}, {0.2f, 0.35f}, {0.2f, 0.9f}}, c);
        p.Poly({{-0.6f, 0}, {0.05f, -0.5f}, {0.05f, 0}}, L);
    } else {
        return false;
    }
    return true;
}

bool PaintShapes(const AssetRow& row, Canvas& cv, std::string& error) {
    // Arguments: the shape name, comma-separated colours (white by default) and an animation mode.
    const std::string name = Arg(row, 0);
    const std::vector<Colour> colours = ColourList(Arg(row, 1, "#ffffff"));
    const std::string mode = Arg(row, 2);
    const int n = row.across * row.down;
    for (int i = 0; i < n; ++i) {
        // With across 4 and 16 × 16 pieces, piece 5 sits at (16, 16).
        const int x = (i % row.across) * row.width, y = (i / row.across) * row.height;
        cv.Clip(x, y, row.width, row.height);
        // Long pieces draw in square units: the long axis runs past 1.
        const bool iso = name == "pendulum" || name == "airship" || name == "witch";
        Pen pen(cv, static_cast<float>(x), static_cast<float>(y), static_cast<float>(row.width),
                static_cast<float>(row.height), iso);
        Piece pc;
        pc.index = i;
        pc.count = n;
        // t runs 0, 1/n, … (n − 1)/n and never reaches 1, so a looping value does not repeat the
        // first piece at the end.
        pc.t = n > 1 ? static_cast<float>(i) / n : 0.0f;
        pc.wave = std::sin(2 * kPi * pc.t);
        float rot = 0, scale = 1, alpha = 1;
        Vec shift;
        // A single piece gets no animation transform.
        if (n > 1) {
            // Each mode keeps every piece distinct: turns that are no symmetry of
            // any shape, sizes that only shrink.
            if (mode == "spin") rot = 0.7f * i;
            else if (mode == "pulse") scale = 1.0f - 0.25f * i / n;
            else if (mode == "grow") {
                // grow: scale rises from 0.4 + 0.6/n to 1 at the last piece while alpha falls.
                // With 4 pieces, scale is 0.55, 0.7, 0.85, 1.0 and alpha is 1, 0.875, 0.75, 0.625.
                scale = 0.4f + 0.6f * (i + 1) / n;
                alpha = 1.0f - 0.5f * i / n;
            } else if (mode != "steady" && mode != "shrink" && mode != "mirror") {
                // Any other mode, including none, bobs by up to 0.06 units and breathes the scale
                // between 0.88 and 1.0.
                shift.y = 0.06f * pc.wave;   // every frame of an animation sits a little differently
                scale = 0.94f + 0.06f * std::cos(2 * kPi * pc.t);
            }
        }
        // The extra 0.96 shrinks every shape, so one reaching unit 1 ends 4% short of the piece's
        // edge; mirror flips odd pieces only.
        pen.Transform(rot, scale * 0.96f, shift, mode == "mirror" && i % 2 == 1);
        // The alpha from grow dims the colour itself through Scale; no separate opacity is passed.
        const Colour c = Scale(Pick(colours, i), alpha);
        // The first unknown name stops the whole sheet.
        if (!DrawShape(pen, name, c, pc, mode)) {
            error = "unknown shape '" + name + "'";
            return false;
        }
    }
    cv.Unclip();
    return true;
}

// --- characters ----------------------------------------------------------------------

struct Pose {
    float arm = -0.3f;       // the front arm's angle (radians, 0 = forward)
    // bob, in units, moves the whole figure down (positive) or up (negative).
    float bob = 0;
    // tilt turns the whole figure, in radians.
    float tilt = 0;
    // legs spreads each foot outward by this many units.
    float legs = 0;
    bool aura = false;
    bool wings = false;
    bool wand = true;
    bool head = true;        // false: the face is painted on its own, as the face pieces are
};

// Draws a standing figure back to front in square units, scaled 0.95 and tilted and bobbed by the
// pose. The order is glow, wings, back hair, legs, back arm, dress, front arm with wand, then the
// head unless pose.head is false.
void DrawGirl(Canvas& cv, float x, float y, float w, float h, Colour dress, Colour hair, const Pose& pose) {
    Pen p(cv, x, y, w, h, true);
    p.Transform(pose.tilt, 0.95f, {0, pose.bob});
    const Colour L = Lighter(dress), D = Darker(dress);
    if (pose.aura) p.Glow({0, 0}, 1.05f, Lighter(dress, 0.3f), 0.55f);
    if (pose.wings) {
        p.Ellipse({-0.38f, -0.2f}, 0.55f, 0.3f, Lighter(dress, 0.65f), 0.75f, -0.7f);
        p.Ellipse({0.38f, -0.2f}, 0.55f, 0.3f, Lighter(dress, 0.65f), 0.75f, 0.7f);
    }
    p.Ellipse({-0.04f, -0.45f}, 0.34f, 0.37f, hair);
    p.Box({-0.1f, -0.18f}, 0.22f, 0.3f, 0.15f, hair);
    p.Seg({-0.08f, 0.55f}, {-0.12f - pose.legs, 0.93f}, 0.06f, kSkin);
    p.Seg({0.08f, 0.55f}, {0.12f + pose.legs, 0.93f}, 0.06f, kSkin);
    p.Circle({-0.12f - pose.legs, 0.95f}, 0.07f, D);
    p.Circle({0.12f + pose.legs, 0.95f}, 0.07f, D);
    p.Seg({-0.1f, -0.1f}, {-0.3f, 0.25f}, 0.055f, kSkin);
    p.Poly({{-0.16f, -0.2f}, {0.16f, -0.2f}, {0.4f, 0.6f}, {-0.4f, 0.6f}}, dress);
    p.Box({0, 0.57f}, 0.4f, 0.04f, 0, L);
    p.Poly({{-0.1f, -0.2f}, {0.1f, -0.2f}, {0, -0.05f}}, L);
    // The front hand lies 0.36 units from the shoulder at (0.1, −0.1) along pose.arm. The wand
    // continues 0.3 units at 0.4 radians further up.
    const Vec hand{0.1f + 0.36f * std::cos(pose.arm), -0.1f + 0.36f * std::sin(pose.arm)};
    p.Seg({0.1f, -0.1f}, hand, 0.055f, kSkin);
    if (pose.wand) {
        const Vec tip{hand.x + 0.3f * std::cos(pose.arm - 0.4f), hand.y + 0.3f * std::sin(pose.arm - 0.4f)};
        p.Seg(hand, tip, 0.028f, kBrown);
        p.Fill([tip](Vec q) { return PolygonDistance({q.x - tip.x, q.y - tip.y}, StarPoints(5, 0.11f, 0.05f, 0)); }, L);
    }
    // Portrait bodies stop here; their faces are drawn separately by DrawFace.
    if (!pose.head) return;
    p.Circle({0, -0.48f}, 0.27f, kSkin);
    p.Ellipse({-0.02f, -0.64f}, 0.3f, 0.15f, hair);
    p.Seg({-0.27f, -0.55f}, {-0.3f, -0.25f}, 0.06f, hair);
    p.Circle({0.05f, -0.47f}, 0.045f, kInk);
    p.Circle({0.17f, -0.47f}, 0.045f, kInk);
    p.Seg({0.08f, -0.35f}, {0.15f, -0.36f}, 0.015f, ParseColour("#c05060"));
    p.Poly({{-0.12f, -0.78f}, {-0.3f, -0.9f}, {-0.3f, -0.7f}}, L);
    p.Poly({{-0.12f, -0.78f}, {0.06f, -0.9f}, {0.06f, -0.7f}}, L);
}

// The moods a face can wear; a conversation sheet's row names one per expression.
// Hurt is the status display's hit face.
enum Mood { kCalm, kWorried, kClosed, kFierce, kSurprised, kAngry, kSad, kHurt, kWry, kGlad, kWink, kAlarmed, kMoodCount };
// The names line up with the Mood enumerators by position, and MoodByName and DrawFace both rely
// on that order.
const char* const kMoodNames[kMoodCount] = {"calm", "worried", "closed", "fierce", "surprised", "angry",
                                            "sad",  "hurt",    "wry",    "glad",   "wink",      "alarmed"};

// Returns −1 for a name not in the list; the match is exact and case-sensitive.
int MoodByName(const std::string& name) {
    for (int m = 0; m < kMoodCount; ++m)
        if (name == kMoodNames[m]) return m;
    return -1;
}

// Eyes shut in a smile: an arch over each eye.
void SmilingEye(Pen& p, float ex, float ey) {
    p.Seg({ex - 0.11f, ey + 0.03f}, {ex, ey - 0.06f}, 0.03f, kInk);
    p.Seg({ex, ey - 0.06f}, {ex + 0.11f, ey + 0.03f}, 0.03f, kInk);
}

// Records the face's corner and mood name on the canvas before drawing; a mood out of range is
// recorded as "calm" and drawn by the default case. The head fills the square: a hair disc, a skin
// disc and a fringe, then eyes and mouth for the mood.
void DrawFace(Canvas& cv, float x, float y, float w, float h, Colour dress, Colour hair, int mood) {
    cv.NoteFace(static_cast<int>(x), static_cast<int>(y),
                mood >= 0 && mood < kMoodCount ? kMoodNames[mood] : "calm");
    Pen p(cv, x, y, w, h, true);
    const Colour L = Lighter(dress);
    // Only the fierce face gets a glow behind it.
    if (mood == kFierce) p.Glow({0, 0}, 1.0f, Lighter(dress, 0.4f), 0.7f);
    p.Circle({0, 0.05f}, 0.82f, hair);
    p.Circle({0, 0.12f}, 0.6f, kSkin);
    p.Ellipse({0, -0.38f}, 0.66f, 0.3f, hair);
    p.Poly({{0.2f, -0.75f}, {0.6f, -0.95f}, {0.55f, -0.6f}}, L);
    // ey is the eye line, a little below the centre of the square.
    const float ey = 0.1f;
    switch (mood) {
    case kWorried:
        for (float ex : {-0.25f, 0.25f}) {
            const float in = ex < 0 ? 1.0f : -1.0f;   // toward the middle of the face
            p.Circle({ex, ey}, 0.09f, kInk);
            p.Circle({ex - 0.03f, ey - 0.03f}, 0.03f, kWhite);
            // The brow is higher at its inner end, giving a worried slant.
            p.Seg({ex - 0.13f * in, ey - 0.15f}, {ex + 0.1f * in, ey - 0.23f}, 0.028f, kInk);
        }
        p.Ellipse({0, 0.43f}, 0.07f, 0.05f, ParseColour("#a03040"));
        break;
    case kHurt:
        for (float ex : {-0.25f, 0.25f}) {
            p.Seg({ex - 0.1f, ey - 0.1f}, {ex + 0.1f, ey + 0.1f}, 0.035f, kInk);
            p.Seg({ex - 0.1f, ey + 0.1f}, {ex + 0.1f, ey - 0.1f}, 0.035f, kInk);
        }
        p.Circle({0, 0.45f}, 0.1f, ParseColour("#a03040"));
        // A blue drop beside the right eye.
        p.Poly({{0.55f, -0.1f}, {0.62f, 0.1f}, {0.48f, 0.1f}}, ParseColour("#90d0ff"));
        break;
    case kClosed:
        for (float ex : {-0.25f, 0.25f}) p.Seg({ex - 0.12f, ey}, {ex + 0.12f, ey + 0.03f}, 0.03f, kInk);
        p.Seg({-0.08f, 0.42f}, {0.08f, 0.42f}, 0.025f, ParseColour("#c05060"));
        // A four-point sparkle centred at (0.6, −0.55), up and to the right of the face.
        p.Fill([](Vec q) { return PolygonDistance({q.x - 0.6f, q.y + 0.55f}, StarPoints(4, 0.2f, 0.05f, 0)); }, L);
        break;
    case kFierce:
    case kAngry:
        for (float ex : {-0.25f, 0.25f}) {
            // Fierce eyes take the dress colour and angry ones take ink; both get the same brows.
            p.Circle({ex, ey}, 0.09f, mood == kFierce ? dress : kInk);
            p.Seg({ex - 0.14f * (ex < 0 ? 1 : -1), ey - 0.2f}, {ex + 0.12f * (ex < 0 ? 1 : -1), ey - 0.13f}, 0.03f, kInk);
        }
        if (mood == kAngry) p.Seg({-0.1f, 0.45f}, {0.1f, 0.42f}, 0.03f, ParseColour("#a03040"));
        else p.Seg({-0.1f, 0.42f}, {0.1f, 0.42f}, 0.025f, ParseColour("#c05060"));
        break;
    case kAlarmed:   // a warning: wide eyes under raised brows, an open mouth, a drop of sweat
        for (float ex : {-0.25f, 0.25f}) {
            const float in = ex < 0 ? 1.0f : -1.0f;
            p.Circle({ex, ey + 0.02f}, 0.12f, kWhite);
            p.Circle({ex, ey + 0.03f}, 0.05f, kInk);
            p.Seg({ex - 0.14f * in, ey - 0.15f}, {ex + 0.1f * in, ey - 0.23f}, 0.03f, kInk);
        }
        p.Ellipse({0, 0.45f}, 0.11f, 0.07f, ParseColour("#a03040"));
        p.Circle({0.5f, 0.06f}, 0.06f, ParseColour("#5aa8f0"));
        // The sweat drop is a circle topped by a triangle, beside the right eye.
        p.Poly({{0.5f, -0.09f}, {0.557f, 0.04f}, {0.443f, 0.04f}}, ParseColour("#5aa8f0"));
        break;
    case kSurprised:
        for (float ex : {-0.25f, 0.25f}) {
            p.Circle({ex, ey}, 0.13f, kWhite);
            p.Circle({ex, ey}, 0.07f, kInk);
        }
        p.Ellipse({0, 0.45f}, 0.07f, 0.1f, ParseColour("#a03040"));
        break;
    case kSad:
        p.Circle({-0.25f, ey}, 0.08f, kInk);
        // The left eye stays open, the right is a flat line, and a tear sits under the left eye.
        p.Seg({0.15f, ey}, {0.35f, ey}, 0.03f, kInk);
        p.Seg({-0.1f, 0.45f}, {0.1f, 0.45f}, 0.025f, ParseColour("#c05060"));
        p.Circle({-0.28f, 0.3f}, 0.05f, ParseColour("#90d0ff"));
        break;
    case kWry:   // half-lidded, a smile on one side
        for (float ex : {-0.25f, 0.25f}) {
            p.Circle({ex, ey + 0.02f}, 0.08f, kInk);
            p.Seg({ex - 0.12f, ey - 0.02f}, {ex + 0.12f, ey - 0.02f}, 0.035f, kInk);
        }
        p.Seg({-0.1f, 0.44f}, {0.06f, 0.43f}, 0.022f, ParseColour("#c05060"));
        p.Seg({0.06f, 0.43f}, {0.14f, 0.37f}, 0.022f, ParseColour("#c05060"));
        break;
    case kGlad:   // laughing: eyes shut, mouth open
        for (float ex : {-0.25f, 0.25f}) SmilingEye(p, ex, ey);
        // The open mouth is the lower half of a disc of radius 0.15, cut at y 0.33.
        p.Fill([](Vec q) { return std::max(CircleDistance(q, {0, 0.33f}, 0.15f), 0.33f - q.y); },
               ParseColour("#a03040"));
        p.Circle({-0.35f, 0.3f}, 0.06f, ParseColour("#ff9aa8"), 0.6f);
        p.Circle({0.35f, 0.3f}, 0.06f, ParseColour("#ff9aa8"), 0.6f);
        break;
    case kWink:
        p.Circle({-0.25f, ey}, 0.09f, kInk);
        p.Circle({-0.28f, ey - 0.03f}, 0.03f, kWhite);
        SmilingEye(p, 0.25f, ey);
        // The smile is the part of a thin ring below y 0.3, which is a little less than its lower
        // half.
        p.Fill([](Vec q) { return std::max(std::fabs(CircleDistance(q, {0, 0.28f}, 0.17f)) - 0.022f, 0.3f - q.y); },
               ParseColour("#c05060"));
        break;
    // The default case covers kCalm and any value without its own case.
    default:
        for (float ex : {-0.25f, 0.25f}) {
            p.Circle({ex, ey}, 0.09f, kInk);
            p.Circle({ex - 0.03f, ey - 0.03f}, 0.03f, kWhite);
        }
        p.Fill([](Vec q) { return std::max(std::fabs(CircleDistance(q, {0, 0.3f}, 0.14f)) - 0.02f, 0.3f - q.y); },
               ParseColour("#c05060"));
        break;
    }
}

// Arguments: dress colours, hair colours and a mode. "sprite" animates, "fairy" adds wings and a
// dark backdrop, and anything else draws still figures, each with its label under it if it has
// one.
bool PaintFigures(const AssetRow& row, Canvas& cv, std::string&) {
    const std::vector<Colour> dress = ColourList(Arg(row, 0));
    const std::vector<Colour> hair = ColourList(Arg(row, 1));
    const std::string mode = Arg(row, 2, "still");
    const int n = row.across * row.down;
    // Arm angles and bobs cycle every four pieces.
    static const float arms[4] = {-0.2f, -0.55f, 0.15f, -0.85f};
    static const float bobs[4] = {0, -0.03f, -0.05f, -0.03f};
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>((i % row.across) * row.width);
        const float y = static_cast<float>((i / row.across) * row.height);
        const float w = static_cast<float>(row.width), h = static_cast<float>(row.height);
        cv.Clip(static_cast<int>(x), static_cast<int>(y), row.width, row.height);
        Pose pose;
        if (mode == "sprite") {
            pose.arm = arms[i % 4];
            pose.bob = bobs[i % 4];
            // The feet spread by up to 0.05 units, varying from piece to piece.
            pose.legs = 0.05f * std::sin(i * 1.7f);
            // Every third group of four pieces (8–11, 20–23, …) leans by 0.3 radians.
            pose.tilt = ((i / 4) % 3 == 2) ? 0.3f : 0.0f;
            pose.aura = i >= row.across;   // the second row: the transformed heroine
            DrawGirl(cv, x, y, w, h, Pick(dress, i), Pick(hair, i), pose);
        } else {
            const std::string name = Label(row, i);
            // The label band is at least 18 pixels, or 12% of the piece height, and the figure is
            // drawn in the height above it; a 200-pixel piece gets a 24-pixel band.
            const float band = name.empty() ? 0 : std::max(18.0f, h * 0.12f);
            pose.wings = mode == "fairy";
            // The select screen's arrows sit just beside the picture: its edges stay clear.
            if (mode == "fairy") cv.FillRect(static_cast<int>(x) + 5, static_cast<int>(y), row.width - 10, row.height,
                                             Mix(Pick(dress, i), kInk, 0.82f));
            DrawGirl(cv, x, y, w, h - band, Pick(dress, i), Pick(hair, i), pose);
            if (!name.empty())
                cv.TextFitted(static_cast<int>(x), static_cast<int>(y + h - band), row.width, static_cast<int>(band), name,
                              static_cast<int>(band * 0.8f), Lighter(Pick(dress, i), 0.6f));
        }
    }
    cv.Unclip();
    return true;
}

// The ending: pieces 0-3 the heroines waving, 4-8 the fairies, small and
// winged in the piece's upper half; black (transparent) around them, and no
// glow, whose dark rim would show on the scene's backdrop.
bool PaintEnding(const AssetRow& row, Canvas& cv, std::string&) {
    const std::vector<Colour> dress = ColourList(Arg(row, 0));
    const std::vector<Colour> hair = ColourList(Arg(row, 1));
    const std::vector<Colour> fairies = ColourList(Arg(row, 2));
    const float w = static_cast<float>(row.width), h = static_cast<float>(row.height);
    // Pieces 0–3 are the heroines and every later piece is a fairy; fairy colours start again from
    // the list's first entry at piece 4.
    for (int i = 0; i < row.across * row.down; ++i) {
        const int left = (i % row.across) * row.width, top = (i / row.across) * row.height;
        cv.Clip(left, top, row.width, row.height);
        const float x = static_cast<float>(left), y = static_cast<float>(top);
        Pose pose;
        if (i < 4) {
            pose.arm = -0.9f;   // waving
            DrawGirl(cv, x, y, w, h, Pick(dress, i), Pick(hair, i), pose);
        } else {
            const Colour c = Pick(fairies, i - 4);
            // Each fairy is drawn in a square 55% of the piece's width, centred across and 12% of
            // the height down from the top.
            const float side = w * 0.55f;
            pose.wings = true;
            pose.wand = false;
            pose.arm = -0.5f;
            DrawGirl(cv, x + (w - side) / 2, y + h * 0.12f, side, side, c, Lighter(c, 0.3f), pose);
        }
    }
    cv.Unclip();
    return true;
}

bool PaintFaces(const AssetRow& row, Canvas& cv, std::string&) {
    // Takes a single dress colour and a single hair colour; unlike the figures, these are not
    // lists.
    const Colour dress = ParseColour(Arg(row, 0)), hair = ParseColour(Arg(row, 1));
    const int n = row.across * row.down;
    for (int i = 0; i < n; ++i) {
        const int x = (i % row.across) * row.width, y = (i / row.across) * row.height;
        cv.Clip(x, y, row.width, row.height);
        // Each piece gets an opaque backdrop; piece 1 gets a lighter one, mixed 55% toward ink
        // instead of 80%.
        cv.FillRect(x, y, row.width, row.height, Mix(dress, kInk, i == 1 ? 0.55f : 0.8f));
        // The expressions repeat every four pieces.
        static const int expressions[4] = {kCalm, kHurt, kClosed, kFierce};   // normal, hit, casting, transformed
        DrawFace(cv, static_cast<float>(x), static_cast<float>(y), static_cast<float>(row.width),
                 static_cast<float>(row.height), dress, hair, expressions[i % 4]);
    }
    cv.Unclip();
    return true;
}

// A conversation sheet: the body on the left, 100 x 100 faces at the listed corners.
bool PaintPortrait(const AssetRow& row, Canvas& cv, std::string& error) {
    const Colour dress = ParseColour(Arg(row, 0)), hair = ParseColour(Arg(row, 1));
    // The body width defaults to 300 and must fit within the sheet; the body is clipped to that
    // left strip.
    const int bodyW = std::atoi(Arg(row, 2, "300").c_str());
    if (bodyW <= 0 || bodyW > row.width) {
        error = "bad body width";
        return false;
    }
    // The face is drawn over the body's head on screen: at (120, 190) of the
    // sheet on the left (the heroine), at (100, 200) on the right (the fairy).
    const bool fairy = Arg(row, 3) == "fairy";
    const float headX = fairy ? 150.0f : 170.0f, headY = fairy ? 250.0f : 240.0f;
    const float unit = 170.0f;   // pixels per figure unit: the head fills the 100 x 100 face
    cv.Clip(0, 0, bodyW, row.height);
    Pose pose;
    pose.arm = 0.9f;
    pose.wand = false;
    pose.wings = fairy;
    pose.head = false;
    // The pen's iso half-side is size / 2 and its scale 0.95, so 0.95 × size / 2 = 170 pixels per
    // unit, and size is about 357.9. The pen's centre sits 0.48 units below headY, which puts
    // DrawGirl's head (at −0.48) exactly on (headX, headY).
    const float size = 2 * unit / 0.95f;
    DrawGirl(cv, headX - size / 2, headY + 0.48f * unit - size / 2, size, size, dress, hair, pose);
    // The body's own head is face 0 exactly where the face pieces go, and each
    // piece starts as a copy of that square, so a face drawn over the body
    // leaves no edge: only the expression changes. That square is then cut
    // from the body (below).
    // Expression N: the corner "x,y:mood" N after the body width and side, "-" when
    // the sheet has no such face.
    struct Corner {
        int x, y, mood;
    };
    std::vector<Corner> corners;
    // Face 0, in args[4], must be present and must parse, so corners[0] is always the face the
    // body wears.
    if (row.args.size() < 5 || row.args[4] == "-") {
        error = "no face 0, the one the body wears";
        return false;
    }
    for (size_t k = 4; k < row.args.size(); ++k) {
        const std::string& arg = row.args[k];
        if (arg == "-") continue;
        const size_t colon = arg.find(':');
        int fx = 0, fy = 0;
        char end = 0;
        // "%d,%d%c" returning exactly 2 means nothing follows the second number: "20,300" passes
        // and "20,300x" fails. Each 100 × 100 face must also lie wholly inside the sheet.
        if (colon == std::string::npos || std::sscanf(arg.substr(0, colon).c_str(), "%d,%d%c", &fx, &fy, &end) != 2 ||
            fx < 0 || fy < 0 || fx + 100 > row.width || fy + 100 > row.height) {
            error = "bad face corner '" + arg + "'";
            return false;
        }
        const int mood = MoodByName(arg.substr(colon + 1));
        // The hurt mood is refused here, along with any unknown name.
        if (mood < 0 || mood == kHurt) {
            error = "unknown mood in '" + arg + "'";
            return false;
        }
        corners.push_back({fx, fy, mood});
    }
    // For the heroine, the head at (170, 240) gives the face square at (120, 190); for the fairy,
    // (150, 250) gives (100, 200).
    const int faceX = static_cast<int>(headX) - 50, faceY = static_cast<int>(headY) - 50;
    cv.Clip(faceX, faceY, 100, 100);
    // Face 0 is drawn over the body's own head, clipped to its 100 × 100 square.
    DrawFace(cv, static_cast<float>(faceX), static_cast<float>(faceY), 100, 100, dress, hair, corners[0].mood);
    cv.Unclip();
    for (const Corner& c : corners) {
        // Each corner starts as a copy of that square, body and face 0 included, and then its own
        // mood is drawn over the copy.
        cv.Copy(faceX, faceY, 100, 100, c.x, c.y);
        cv.Clip(c.x, c.y, 100, 100);
        DrawFace(cv, static_cast<float>(c.x), static_cast<float>(c.y), 100, 100, dress, hair, c.mood);
        cv.Unclip();
    }
    // A fade draws the face and the body each at its alpha, so a pixel in both
    // would show twice as strong as its neighbours. Each face piece takes all
    // that its square shows (the body's pixel where the face left black), and
    // the body keeps nothing there: every portrait pixel comes from one
    // picture, and face over body looks as it did.
    for (const Corner& c : corners)
        for (int j = 0; j < 100; ++j)
            for (int i = 0; i < 100; ++i)
                if (!cv.Opaque(c.x + i, c.y + j) && cv.Opaque(faceX + i, faceY + j))
                    cv.Copy(faceX + i, faceY + j, 1, 1, c.x + i, c.y + j);
    // The head square on the body is cleared to Colour{}, so no pixel appears in both the body and
    // a face.
    cv.FillRect(faceX, faceY, 100, 100, Colour{});
    return true;
}

// --- words, badges, bars, cards, layouts ------------------------------------------------

std::vector<std::string> SplitText(const std::string& s, char sep) {
    // A trailing separator adds a final empty part, which getline alone would drop: "a;b;" gives
    // three parts, "a;;b" three with an empty middle, and "" none.
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);) out.push_back(part);
    if (!s.empty() && s.back() == sep) out.push_back("");
    return out;
}

// Optional words after the colours: "shown W,W,..." the width of each piece that
// stays visible on screen (the rest is covered or runs into a neighbour), and
// "same A-B" one text size for pieces A to B, the size the longest of them fits.
bool PaintWords(const AssetRow& row, Canvas& cv, std::string& error) {
    // The first word holds the colours; options follow it in key–value pairs.
    const std::vector<Colour> colours = ColourList(Arg(row, 0, "#ffffff"));
    const int n = row.across * row.down;
    std::vector<int> shown(static_cast<size_t>(n), row.width);
    int sameFrom = -1, sameTo = -1, titleSize = 0;
    // An odd word left at the end is ignored, because k + 1 must still be in range.
    for (size_t k = 1; k + 1 < row.args.size(); k += 2) {
        const std::string& key = row.args[k];
        const std::string& value = row.args[k + 1];
        if (key == "title") {   // piece 0 names the row: this size, at the piece's left edge
            // The title size is clamped to 6..row height.
            titleSize = std::clamp(std::atoi(value.c_str()), 6, row.height);
            continue;
        }
        if (key == "shown") {
            const std::vector<std::string> widths = SplitText(value, ',');
            for (size_t i = 0; i < widths.size() && i < shown.size(); ++i)
                shown[i] = std::clamp(std::atoi(widths[i].c_str()), 1, row.width);
            continue;
        }
        // Any key other than title and shown must be "same A-B" with 0 ≤ A ≤ B < piece count;
        // anything else is an error.
        const bool range = std::sscanf(value.c_str(), "%d-%d", &sameFrom, &sameTo) == 2;
        if (key != "same" || !range || sameFrom < 0 || sameFrom > sameTo || sameTo >= n) {
            error = "bad words option '" + key + " " + value + "'";
            return false;
        }
    }
    // Text fills 85% of the height: 17 pixels on a 20-pixel row.
    const int full = static_cast<int>(row.height * 0.85f);
    int sameSize = full;
    // Without a "same" option sameFrom stays −1 and this loop does nothing.
    for (int i = sameFrom; i >= 0 && i <= sameTo; ++i)
        sameSize = std::min(sameSize, FittedTextSize(Label(row, i), shown[static_cast<size_t>(i)], row.height, full));
    for (int i = 0; i < n; ++i) {
        const int x = (i % row.across) * row.width, y = (i / row.across) * row.height;
        const bool same = i >= sameFrom && i <= sameTo && sameFrom >= 0;
        cv.Clip(x, y, row.width, row.height);
        // The title piece is fitted to the title size, drawn at the left edge and centred
        // vertically in a warm colour. The other pieces are fitted into their shown widths.
        if (i == 0 && titleSize > 0) {
            const int size = FittedTextSize(Label(row, 0), shown[0], row.height, titleSize);
            cv.Text(x, y + (row.height - TextHeight(size)) / 2, Label(row, 0), size, ParseColour("#ffe8a0"));
            continue;
        }
        cv.TextFitted(x, y, shown[static_cast<size_t>(i)], row.height, Label(row, i), same ? sameSize : full, Pick(colours, i));
    }
    cv.Unclip();
    return true;
}

// Draws a rounded tile per piece with a label: plain text, "@lock" for a padlock, or "@shape" or
// "@shape:WORD" for a DrawShape picture.
bool PaintBadges(const AssetRow& row, Canvas& cv, std::string& error) {
    const std::vector<Colour> colours = ColourList(Arg(row, 0));
    const std::string form = Arg(row, 1, "round");
    const int n = row.across * row.down;
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>((i % row.across) * row.width), y = static_cast<float>((i / row.across) * row.height);
        const float w = static_cast<float>(row.width), h = static_cast<float>(row.height);
        cv.Clip(static_cast<int>(x), static_cast<int>(y), row.width, row.height);
        // capsule uses half the short side, tag uses 6 pixels, and the default uses 30% of the
        // short side: a 32 × 24 badge gets 12, 6 or 7.2.
        const float corner = form == "capsule" ? std::min(w, h) / 2 : form == "tag" ? 6.0f : std::min(w, h) * 0.3f;
        const Colour c = Pick(colours, i);
        const Vec centre{x + w / 2, y + h / 2};
        const std::string label = Label(row, i);
        const bool picture = !label.empty() && label[0] == '@' && label != "@lock";
        // A picture needs a darker ground than a lettered code to stand out on it.
        cv.Shape(x, y, x + w, y + h, [=](Vec p) { return BoxDistance(p, centre, w / 2 - 0.5f, h / 2 - 0.5f, corner); },
                 Mix(c, kInk, picture ? 0.6f : 0.25f));
        // A gloss band centred at 30% of the height, 20% tall each way and limited to the top
        // half, fainter behind a picture.
        cv.Shape(x, y, x + w, y + h / 2,
                 [=](Vec p) { return BoxDistance(p, {centre.x, y + h * 0.3f}, w / 2 - 2.5f, h * 0.2f, corner * 0.6f); },
                 Lighter(c, 0.4f), picture ? 0.15f : 0.45f);
        // A 1.2-pixel outline, one pixel inside the edge.
        cv.Shape(x, y, x + w, y + h,
                 [=](Vec p) { return std::fabs(BoxDistance(p, centre, w / 2 - 1.0f, h / 2 - 1.0f, corner)) - 0.6f; },
                 Lighter(c, 0.55f));
        if (label == "@lock") {   // a padlock: what cannot be chosen yet
            Pen p(cv, x, y + h * 0.12f, w, h * 0.76f, true);
            p.Ring({0, -0.3f}, 0.34f, 0.16f, kWhite);
            p.Box({0, 0.35f}, 0.6f, 0.45f, 0.12f, kWhite);
            p.Circle({0, 0.27f}, 0.13f, Mix(c, kInk, 0.4f));
            p.Box({0, 0.48f}, 0.05f, 0.16f, 0, Mix(c, kInk, 0.4f));
        } else if (!label.empty() && label[0] == '@') {
            // "@shape" or "@shape:WORD": a picture of what it does, the word under it.
            const size_t colon = label.find(':');
            // "@star5:HOME" gives the shape "star5" and the word "HOME"; "@star5" gives no word.
            const std::string shape = label.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
            const std::string word = colon == std::string::npos ? "" : label.substr(colon + 1);
            const float band = word.empty() ? 0 : std::max(8.0f, h * 0.3f);
            // The picture square is the room above the word band, less 4 pixels, centred across
            // and 2 pixels from the top.
            const float side = std::min(w, h - band) - 4;
            Pen p(cv, x + (w - side) / 2, y + 2, side, side, true);
            Piece pc;
            // A default Piece (index 0, t 0) makes animated shapes show their first piece.
            if (!DrawShape(p, shape, Lighter(c, 0.4f), pc, "")) {
                error = "unknown badge picture '" + shape + "'";
                return false;
            }
            if (!word.empty())
                cv.TextFitted(static_cast<int>(x) + 1, static_cast<int>(y + h - band - 1), row.width - 2,
                              static_cast<int>(band), word, static_cast<int>(band), kWhite);
        } else {
            cv.TextFitted(static_cast<int>(x) + 1, static_cast<int>(y), row.width - 2, row.height, Label(row, i),
                          static_cast<int>(h * 0.62f), kWhite);
        }
    }
    cv.Unclip();
    return true;
}

bool PaintBars(const AssetRow& row, Canvas& cv, std::string&) {
    // The colours are kept as text, so each one can carry a ">" for a gradient.
    std::vector<std::string> shades;
    std::stringstream in(Arg(row, 0, "#ffffff"));
    for (std::string s; std::getline(in, s, ',');) shades.push_back(s);
    const int n = row.across * row.down;
    for (int i = 0; i < n; ++i) {
        const int x = (i % row.across) * row.width, y = (i / row.across) * row.height;
        const std::string& shade = shades[static_cast<size_t>(i) % shades.size()];
        const size_t arrow = shade.find('>');
        const Colour a = ParseColour(shade.substr(0, arrow));
        // "#ff0000>#0000ff" runs from the left colour to the right one; a single colour gives a
        // flat bar.
        const Colour b = arrow == std::string::npos ? a : ParseColour(shade.substr(arrow + 1));
        cv.HorizontalGradient(x, y, row.width, row.height, a, b);
        // On a 12-pixel bar there is a 3-pixel light band at the top and a 2-pixel dark band at
        // the bottom; each is at least one row.
        cv.FillRect(x, y, row.width, std::max(1, row.height / 4), kWhite, 0.3f);
        cv.FillRect(x, y + row.height - std::max(1, row.height / 5), row.width, std::max(1, row.height / 5), kInk, 0.3f);
    }
    return true;
}

// Panels of text: a title, then lines; ";" separates them within a piece's label.
// An optional fifth word lists emblem shapes, one per piece, drawn below the text;
// an optional sixth keeps that many rows at the top clear (something else is
// drawn there on screen).
bool PaintCards(const AssetRow& row, Canvas& cv, std::string& error) {
    // A missing word or "-" means no background, or no border.
    auto optional = [&](size_t k) { return Arg(row, k, "-") == "-" ? std::vector<Colour>{} : ColourList(Arg(row, k)); };
    const std::vector<Colour> bg = optional(0), border = optional(1);
    const std::vector<Colour> titleC = ColourList(Arg(row, 2, "#ffffff")), textC = ColourList(Arg(row, 3, "#e0e0f0"));
    const std::vector<std::string> emblems = SplitText(Arg(row, 4, "-") == "-" ? "" : Arg(row, 4), ',');
    // The top offset is clamped to half the height. The card moves down by it and is that much
    // shorter, leaving those rows clear.
    const int top = std::clamp(std::atoi(Arg(row, 5, "0").c_str()), 0, row.height / 2);
    const int n = row.across * row.down;
    for (int i = 0; i < n; ++i) {
        const int x = (i % row.across) * row.width, y = (i / row.across) * row.height + top;
        const int w = row.width, h = row.height - top;
        cv.Clip(x, y, w, h);
        const float corner = std::min(w, h) * 0.06f;
        const Vec centre{x + w / 2.0f, y + h / 2.0f};
        if (!bg.empty())
            cv.Shape(x, y, x + w, y + h, [=](Vec p) { return BoxDistance(p, centre, w / 2.0f - 0.5f, h / 2.0f - 0.5f, corner); },
                     Pick(bg, i));
        if (!border.empty())
            cv.Shape(x, y, x + w, y + h,
                     [=](Vec p) { return std::fabs(BoxDistance(p, centre, w / 2.0f - 2, h / 2.0f - 2, corner)) - 1.2f; },
                     Pick(border, i));
        const std::vector<std::string> lines = SplitText(Label(row, i), ';');
        // A 200-pixel card gets a 24-pixel title and 13-pixel lines.
        const int titleSize = std::clamp(static_cast<int>(row.height * 0.12f), 11, 40);
        const int lineSize = std::clamp(static_cast<int>(row.height * 0.068f), 9, 22);
        float ty = y + h * 0.07f;
        for (size_t k = 0; k < lines.size(); ++k) {
            const int size = k == 0 ? titleSize : lineSize;
            const int lh = TextHeight(size);
            // An empty line (";;") leaves a gap of 0.6 line heights.
            if (lines[k].empty()) {
                ty += lh * 0.6f;
                continue;
            }
            cv.TextFitted(x + 6, static_cast<int>(ty), w - 12, lh, lines[k], size, k == 0 ? Pick(titleC, i) : Pick(textC, i));
            ty += lh * (k == 0 ? 1.25f : 1.1f);
        }
        if (!emblems.empty()) {
            // The emblem takes the room left below the text, at most half the card's width, and
            // sits 8 pixels above the bottom; it is skipped when 8 pixels or less remain.
            const float room = y + h - 8 - ty, side = std::min(room, w * 0.5f);
            if (side > 8) {
                Pen pen(cv, x + (w - side) / 2, y + h - 8 - side, side, side);
                Piece pc;
                // The emblem takes the border colour, or the title colour when there is no border.
                if (!DrawShape(pen, emblems[static_cast<size_t>(i) % emblems.size()], Pick(border.empty() ? titleC : border, i), pc, "")) {
                    error = "unknown emblem shape";
                    return false;
                }
            }
        }
    }
    cv.Unclip();
    return true;
}

// Runs each label as one drawing command in sheet pixels: an op name, then numbers and colours,
// and for the text ops the rest of the line. Blank commands are skipped; an unknown op or a
// missing argument fails with the whole command in the message.
bool PaintLayout(const AssetRow& row, Canvas& cv, std::string& error) {
    for (const std::string& command : row.labels) {
        std::istringstream in(command);
        std::string op;
        if (!(in >> op)) continue;
        int x = 0, y = 0, w = 0, h = 0, size = 0;
        std::string c0, c1;
        auto rest = [&in] {
            std::string text;
            // Skips the spaces after the last number and keeps the rest of the line, inner spaces
            // included, as the text.
            std::getline(in >> std::ws, text);
            return text;
        };
        // The && chain reads arguments only after the op matches; a failed read falls through the
        // remaining branches to the error.
        if (op == "fill" && in >> x >> y >> w >> h >> c0) {
            cv.FillRect(x, y, w, h, ParseColour(c0));
        } else if (op == "round" && in >> x >> y >> w >> h >> c0 >> size) {
            const Vec centre{x + w / 2.0f, y + h / 2.0f};
            const float r = static_cast<float>(size);
            cv.Shape(x, y, x + w, y + h, [=](Vec p) { return BoxDistance(p, centre, w / 2.0f - 0.5f, h / 2.0f - 0.5f, r); },
                     ParseColour(c0));
        } else if (op == "rim" && in >> x >> y >> w >> h >> c0 >> size) {   // a rounded outline, one pixel
            const Vec centre{x + w / 2.0f, y + h / 2.0f};
            const float r = static_cast<float>(size);
            cv.Shape(x, y, x + w, y + h,
                     [=](Vec p) { return std::fabs(BoxDistance(p, centre, w / 2.0f - 1.0f, h / 2.0f - 1.0f, r)) - 0.5f; },
                     ParseColour(c0));
        } else if (op == "socket" && in >> x >> y >> w >> h >> c0 >> c1) {   // a round seat: dark inside, a rim
            const Vec centre{x + w / 2.0f, y + h / 2.0f};
            cv.Shape(x, y, x + w, y + h, [=](Vec p) { return EllipseDistance(p, centre, w / 2.0f - 0.5f, h / 2.0f - 0.5f); },
                     ParseColour(c0));
            cv.Shape(x, y, x + w, y + h,
                     [=](Vec p) { return std::fabs(EllipseDistance(p, centre, w / 2.0f - 1.2f, h / 2.0f - 1.2f)) - 0.7f; },
                     ParseColour(c1));
        } else if (op == "spikes" && in >> x >> y >> w >> h >> c0 >> size) {   // a row of small horns along a top edge
            const Colour colour = ParseColour(c0);
            for (int k = 0; k < size; ++k) {
                // size horns, each 1.2 × h wide, spread so the first starts at x and the last ends
                // at x + w. With one horn the divisor is 1 and the horn sits at x.
                const float left = x + (w - h * 1.2f) * k / std::max(1, size - 1);
                cv.Shape(left, y, left + h * 1.2f, y + h, [=](Vec p) {
                    return PolygonDistance(p, {{left, y + static_cast<float>(h)}, {left + h * 0.6f, static_cast<float>(y)},
                                               {left + h * 1.2f, y + static_cast<float>(h)}});
                }, colour);
            }
        } else if (op == "box" && in >> x >> y >> w >> h >> c0 >> size) {
            cv.Outline(x, y, w, h, ParseColour(c0), size);
        } else if (op == "vgrad" && in >> x >> y >> w >> h >> c0 >> c1) {
            cv.VerticalGradient(x, y, w, h, ParseColour(c0), ParseColour(c1));
        } else if (op == "text" && in >> x >> y >> size >> c0) {
            cv.Text(x, y, rest(), size, ParseColour(c0));
        } else if (op == "ctext" && in >> x >> y >> w >> size >> c0) {
            cv.TextFitted(x, y, w, TextHeight(size), rest(), size, ParseColour(c0));
        } else {
            error = "bad layout command '" + command + "'";
            return false;
        }
    }
    return true;
}

// --- skies and layers ------------------------------------------------------------------

void Stars(Canvas& cv, Rng& rng, int x0, int y0, int w, int h, int period, float density, Colour tint) {
    // With period 200 on a 640-wide layer, stars are placed in the first 200 columns, and each is
    // repeated at +200, +400 and +600 while that stays inside the width.
    const int span = period > 0 ? std::min(period, w) : w;
    const int count = static_cast<int>(span * h * density);
    for (int k = 0; k < count; ++k) {
        const int sx = rng.Below(span), sy = rng.Below(h);
        const float bright = rng.Range(0.35f, 1.0f);
        // One star in 14 gets a cross, two in 14 get a two-pixel smudge, and the rest are single
        // pixels.
        const int kind = rng.Below(14);
        // Every third star leans warm and the others cool; each is 30% of the way from tint to
        // that shade and dimmed to 35–100%.
        const Colour c = Scale(Mix(tint, k % 3 ? ParseColour("#c8d8ff") : ParseColour("#fff0c0"), 0.3f), bright);
        for (int copy = sx; copy < w; copy += period > 0 ? period : w) {
            const int px = x0 + copy, py = y0 + sy;
            cv.Blend(px, py, c, 1);
            if (kind == 0) {   // a brighter one with a small cross
                for (int d = 1; d <= 2; ++d) {
                    const float a = d == 1 ? 0.6f : 0.25f;
                    cv.Blend(px + d, py, c, a);
                    cv.Blend(px - d, py, c, a);
                    cv.Blend(px, py + d, c, a);
                    cv.Blend(px, py - d, c, a);
                }
            } else if (kind < 3) {
                cv.Blend(px + 1, py, c, 0.5f);
                cv.Blend(px, py + 1, c, 0.5f);
            }
        }
    }
}

void Moon(Canvas& cv, Rng& rng, float cx, float cy, float r, Colour c) {
    Pen p(cv, cx - r, cy - r, 2 * r, 2 * r, true);
    // The disc has radius 0.72 of r, and the glow reaches r; the six craters lie within ±0.45
    // units, slightly darker and at 60%.
    p.Glow({0, 0}, 1.0f, c, 0.35f);
    p.Circle({0, 0}, 0.72f, c);
    for (int k = 0; k < 6; ++k) p.Circle({rng.Range(-0.45f, 0.45f), rng.Range(-0.45f, 0.45f)}, rng.Range(0.06f, 0.16f), Darker(c, 0.12f), 0.6f);
}

void Cloud(Canvas& cv, Rng& rng, float x, float y, float w, float h, Colour c) {
    struct Blob {
        Vec c;
        float r;
    };
    std::vector<Blob> blobs;
    // One blob per 0.45 h of width, at least four: a 300 × 100 cloud gets 6. The blobs spread over
    // the middle 84% of the width with a little jitter.
    const int n = std::max(4, static_cast<int>(w / (h * 0.45f)));
    for (int k = 0; k < n; ++k) {
        const float bx = x + w * (0.08f + 0.84f * (k + 0.5f) / n) + rng.Range(-0.05f, 0.05f) * w / n;
        const float r = h * rng.Range(0.22f, 0.4f);
        // Radii are 22–40% of h, and centres sit above 62% of the height by 30–80% of their
        // radius.
        blobs.push_back({{bx, y + h * 0.62f - r * rng.Range(0.3f, 0.8f)}, r});
    }
    // field is the union of the blobs, each scaled by grow and raised by lift.
    auto field = [blobs](Vec p, float grow, float lift) {
        float d = 1e9f;
        for (const Blob& b : blobs) d = std::min(d, CircleDistance(p, {b.c.x, b.c.y - lift}, b.r * grow));
        return d;
    };
    // Soft edges: the distance is spread over a few pixels.
    cv.Shape(x, y, x + w, y + h, [&](Vec p) { return field(p, 1.0f, 0) / 4; }, Darker(c, 0.25f));
    // The body is shrunk to 85% and raised 6% of h, and the highlight is shrunk to 45% and raised
    // 15%, so the shadow shows below and the light above.
    cv.Shape(x, y, x + w, y + h, [&](Vec p) { return field(p, 0.85f, h * 0.06f) / 4; }, c);
    cv.Shape(x, y, x + w, y + h, [&](Vec p) { return field(p, 0.45f, h * 0.15f) / 5; }, Lighter(c, 0.35f), 0.6f);
}

// A cloud that drifts in front of the heroine: thin streaks with clear rows
// between them, longest through the cloud's middle, so the heroine and every
// bullet behind it stay in sight. With `rain`, slanting rain streaks hang from
// it as well.
void Wisps(Canvas& cv, Rng& rng, float w, float h, Colour c, bool rain) {
    const Colour lit = Lighter(c, 0.2f), shade = Darker(c, 0.15f);
    // Rows start 12% down plus up to 4 pixels, and step 11–15 pixels down to 90% of the height.
    for (float y = h * 0.12f + rng.Range(0, 4); y < h * 0.9f; y += rng.Range(11, 15)) {
        // At 12% down, across = 1 − 0.38 × 1.6 ≈ 0.39, so streaks there are 50 to about 138 pixels
        // long; through the middle they reach up to 260.
        const float across = 1 - std::fabs(y / h - 0.5f) * 1.6f;   // 1 in the middle, short at top and bottom
        for (float x = rng.Range(0, 40); x < w - 20;) {
            const float len = rng.Range(50, 60 + 200 * across), thick = rng.Range(0.9f, 1.6f);
            const float x0 = x, x1 = std::min(x + len, w - 4);
            const float phase = rng.Range(0, 6.28f), bend = rng.Range(1.5f, 4.0f);
            const Colour col = Mix(shade, lit, rng.Range(0.2f, 1.0f));
            // The shape's box reaches bend + 4 pixels above and below the row, room for the wave
            // and the thickness.
            cv.Shape(x0, y - bend - 4, x1, y + bend + 4, [=](Vec p) {
                const float along = std::clamp((p.x - x0) / (x1 - x0), 0.0f, 1.0f);
                const float centre = y + bend * std::sin(phase + along * 3.5f);
                // The half-thickness follows √sin(along·π) × thick, which is zero at both ends and
                // full in the middle, so each streak tapers.
                const float taper = thick * std::sqrt(std::max(0.0f, std::sin(along * kPi)));
                // Outside x0..x1 the distance grows with the overshoot, cutting the streak off at
                // its ends.
                const float ends = std::max(x0 - p.x, p.x - x1);
                return std::max(std::fabs(p.y - centre) - taper, ends);
            }, col, 0.9f);
            // Gaps of 25–80 pixels separate the streaks in a row.
            x = x1 + rng.Range(25, 80);
        }
    }
    if (!rain) return;
    // One raindrop per 900 square pixels, each slanting down and to the left, in the lower 70% of
    // the layer.
    for (int k = 0; k < static_cast<int>(w * h / 900); ++k) {
        const float x = rng.Range(10, w), y = rng.Range(h * 0.3f, h - 16), len = rng.Range(8, 14);
        cv.Shape(x - len - 1, y - 1, x + 1, y + len + 1,
                 [=](Vec p) { return SegmentDistance(p, {x, y}, {x - len * 0.6f, y + len}, 0.45f); },
                 ParseColour("#6c7cb0"), 0.8f);
    }
}

bool PaintSky(const AssetRow& row, Canvas& cv, std::string& error) {
    const std::string palette = Arg(row, 0);
    const int w = cv.Width(), h = cv.Height();
    // Seeded from the path, so the same file always gets the same stars, craters and hills.
    Rng rng(HashText(row.path));
    struct Sky {
        const char* name;
        const char* top;
        const char* bottom;
    };
    static const Sky skies[] = {
        {"night", "#0a0e2a", "#1e2c5c"}, {"evening", "#2a1c50", "#a84858"}, {"title", "#070a22", "#1c2454"},
        {"dusk", "#1c1636", "#5a3a62"},  {"menu", "#141a38", "#283260"},    {"moon", "#313131", "#3a3a40"},
        {"rain", "#1e2232", "#2c3144"},  {"moonlit", "#161a2c", "#2a3050"}, {"locked", "#1e1e22", "#34343a"},
    };
    const Sky* sky = nullptr;
    for (const Sky& s : skies)
        if (palette == s.name) sky = &s;
    if (!sky) {
        error = "unknown sky '" + palette + "'";
        return false;
    }
    cv.VerticalGradient(0, 0, w, h, ParseColour(sky->top), ParseColour(sky->bottom));
    // k scales sizes from a 480-pixel-tall design: a 960-pixel sky gives the title moon a radius
    // of 120.
    const float k = h / 480.0f;
    if (palette == "night" || palette == "title" || palette == "moonlit")
        Stars(cv, rng, 0, 0, w, static_cast<int>(h * 0.8f), 0, 0.0012f, kWhite);
    if (palette == "title" || palette == "moonlit") Moon(cv, rng, w * 0.88f, h * 0.14f, 60 * k, ParseColour("#f4f0d8"));
    if (palette == "moon") {
        Moon(cv, rng, w * 0.3f, h * 0.25f, 70 * k, ParseColour("#fff4c0"));
        Cloud(cv, rng, 0, h * 0.05f, w * 0.9f, h * 0.35f, ParseColour("#7a8090"));
    }
    if (palette == "evening") {
        Pen p(cv, w * 0.75f - 90 * k, h * 0.7f - 90 * k, 180 * k, 180 * k, true);
        p.Glow({0, 0}, 1.0f, ParseColour("#ffe0a0"), 0.6f);
        p.Circle({0, 0}, 0.45f, ParseColour("#ffd890"));
    }
    if (palette == "rain") {
        // One drop per 300 square pixels.
        for (int i = 0; i < w * h / 300; ++i) {
            const float x = rng.Range(0, static_cast<float>(w)), y = rng.Range(0, static_cast<float>(h));
            cv.Shape(x - 6, y - 1, x + 1, y + 7, [=](Vec p) { return SegmentDistance(p, {x, y}, {x - 5, y + 5}, 0.5f); },
                     ParseColour("#8090c0"), 0.7f);
        }
    }
    if (palette == "night" || palette == "evening" || palette == "dusk") {   // hills on the horizon
        const Colour hill = palette == "evening" ? ParseColour("#3a1c40") : ParseColour("#0c1430");
        const float phase = rng.Range(0, 6.28f);
        // The hill line is two sine waves around 86% of the height; the distance is negative below
        // it, so the shape fills down to the bottom.
        cv.Shape(0, h * 0.7f, static_cast<float>(w), static_cast<float>(h), [=](Vec p) {
            const float top = h * (0.86f - 0.05f * std::sin(p.x / w * 7 + phase) - 0.03f * std::sin(p.x / w * 17));
            return top - p.y;
        }, hill);
    }
    if (palette == "locked") {
        Pen p(cv, w / 2.0f - h * 0.25f, h * 0.12f, h * 0.5f, h * 0.5f, true);
        p.Ring({0, -0.25f}, 0.4f, 0.14f, ParseColour("#a0a0b0"));
        p.Box({0, 0.35f}, 0.6f, 0.45f, 0.1f, ParseColour("#c0c0d0"));
        p.Circle({0, 0.3f}, 0.12f, kInk);
    }
    if (!row.labels.empty()) {
        // The label is at least 12 pixels, or a seventh of the height, and sits a twelfth of the
        // height above the bottom.
        const int size = std::max(12, h / 7);
        cv.TextFitted(0, h - TextHeight(size) - h / 12, w, TextHeight(size), Label(row, 0), size, kWhite);
    }
    return true;
}

bool PaintStars(const AssetRow& row, Canvas& cv, std::string&) {
    Rng rng(HashText(row.path));
    // The layer jumps back by one period when its scroll wraps, so the stars repeat with it.
    const int period = std::atoi(Arg(row, 1, "0").c_str());
    // At 0.0011 stars per pixel, a 640 × 480 layer with no period gets 337 stars.
    Stars(cv, rng, 0, 0, cv.Width(), cv.Height(), period, 0.0011f, ParseColour(Arg(row, 0, "#ffffff")));
    return true;
}

bool PaintCloud(const AssetRow& row, Canvas& cv, std::string& error) {
    Rng rng(HashText(row.path));
    // solid draws blob clouds; wisp draws streaks; storm draws streaks with rain; anything else is
    // an error.
    const std::string form = Arg(row, 1, "solid");
    if (form == "wisp" || form == "storm") {
        Wisps(cv, rng, static_cast<float>(cv.Width()), static_cast<float>(cv.Height()),
              ParseColour(Arg(row, 0, "#808890")), form == "storm");
        return true;
    }
    if (form != "solid") {
        error = "unknown cloud form '" + form + "'";
        return false;
    }
    Cloud(cv, rng, 0, 0, static_cast<float>(cv.Width()), static_cast<float>(cv.Height()), ParseColour(Arg(row, 0, "#808890")));
    return true;
}

bool PaintMoon(const AssetRow& row, Canvas& cv, std::string&) {
    Rng rng(HashText(row.path));
    // r is half the short side, so the moon fits the layer.
    const float r = std::min(cv.Width(), cv.Height()) / 2.0f;
    if (Arg(row, 1) == "halo") {   // moonlight on the sky around it, fading into the sky's own grey
        const Colour sky = ParseColour(Arg(row, 2, "#313131")), light = ParseColour("#4a5a86");
        Pen p(cv, 0, 0, 2 * r, 2 * r, true);
        // Multiplying the distance by 100 gives the disc a much sharper edge than the one-pixel
        // edges the other fills get.
        p.Fill([](Vec q) { return CircleDistance(q, {0, 0}, 1.0f) * 100; }, sky);   // a hard edge: no dark fringe
        for (int y = 0; y < cv.Height(); ++y)
            for (int x = 0; x < cv.Width(); ++x) {
                const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
                // Light is at 0.9 over the middle 55% of the radius and fades linearly over the
                // outer 45%; at d = 0.775 the strength is 0.45.
                if (d < 1) cv.Blend(x, y, light, 0.9f * std::min(1.0f, (1 - d) / 0.45f));
            }
    }
    Moon(cv, rng, cv.Width() / 2.0f, cv.Height() / 2.0f, r, ParseColour(Arg(row, 0, "#fff4c0")));
    return true;
}

bool PaintGlow(const AssetRow& row, Canvas& cv, std::string&) {
    const std::vector<Colour> colours = ColourList(Arg(row, 0, "#ffffff"));
    const int n = row.across * row.down;
    for (int i = 0; i < n; ++i) {
        const int x0 = (i % row.across) * row.width, y0 = (i / row.across) * row.height;
        const float cx = x0 + row.width / 2.0f, cy = y0 + row.height / 2.0f;
        const float rx = row.width / 2.0f, ry = row.height / 2.0f;
        for (int y = y0; y < y0 + row.height; ++y)
            for (int x = x0; x < x0 + row.width; ++x) {
                const float d = std::hypot((x + 0.5f - cx) / rx, (y + 0.5f - cy) / ry);
                if (d >= 1) continue;
                // Only black is see-through: the outer fifth dims to a third of
                // the colour rather than to black, so the rim neither shows as a
                // dark ring nor as a hard stepped edge when stretched.
                const float e = 1 - d, rim = std::clamp(e / 0.2f, 0.0f, 1.0f);
                // Toward the centre the colour whitens by e², so only the middle turns near white.
                const Colour lit = Mix(Pick(colours, i), kWhite, e * e);
                // cover reaches 1 within about one pixel of the oval's edge, so only the outermost
                // pixels are partly blended.
                const float cover = std::clamp((1 - d) * std::min(rx, ry), 0.0f, 1.0f);
                cv.Blend(x, y, Scale(lit, 0.35f + 0.65f * rim * rim * (3 - 2 * rim)), cover);
            }
    }
    return true;
}

using Painter = bool (*)(const AssetRow&, Canvas&, std::string&);

// Built once, on the first call; the keys are the values of a picture row's kind column.
const std::map<std::string, Painter>& Painters() {
    static const std::map<std::string, Painter> painters = {
        {"shape", PaintShapes}, {"figure", PaintFigures}, {"face", PaintFaces},   {"portrait", PaintPortrait},
        {"words", PaintWords},  {"badge", PaintBadges},   {"bar", PaintBars},     {"card", PaintCards},
        {"layout", PaintLayout}, {"sky", PaintSky},       {"stars", PaintStars},  {"cloud", PaintCloud},
        {"moon", PaintMoon},    {"glow", PaintGlow},
        {"ending", PaintEnding},
    };
    return painters;
}

}  // namespace

// Each call moves state_ on by a fixed step and mixes the result, so a given seed always gives the
// same sequence.
uint64_t Rng::Next() {   // splitmix64
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The top 24 bits over 2^24 give a float in [0, 1), with every step exactly representable.
float Rng::Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ULL << 24); }

// Gives the seeds for the random painters: the same text always gives the same value.
uint64_t HashText(const std::string& text) {   // FNV-1a
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char ch : text) {
        h ^= ch;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// Dispatches on row.kind; an unknown kind fails before any painting.
bool PaintPicture(const AssetRow& row, Canvas& canvas, std::string& error) {
    const auto it = Painters().find(row.kind);
    if (it == Painters().end()) {
        error = "unknown kind '" + row.kind + "'";
        return false;
    }
    return it->second(row, canvas, error);
}

bool WritePicture(const AssetRow& row, const std::string& file, std::string& error, std::vector<TextBox>* texts,
                  std::vector<FaceNote>* faces) {
    // The sheet is across × width by down × height pixels.
    Canvas canvas(row.SheetWidth(), row.SheetHeight());
    if (!PaintPicture(row, canvas, error)) return false;
    // Text boxes and face notes are copied out only when the caller asks for them.
    if (texts) *texts = canvas.Texts();
    if (faces) *faces = canvas.Faces();
    SDL_Surface* surface = canvas.ToSurface();
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const std::string ext = file.substr(file.size() - 3);
    // Only a name ending in "png" or "PNG" is saved as PNG; every other name is saved as BMP.
    const bool png = ext == "png" || ext == "PNG";
    const int rc = png ? IMG_SavePNG(surface, file.c_str()) : SDL_SaveBMP(surface, file.c_str());
    // The surface is freed whatever the save returned, before rc is checked.
    SDL_FreeSurface(surface);
    if (rc != 0) {
        error = std::string("cannot write: ") + SDL_GetError();
        return false;
    }
    return true;
}
