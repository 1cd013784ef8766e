// PNG pixels from libpng's rows, expanded here rather than by libpng's
// transforms, which SDL_image's use of them got wrong for grey and 16-bit
// transparency keys: each sample is scaled to 8 bits, a key compared with
// whole samples.
#include "platform/png_decode.h"

#include <png.h>

#include <cstdint>
#include <cstdlib>

#include "platform/internal.h"

namespace kit::gfx {

namespace {

void ReadFromStream(png_structp png, png_bytep to, size_t count) {
    auto* stream = static_cast<SDL_RWops*>(png_get_io_ptr(png));
    if (SDL_RWread(stream, to, 1, count) != count) png_error(png, "the file ends early");
}

// Neither goes to stderr: a file would print its warnings at every load.
void Refuse(png_structp png, png_const_charp message) {
    Logf("png: %s", message);
    png_longjmp(png, 1);
}
void Warn(png_structp, png_const_charp message) { Logf("png warning: %s", message); }

// What turns a row's samples into pixels.
struct Shape {
    int colour = 0, depth = 0;
    int channels = 3;             // the surface's bytes a pixel: 1 (a grey level or palette index), 3 or 4
    png_colorp palette = nullptr;
    int paletteSize = 0;
    png_bytep alphas = nullptr;   // the palette's, from the transparency chunk
    int alphaCount = 0;
    bool keyed = false;           // a grey or RGB key, within the depth
    uint32_t key[3] = {};
};

template <int Depth>
uint32_t Sample(const uint8_t* row, size_t i) {
    if constexpr (Depth == 16) return uint32_t{row[2 * i]} << 8 | row[2 * i + 1];
    if constexpr (Depth == 8) return row[i];
    const size_t bit = i * Depth;
    return (row[bit / 8] >> (8 - Depth - bit % 8)) & ((1u << Depth) - 1);
}

template <int Depth>
uint8_t To8Bits(uint32_t sample) {
    if constexpr (Depth == 16) return static_cast<uint8_t>(sample >> 8);
    return static_cast<uint8_t>(sample * (255 / ((1u << Depth) - 1)));
}

// `count` pixels of a row (or of a pass's row) to `out`, `step` bytes apart.
template <int Depth, int Colour>
void ExpandRow(const Shape& s, const uint8_t* row, uint32_t count, uint8_t* out, size_t step) {
    if (s.channels == 1) {   // the surface's palette does the rest
        const auto level = [](uint32_t v) { return Colour == 3 ? static_cast<uint8_t>(v) : To8Bits<Depth>(v); };
        uint32_t i = 0;
        if constexpr (Depth < 8) {   // a byte's pixels at a time
            constexpr uint32_t kPerByte = 8 / Depth, kMask = (1u << Depth) - 1;
            for (; i + kPerByte <= count; i += kPerByte) {
                const uint32_t bits = row[i / kPerByte];
                for (int k = kPerByte - 1; k >= 0; --k, out += step) *out = level(bits >> (k * Depth) & kMask);
            }
        }
        for (; i < count; ++i, out += step) *out = level(Sample<Depth>(row, i));
        return;
    }
    const bool alpha = s.channels == 4;
    for (uint32_t i = 0; i < count; ++i, out += step) {
        uint8_t r, g, b, a = 255;
        if constexpr (Colour == 0) {
            const uint32_t v = Sample<Depth>(row, i);
            r = g = b = To8Bits<Depth>(v);
            if (s.keyed && v == s.key[0]) a = 0;
        } else if constexpr (Colour == 2) {
            const uint32_t vr = Sample<Depth>(row, 3 * i), vg = Sample<Depth>(row, 3 * i + 1),
                           vb = Sample<Depth>(row, 3 * i + 2);
            r = To8Bits<Depth>(vr), g = To8Bits<Depth>(vg), b = To8Bits<Depth>(vb);
            if (s.keyed && vr == s.key[0] && vg == s.key[1] && vb == s.key[2]) a = 0;
        } else if constexpr (Colour == 3) {
            const uint32_t index = Sample<Depth>(row, i);
            r = g = b = 0;
            if (index < static_cast<uint32_t>(s.paletteSize))
                r = s.palette[index].red, g = s.palette[index].green, b = s.palette[index].blue;
            if (index < static_cast<uint32_t>(s.alphaCount)) a = s.alphas[index];
        } else if constexpr (Colour == 4) {
            r = g = b = To8Bits<Depth>(Sample<Depth>(row, 2 * i));
            a = To8Bits<Depth>(Sample<Depth>(row, 2 * i + 1));
        } else {
            r = To8Bits<Depth>(Sample<Depth>(row, 4 * i)), g = To8Bits<Depth>(Sample<Depth>(row, 4 * i + 1));
            b = To8Bits<Depth>(Sample<Depth>(row, 4 * i + 2)), a = To8Bits<Depth>(Sample<Depth>(row, 4 * i + 3));
        }
        out[0] = r, out[1] = g, out[2] = b;
        if (alpha) out[3] = a;
    }
}

template <int Depth>
void ExpandAtDepth(const Shape& s, const uint8_t* row, uint32_t count, uint8_t* out, size_t step) {
    switch (s.colour) {
        case 0: return ExpandRow<Depth, 0>(s, row, count, out, step);
        case 3: return ExpandRow<Depth, 3>(s, row, count, out, step);
        default:   // the other colour types come in 8 and 16 bits only
            if constexpr (Depth >= 8) {
                if (s.colour == 2) return ExpandRow<Depth, 2>(s, row, count, out, step);
                if (s.colour == 4) return ExpandRow<Depth, 4>(s, row, count, out, step);
                return ExpandRow<Depth, 6>(s, row, count, out, step);
            }
    }
}

void Expand(const Shape& s, const uint8_t* row, uint32_t count, uint8_t* out, size_t step) {
    switch (s.depth) {
        case 1: return ExpandAtDepth<1>(s, row, count, out, step);
        case 2: return ExpandAtDepth<2>(s, row, count, out, step);
        case 4: return ExpandAtDepth<4>(s, row, count, out, step);
        case 8: return ExpandAtDepth<8>(s, row, count, out, step);
        default: return ExpandAtDepth<16>(s, row, count, out, step);
    }
}

// What a read leaves for its caller to free, whether it ends or libpng
// jumps out of it.
struct Reading {
    SDL_Surface* surface = nullptr;
    uint8_t* row = nullptr;
};

// No object with a destructor lives here: libpng's errors jump out of it.
bool ReadPixels(png_structp png, png_infop info, SDL_RWops* stream, Reading& reading) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, stream, ReadFromStream);
    // The chunk walk inflates with zlib's largest window, whatever window the
    // stream's header declares; so does the decoder, or a stream that reaches
    // further back than its header says would load only when not drawn.
    png_set_option(png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    Shape s;
    s.colour = colour, s.depth = depth;
    png_color_16p key = nullptr;
    const bool transparency = png_get_tRNS(png, info, &s.alphas, &s.alphaCount, &key) != 0;
    if (colour == PNG_COLOR_TYPE_PALETTE) {
        if (!png_get_PLTE(png, info, &s.palette, &s.paletteSize)) png_error(png, "no palette");
        if (!transparency) s.alphaCount = 0;
    } else if (transparency && key) {
        // The format has decoders use only the key's bits within the depth.
        const uint32_t mask = depth == 16 ? 0xFFFF : (1u << depth) - 1;
        s.key[0] = (colour == PNG_COLOR_TYPE_GRAY ? key->gray : key->red) & mask;
        s.key[1] = key->green & mask, s.key[2] = key->blue & mask;
        s.keyed = true;
    }
    const bool seeThrough =
        (colour & PNG_COLOR_MASK_ALPHA) || (colour == PNG_COLOR_TYPE_PALETTE && s.alphaCount > 0) || s.keyed;
    // Opaque greys and palettes take a byte a pixel, as they did from SDL_image.
    s.channels = seeThrough ? 4 : colour == PNG_COLOR_TYPE_RGB ? 3 : 1;
    png_read_update_info(png, info);

    static constexpr Uint32 kFormats[5] = {0, SDL_PIXELFORMAT_INDEX8, 0, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_RGBA32};
    SDL_Surface* surface = reading.surface = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(width), static_cast<int>(height), 8 * s.channels, kFormats[s.channels]);
    if (!surface) png_error(png, "no memory for the pixels");
    SDL_SetSurfaceBlendMode(surface, seeThrough ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (s.channels == 1) {
        SDL_Color colours[256] = {};   // black past a palette's end
        for (int i = 0; i < 256; ++i) {
            const bool entry = colour == PNG_COLOR_TYPE_PALETTE && i < s.paletteSize;
            const auto level = static_cast<Uint8>(i);
            colours[i] = entry ? SDL_Color{s.palette[i].red, s.palette[i].green, s.palette[i].blue, 255}
                         : colour == PNG_COLOR_TYPE_GRAY ? SDL_Color{level, level, level, 255}
                                                         : SDL_Color{0, 0, 0, 255};
        }
        SDL_SetPaletteColors(surface->format->palette, colours, 0, 256);
    }
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    // 8-bit rows of as many samples a pixel as the surface's bytes are the surface's.
    static constexpr int kSamples[7] = {1, 0, 3, 1, 2, 0, 4};
    const bool asStored = interlace == PNG_INTERLACE_NONE && depth == 8 && kSamples[colour] == s.channels;
    if (asStored) {
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, pixels + size_t{y} * surface->pitch, nullptr);
        return true;
    }
    uint8_t* row = reading.row = static_cast<uint8_t*>(std::malloc(png_get_rowbytes(png, info)));
    if (!row) png_error(png, "no memory for a row");
    if (interlace == PNG_INTERLACE_NONE) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, row, nullptr);
            Expand(s, row, width, pixels + size_t{y} * surface->pitch, s.channels);
        }
        return true;
    }
    // Adam7: each pass's rows, its pixels spread to where they belong. libpng
    // skips the passes that hold no pixel, and so does this.
    for (int pass = 0; pass < 7; ++pass) {
        const png_uint_32 columns = PNG_PASS_COLS(width, pass), rows = PNG_PASS_ROWS(height, pass);
        if (columns == 0 || rows == 0) continue;
        const size_t x0 = PNG_PASS_START_COL(pass), dx = size_t{1} << PNG_PASS_COL_SHIFT(pass);
        const size_t y0 = PNG_PASS_START_ROW(pass), dy = size_t{1} << PNG_PASS_ROW_SHIFT(pass);
        for (png_uint_32 i = 0; i < rows; ++i) {
            png_read_row(png, row, nullptr);
            Expand(s, row, columns, pixels + (y0 + i * dy) * surface->pitch + x0 * s.channels, dx * s.channels);
        }
    }
    return true;
}

}  // namespace

SDL_Surface* DecodePng(SDL_RWops* stream) {
    if (!stream) return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Refuse, Warn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Reading reading;
    const bool read = info && ReadPixels(png, info, stream, reading);
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    std::free(reading.row);
    SDL_RWclose(stream);
    if (read) return reading.surface;
    SDL_FreeSurface(reading.surface);
    return nullptr;
}

}  // namespace kit::gfx
