// A small software canvas for the placeholder art: anti-aliased shapes from
// signed distances, gradients and text, in float RGB. Black is what the game
// treats as transparent, so nothing paints pure black on purpose.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Surface;

// Where a text landed on the canvas, clipped to what could be painted.
struct TextBox {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where a face was painted and with which mood.
struct FaceNote {
    int x = 0, y = 0;
    std::string mood;
};

struct Colour {
    float r = 0, g = 0, b = 0;
};

Colour ParseColour(const std::string& text);      // "#rrggbb"; black when malformed
Colour Mix(Colour a, Colour b, float t);           // t = 0 gives a
Colour Scale(Colour c, float k);
Colour Lighter(Colour c, float t = 0.5f);          // toward white
Colour Darker(Colour c, float t = 0.45f);          // toward black, never reaching it

struct Vec {
    float x = 0, y = 0;
};

// Signed distance of a point to a shape; negative inside.
using Distance = std::function<float(Vec)>;

float CircleDistance(Vec p, Vec centre, float radius);
float EllipseDistance(Vec p, Vec centre, float rx, float ry);
float BoxDistance(Vec p, Vec centre, float halfW, float halfH, float corner = 0);
float SegmentDistance(Vec p, Vec a, Vec b, float radius);
float PolygonDistance(Vec p, const std::vector<Vec>& points);

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Painting stays inside the clip rectangle (a sheet's piece).
    void Clip(int x, int y, int w, int h);
    void Unclip();

    void Blend(int x, int y, Colour c, float alpha);

    void FillRect(int x, int y, int w, int h, Colour c, float alpha = 1);
    void Outline(int x, int y, int w, int h, Colour c, int thickness);
    void VerticalGradient(int x, int y, int w, int h, Colour top, Colour bottom);
    void HorizontalGradient(int x, int y, int w, int h, Colour left, Colour right);

    // Covers the pixels of [x0, x1) x [y0, y1) by the distance function, which
    // takes pixel-centre coordinates and answers in pixels.
    void Shape(float x0, float y0, float x1, float y1, const Distance& d, Colour c, float alpha = 1);

    // Text in DejaVu Sans Bold (IPAGothic when missing), top-left at (x, y).
    void Text(int x, int y, const std::string& text, int size, Colour c, bool outline = true);
    // Centred in the box, shrunk until it fits.
    void TextFitted(int x, int y, int w, int h, const std::string& text, int size, Colour c,
                    bool outline = true);

    // Copies pixels as they are, clip ignored: a region painted once, reused.
    void Copy(int sx, int sy, int w, int h, int dx, int dy);
    // Whether the pixel comes out as anything but the transparent black.
    bool Opaque(int x, int y) const;

    // Every text painted so far, for checks that a piece carries none.
    const std::vector<TextBox>& Texts() const { return texts_; }
    // Every face painted so far, for checks that each sheet shows the moods it lists.
    void NoteFace(int x, int y, const std::string& mood) { faces_.push_back({x, y, mood}); }
    const std::vector<FaceNote>& Faces() const { return faces_; }

    // 24-bit surface of the final pixels; the caller frees it.
    SDL_Surface* ToSurface() const;

private:
    int width_, height_;
    int cx0_ = 0, cy0_ = 0, cx1_ = 0, cy1_ = 0;
    std::vector<float> px_;   // r, g, b per pixel
    std::vector<TextBox> texts_;
    std::vector<FaceNote> faces_;
};

// Text services shared by all painting threads (SDL_ttf is not thread-safe).
bool StartText();                 // finds the font through fontconfig
void StopText();
int TextWidth(const std::string& text, int size);
int TextHeight(int size);
// The largest size up to `size` at which the text fits a w x h box, as TextFitted draws it.
int FittedTextSize(const std::string& text, int w, int h, int size, bool outline = true);
