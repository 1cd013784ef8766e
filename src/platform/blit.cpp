// Pixel loops for tinted, blended and black-keyed draws. The arithmetic is
// the one SDL's software renderer uses for the same draw state (checked pixel
// for pixel against it in the tests), only without its per-pixel generality:
// one table lookup per channel instead of two divisions.
#include "platform/blit.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/graphics.h"

namespace kit::gfx {

bool DrawThroughSdl = false;

namespace {

// Shorter stretches of one value are copied: below this a fill saves less than its set-up.
constexpr int kFlatRunMin = 32;
constexpr int kNoFlatRuns = 1 << 30;

const Uint32* Row(const SDL_Surface* pixels, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + int64_t{y} * pixels->pitch);
}

// The runs with stretches of at least `flatMin` pixels of one value apart.
KeyedRuns RunsOf(const SDL_Surface* pixels, int flatMin, int64_t* flatPixels) {
    KeyedRuns found;
    found.rowStart.reserve(static_cast<size_t>(pixels->h) + 1);
    for (int y = 0; y < pixels->h; ++y) {
        found.rowStart.push_back(static_cast<uint32_t>(found.runs.size()));
        const Uint32* row = Row(pixels, y);
        int x = 0;
        while (x < pixels->w) {
            while (x < pixels->w && (row[x] & 0xFFFFFFu) == 0) ++x;
            int mixedFrom = x;   // where the pixels not yet in a run start
            while (x < pixels->w && (row[x] & 0xFFFFFFu) != 0) {
                int end = x + 1;
                while (end < pixels->w && row[end] == row[x]) ++end;
                if (end - x >= flatMin) {
                    if (mixedFrom < x) found.runs.push_back({mixedFrom, x, 0});
                    found.runs.push_back({x, end, row[x]});
                    *flatPixels += end - x;
                    mixedFrom = end;
                }
                x = end;
            }
            if (mixedFrom < x) found.runs.push_back({mixedFrom, x, 0});
        }
    }
    found.rowStart.push_back(static_cast<uint32_t>(found.runs.size()));
    return found;
}

}  // namespace

KeyedRuns FindKeyedRuns(const SDL_Surface* pixels) {
    // Fills pay only in a backdrop: a picture without black, mostly flat. In a
    // sprite or a cloud they split runs into pieces that cost more to draw
    // than the copies they save (the pictures are small enough to stay cached).
    bool black = false;
    for (int y = 0; y < pixels->h && !black; ++y)
        black = std::any_of(Row(pixels, y), Row(pixels, y) + pixels->w, [](Uint32 p) { return (p & 0xFFFFFFu) == 0; });
    int64_t flatPixels = 0;
    KeyedRuns found = RunsOf(pixels, black ? kNoFlatRuns : kFlatRunMin, &flatPixels);
    if (!black && 2 * flatPixels < int64_t{pixels->w} * pixels->h) found = RunsOf(pixels, kNoFlatRuns, &flatPixels);
    found.noBlack = !black;
    found.runs.shrink_to_fit();
    return found;
}

PixelTone CurrentTone(bool keyedOrSampled) {
    const Graphics& g = G();
    PixelTone tone;
    tone.tintR = g.tintR, tone.tintG = g.tintG, tone.tintB = g.tintB;
    tone.alpha = g.blendMode == 1 ? g.blendValue : 255;
    const bool white = (g.tintR & g.tintG & g.tintB) == 255;
    if (tone.alpha == 255)
        tone.kind = white ? PixelTone::Copy : PixelTone::Tint;
    else  // a plain picture has no alpha channel, and SDL blends it its own way
        tone.kind = white && !keyedOrSampled ? PixelTone::PlainAlpha : PixelTone::Blend;
    return tone;
}

ToneWriter::ToneWriter(const PixelTone& tone) : tone_(tone) {
    if (tone.kind != PixelTone::Tint && tone.kind != PixelTone::Blend) return;
    const unsigned a = tone.alpha;
    for (unsigned v = 0; v < 256; ++v) {
        unsigned r = v * tone.tintR / 255, g = v * tone.tintG / 255, b = v * tone.tintB / 255;
        if (tone.kind == PixelTone::Blend) r = r * a / 255, g = g * a / 255, b = b * a / 255;
        srcR_[v] = static_cast<Uint8>(r), srcG_[v] = static_cast<Uint8>(g), srcB_[v] = static_cast<Uint8>(b);
        dstKeep_[v] = static_cast<Uint8>((255 - a) * v / 255);
    }
}

template <PixelTone::Kind kind>
void ToneWriter::WriteAs(Uint32* dst, Uint32 s) const {
    if constexpr (kind == PixelTone::Copy) {
        *dst = s;
    } else if constexpr (kind == PixelTone::Tint) {
        *dst = Uint32{srcR_[(s >> 16) & 255]} << 16 | Uint32{srcG_[(s >> 8) & 255]} << 8 | srcB_[s & 255];
    } else if constexpr (kind == PixelTone::Blend) {
        const Uint32 d = *dst;
        const Uint32 r = srcR_[(s >> 16) & 255] + dstKeep_[(d >> 16) & 255];
        const Uint32 g = srcG_[(s >> 8) & 255] + dstKeep_[(d >> 8) & 255];
        const Uint32 b = srcB_[s & 255] + dstKeep_[d & 255];
        *dst = r << 16 | g << 8 | b;
    } else {
        // SDL's own blend for a plain picture under a constant alpha (its 128 is a special case).
        const Uint32 d = *dst, a = tone_.alpha;
        if (a == 128) {
            *dst = ((((s & 0x00FEFEFEu) + (d & 0x00FEFEFEu)) >> 1) + (s & d & 0x00010101u)) | 0xFF000000u;
            return;
        }
        const Uint32 s1 = s & 0xFF00FFu, d1 = d & 0xFF00FFu;
        const Uint32 rb = (d1 + (((s1 - d1) * a) >> 8)) & 0xFF00FFu;
        const Uint32 g = ((d & 0xFF00u) + ((((s & 0xFF00u) - (d & 0xFF00u)) * a) >> 8)) & 0xFF00u;
        *dst = rb | g | 0xFF000000u;
    }
}

#if defined(__SSE2__)
namespace {

// floor(x / 255) in each 16-bit lane, exact for every product of two bytes.
__m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

}  // namespace
#endif

// Blended conversation windows and fades are long runs: four pixels at a
// time, the same arithmetic as the tables. Returns the first column left undone.
int ToneWriter::BlendFour(Uint32* to, const Uint32* from, int begin, int end) const {
    int u = begin;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Lanes in memory order: blue, green, red, unused.
    const __m128i tint = _mm_set_epi16(0, tone_.tintR, tone_.tintG, tone_.tintB, 0, tone_.tintR, tone_.tintG,
                                       tone_.tintB);
    const __m128i alpha = _mm_set1_epi16(tone_.alpha);
    const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - tone_.alpha));
    const __m128i noAlpha = _mm_set1_epi32(0x00FFFFFF);
    auto half = [&](__m128i s, __m128i d) {
        const __m128i share = Div255(_mm_mullo_epi16(Div255(_mm_mullo_epi16(s, tint)), alpha));
        return _mm_add_epi16(share, Div255(_mm_mullo_epi16(d, keep)));
    };
    for (; u + 4 <= end; u += 4, to += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + u));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
        const __m128i low = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_and_si128(_mm_packus_epi16(low, high), noAlpha));
    }
#else
    (void)to, (void)from, (void)end;
#endif
    return u;
}

void ToneWriter::Write(Uint32* dst, Uint32 s) const {
    switch (tone_.kind) {
    case PixelTone::Copy: WriteAs<PixelTone::Copy>(dst, s); return;
    case PixelTone::Tint: WriteAs<PixelTone::Tint>(dst, s); return;
    case PixelTone::Blend: WriteAs<PixelTone::Blend>(dst, s); return;
    case PixelTone::PlainAlpha: WriteAs<PixelTone::PlainAlpha>(dst, s); return;
    }
}

// Tables are kept for the last few tones: a fade tints every draw of a frame
// alike, and a frame's few tints (greyed icons, a dimmed speaker) come back
// every frame.
const ToneWriter& WriterFor(const PixelTone& tone) {
    struct Kept {
        PixelTone tone;
        ToneWriter writer{tone};
    };
    static std::array<Kept, 8> kept;
    static size_t next = 0;
    for (const Kept& k : kept)
        if (k.tone == tone) return k.writer;
    Kept& slot = kept[next];
    next = (next + 1) % kept.size();
    slot.tone = tone;
    slot.writer = ToneWriter(tone);
    return slot.writer;
}

namespace {

Uint32* ScreenRow(SDL_Surface* back, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(back->pixels) + int64_t{y} * back->pitch);
}

const Uint32* PictureRow(const Decoded& image, int y) {
    const SDL_Surface* p = image.pixels;
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p->pixels) + int64_t{y} * p->pitch);
}

// One pixel value over `count` pixels. The compiler leaves a plain loop at one
// pixel a store, and a stage's sky is a full-screen fill every frame.
void FillRow(Uint32* to, size_t count, Uint32 pixel) {
#if defined(__x86_64__) && defined(__GNUC__)
    // A long fill as one string store: the processor then writes whole cache
    // lines without first reading them in, and the sky is a full-screen fill.
    if (count >= 1024) {
        asm volatile("rep stosl" : "+D"(to), "+c"(count) : "a"(pixel) : "memory");
        return;
    }
#endif
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
    for (; count >= 16; count -= 16, to += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 12), four);
    }
    for (; count >= 4; count -= 4, to += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(to), four);
#endif
    std::fill_n(to, count, pixel);
}

// Picture columns [begin, end) of a part spanning columns [first, last) onto
// its screen row, which starts with column `first` (mirrored: `last - 1`).
template <PixelTone::Kind kind>
void Span(const ToneWriter& writer, const Uint32* from, int begin, int end, Uint32* screen, int first, int last,
          bool mirrored) {
    if (!mirrored) {
        Uint32* to = screen + (begin - first);
        if constexpr (kind == PixelTone::Copy) {
            // Stars and sparks are runs of a few pixels: a call would cost more than the copy.
            if (end - begin < 16) {
                for (int u = begin; u < end; ++u) *to++ = from[u];
            } else {
                std::memcpy(to, from + begin, sizeof(Uint32) * static_cast<size_t>(end - begin));
            }
        } else {
            int u = begin;
            if constexpr (kind == PixelTone::Blend) u = writer.BlendFour(to, from, begin, end);
            for (to += u - begin; u < end; ++u) writer.WriteAs<kind>(to++, from[u]);
        }
    } else {
        // Picture column `last - 1` lands on the first screen pixel.
        Uint32* to = screen + (last - 1 - begin);
        for (int u = begin; u < end; ++u) writer.WriteAs<kind>(to--, from[u]);
    }
}

template <PixelTone::Kind kind>
void BlitRows(SDL_Surface* back, const Decoded& image, const SDL_Rect& src, int dstX, int dstY, bool keyed,
              bool mirrored, const ToneWriter& writer) {
    const int first = src.x, last = src.x + src.w;
    // A copy or a tint of a stretch of one value is one value.
    constexpr bool kFills = kind == PixelTone::Copy || kind == PixelTone::Tint;
    // A picture without black is all runs: a plain draw of it may go by them too, for their fills.
    const bool byRuns = keyed || (kFills && image.runs.noBlack);
    for (int row = 0; row < src.h; ++row) {
        const int v = src.y + row;
        const Uint32* from = PictureRow(image, v);
        Uint32* screen = ScreenRow(back, dstY + row) + dstX;
        if (!byRuns) {
            Span<kind>(writer, from, first, last, screen, first, last, mirrored);
            continue;
        }
        const KeyedRun* run = image.runs.runs.data() + image.runs.rowStart[v];
        const KeyedRun* end = image.runs.runs.data() + image.runs.rowStart[v + 1];
        // Skip the runs that end before the part starts (a sheet holds many parts in a row).
        run = std::partition_point(run, end, [first](const KeyedRun& r) { return r.end <= first; });
        for (; run < end && run->begin < last; ++run) {
            const int begin = std::max(run->begin, first), stop = std::min(run->end, last);
            if (kFills && run->fill != 0) {
                Uint32 pixel = run->fill;
                if constexpr (kind == PixelTone::Tint) writer.WriteAs<kind>(&pixel, run->fill);
                // Mirrored, picture column `last - 1` lands on the first screen pixel.
                FillRow(screen + (mirrored ? last - stop : begin - first), static_cast<size_t>(stop - begin), pixel);
                continue;
            }
            Span<kind>(writer, from, begin, stop, screen, first, last, mirrored);
        }
    }
}

}  // namespace

void FillPixels(const SDL_Rect& box, Uint32 pixel) {
    SDL_Surface* back = G().back;
    if (box.x == 0 && box.w == back->w && back->pitch == back->w * static_cast<int>(sizeof(Uint32))) {
        // Whole rows lie end to end: one run.
        FillRow(ScreenRow(back, box.y), static_cast<size_t>(box.w) * static_cast<size_t>(box.h), pixel);
        return;
    }
    for (int y = box.y; y < box.y + box.h; ++y) FillRow(ScreenRow(back, y) + box.x, static_cast<size_t>(box.w), pixel);
}

void BlitPicture(const Decoded& image, const SDL_Rect& src, int dstX, int dstY, bool keyed, bool mirrored,
                 const PixelTone& tone) {
    Flush();
    BlitPictureOnto(G().back, image, src, dstX, dstY, keyed, mirrored, tone);
}

void BlitPictureOnto(SDL_Surface* target, const Decoded& image, const SDL_Rect& src, int dstX, int dstY, bool keyed,
                     bool mirrored, const PixelTone& tone) {
    const ToneWriter& writer = WriterFor(tone);
    switch (tone.kind) {
    case PixelTone::Copy:
        return BlitRows<PixelTone::Copy>(target, image, src, dstX, dstY, keyed, mirrored, writer);
    case PixelTone::Tint:
        return BlitRows<PixelTone::Tint>(target, image, src, dstX, dstY, keyed, mirrored, writer);
    case PixelTone::Blend:
        return BlitRows<PixelTone::Blend>(target, image, src, dstX, dstY, keyed, mirrored, writer);
    case PixelTone::PlainAlpha:
        return BlitRows<PixelTone::PlainAlpha>(target, image, src, dstX, dstY, keyed, mirrored, writer);
    }
}

}  // namespace kit::gfx
