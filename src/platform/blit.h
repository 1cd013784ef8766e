// Our own pixel loops for the draws SDL's generic blitters do slowly: pictures
// under a tint and a constant alpha, black-keyed pictures, opaque fills. Each
// writes exactly the pixels SDL's software renderer writes for the same draw.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace kit::gfx {

struct Decoded;

// The non-black runs of each row of a picture: keyed draws copy or blend only
// these, as SDL's RLE colour-key blit does. In a backdrop (no black, mostly
// flat) a long stretch of one value is a run of its own that carries the
// value: opaque draws fill it rather than copy it, and a fill does not read
// the picture.
struct KeyedRun {
    int32_t begin, end;   // columns [begin, end)
    Uint32 fill;          // the value of every pixel in the run, or 0 (never a non-black pixel): mixed
};
struct KeyedRuns {
    std::vector<KeyedRun> runs;
    std::vector<uint32_t> rowStart;  // index into runs of each row's first run; h + 1 entries
    bool noBlack = false;            // the runs cover every pixel: keyed draws cover all they touch
};
KeyedRuns FindKeyedRuns(const SDL_Surface* pixels);

// How a draw turns a picture pixel into a screen pixel, from the global tint
// and blend and whether the picture goes through a texture with black keyed
// (textured: black has alpha 0) or straight (a plain picture under alpha).
struct PixelTone {
    enum Kind { Copy, Tint, Blend, PlainAlpha } kind = Copy;
    Uint8 tintR = 255, tintG = 255, tintB = 255, alpha = 255;
    bool operator==(const PixelTone&) const = default;
};
PixelTone CurrentTone(bool keyedOrSampled);

// Part `src` of the picture at (dstX, dstY) on the back buffer, unscaled;
// both rectangles lie inside. `mirrored` reads each row right to left.
void BlitPicture(const Decoded& image, const SDL_Rect& src, int dstX, int dstY, bool keyed, bool mirrored,
                 const PixelTone& tone);
// The same onto another surface of the back buffer's format, inside it, as it stands.
void BlitPictureOnto(SDL_Surface* target, const Decoded& image, const SDL_Rect& src, int dstX, int dstY, bool keyed,
                     bool mirrored, const PixelTone& tone);

// An opaque box of one pixel value on the back buffer, inside it. Plain stores:
// SDL's fill streams past the cache, and every draw after it pays for that.
void FillPixels(const SDL_Rect& box, Uint32 pixel);

// One screen pixel under a tone (stretched and rotated draws sample the
// picture themselves and write through this).
class ToneWriter {
public:
    explicit ToneWriter(const PixelTone& tone);
    void Write(Uint32* dst, Uint32 src) const;
    // The same for a tone of a kind known where it is called.
    template <PixelTone::Kind kind>
    void WriteAs(Uint32* dst, Uint32 src) const;
    // Blend columns [begin, end) of a row onto `to` in fours; returns the first column not written.
    int BlendFour(Uint32* to, const Uint32* from, int begin, int end) const;

private:
    PixelTone tone_;
    Uint8 srcR_[256], srcG_[256], srcB_[256];  // a picture channel's share
    Uint8 dstKeep_[256];                       // what stays of a screen channel
};

const ToneWriter& WriterFor(const PixelTone& tone);

// For comparisons in tests: draws go through SDL's renderer, the reference
// the blitter has to match, instead of the blitter.
extern bool DrawThroughSdl;

}  // namespace kit::gfx
