// PNGs of every colour type and bit depth the format allows, with and
// without a transparency chunk, interlaced and not: each pixel drawn as its
// samples say, whether the picture is decoded at its load or at a first
// draw after a load that only read its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless_screen.h"
#include "platform/png_decode.h"
#include "support/png_chunks.h"
#include "support/stderr_capture.h"

namespace {

using kit::gfx::PngHeader;

// Wide and tall enough for every Adam7 pass to hold pixels; odd, so rows of
// low depths end in padding (and so do most passes' rows).
constexpr uint32_t kWidth = 13, kHeight = 11;

using Samples = std::vector<uint32_t>;   // one pixel's, a value per channel

struct Shape {
    std::string what;
    uint8_t depth, colour;
    std::string palette, transparency;   // the chunks' data; empty: no chunk
    std::vector<Samples> pixels;         // repeated over the picture in order, row by row
};

std::string Be16(std::initializer_list<uint32_t> values) {
    std::string bytes;
    for (uint32_t v : values) bytes += {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
    return bytes;
}

// Every value a grey of `depth` bits can have up to `below`, or a spread of them.
std::vector<Samples> Greys(int depth, uint32_t below) {
    std::vector<Samples> greys;
    const uint32_t step = depth <= 4 ? 1 : depth == 8 ? 13 : 4099;
    for (uint32_t v = 0; v < below; v += step) greys.push_back({v});
    return greys;
}

// Samples of `depth` bits from 8-bit levels, with low bytes that rounding
// would carry into the level.
uint32_t Wide(uint32_t level, int depth) { return depth == 16 ? level << 8 | (level * 37 + 0x80) % 256 : level; }

std::vector<Shape> Shapes() {
    std::vector<Shape> shapes;
    for (uint8_t depth : {1, 2, 4, 8, 16}) {
        const std::string d = std::to_string(depth) + "-bit ";
        const uint32_t values = depth == 16 ? 0x10000 : 1u << depth, most = values - 1;
        shapes.push_back({d + "grey", depth, 0, "", "", Greys(depth, values)});
        // What optimisers write: a key no pixel has.
        shapes.push_back({d + "grey, a key no pixel has", depth, 0, "", Be16({most}), Greys(depth, most)});
        if (depth < 16) {
            const std::vector<Samples> all = Greys(depth, values);
            const uint32_t some = all[all.size() / 3][0];
            shapes.push_back({d + "grey, a key some pixels have", depth, 0, "", Be16({some}), all});
            // Only the key's bits within the depth count: its low bits are a value pixels have.
            shapes.push_back({d + "grey, a key past the depth", depth, 0, "", Be16({values + some}), all});
        } else {
            std::vector<Samples> near = {{0x1234}, {0x5634}, {0x12ab}, {0x1235}, {0x0000}, {0xffff}, {0x3412}};
            shapes.push_back({d + "grey, a key some pixels have, others its low or high byte", depth, 0, "",
                              Be16({0x1234}), near});
        }
    }
    for (uint8_t depth : {8, 16}) {
        const std::string d = std::to_string(depth) + "-bit ";
        const auto rgb = [depth](uint32_t r, uint32_t g, uint32_t b) {
            return Samples{Wide(r, depth), Wide(g, depth), Wide(b, depth)};
        };
        std::vector<Samples> colours;
        for (uint32_t i = 0; i < 23; ++i) colours.push_back(rgb(i * 11, 255 - i * 7, (i * 97) % 256));
        shapes.push_back({d + "RGB", depth, 2, "", "", colours});
        shapes.push_back({d + "RGB, a key no pixel has", depth, 2, "", Be16({1, 2, 3}), colours});
        if (depth == 8) {
            std::vector<Samples> keyed = colours;
            keyed.push_back({40, 50, 60});
            keyed.push_back({40, 50, 61});   // two samples of three the key's
            keyed.push_back({41, 50, 60});
            shapes.push_back({d + "RGB, a key some pixels have", depth, 2, "", Be16({40, 50, 60}), keyed});
            shapes.push_back({d + "RGB, a key past the depth", depth, 2, "", Be16({0x100 + 40, 50, 60}), keyed});
            // A suggested palette changes nothing in an RGB picture.
            shapes.push_back(
                {d + "RGB with a suggested palette", depth, 2, std::string("\x10\x20\x30", 3), "", colours});
        } else {
            const std::vector<Samples> near = {
                {0x1234, 0x5678, 0x9abc}, {0xff34, 0x0078, 0x11bc},   // the key, its low bytes
                {0x12ff, 0x5600, 0x9a11}, {0x1234, 0x5678, 0x9abd},   // its high bytes, two samples of three
                {0x0034, 0x0078, 0x00bc}, {0x3412, 0x7856, 0xbc9a}, {0xffff, 0xffff, 0xffff}};
            shapes.push_back({d + "RGB, a key some pixels have, others its low or high bytes", depth, 2, "",
                              Be16({0x1234, 0x5678, 0x9abc}), near});
        }
    }
    for (uint8_t depth : {1, 2, 4, 8}) {
        const std::string d = std::to_string(depth) + "-bit ";
        const uint32_t entries = depth == 8 ? 200 : 1u << depth;
        std::string palette;
        for (uint32_t i = 0; i < entries; ++i)
            palette += {static_cast<char>(255 - i), static_cast<char>(i * 53), static_cast<char>(i * 29 + 7)};
        std::vector<Samples> indices;
        // An 8-bit index may point past a palette of 200: black.
        for (uint32_t i = 0; i < (depth == 8 ? 256u : entries); i += depth == 8 ? 7 : 1) indices.push_back({i});
        shapes.push_back({d + "palette", depth, 3, palette, "", indices});
        // Fewer alphas than entries: the rest are opaque.
        const std::string alphas =
            depth == 1 ? std::string(1, '\0') : std::string("\xff\x00\x55\xcc\x33", std::min(entries - 1, 5u));
        shapes.push_back({d + "palette, a transparency", depth, 3, palette, alphas, indices});
    }
    for (uint8_t depth : {8, 16}) {
        const std::string d = std::to_string(depth) + "-bit ";
        // Alphas whose blends with black are whole levels of colours that are multiples of 15.
        static constexpr uint32_t kAlphas[] = {0, 255, 51, 85, 170, 204};
        std::vector<Samples> grey, rgba;
        for (uint32_t i = 0; i < 18; ++i) {
            const uint32_t a = Wide(kAlphas[i % 6], depth);
            grey.push_back({Wide(i * 15, depth), a});
            rgba.push_back({Wide(255 - i * 15, depth), Wide((i * 7 % 18) * 15, depth), Wide(i * 10 % 255, depth), a});
        }
        shapes.push_back({d + "grey and alpha", depth, 4, "", "", grey});
        shapes.push_back({d + "RGBA", depth, 6, "", "", rgba});
    }
    return shapes;
}

std::vector<unsigned char> PngOf(const Shape& s, uint8_t interlace) {
    const PngHeader header{kWidth, kHeight, s.depth, s.colour, interlace};
    std::vector<unsigned char> png = MakePng(header);
    size_t at = 33;
    for (const auto& [type, data] : {std::pair{"PLTE", s.palette}, std::pair{"tRNS", s.transparency}}) {
        if (data.empty()) continue;
        InsertPngChunk(png, at, type, data);
        at += 12 + data.size();
    }
    SetPngImageData(png, Deflated(PngRowsOf(header, [&](uint32_t x, uint32_t y, int c) {
                        return s.pixels[(y * kWidth + x) % s.pixels.size()][static_cast<size_t>(c)];
                    })));
    return png;
}

// A pixel as the test works it out from what it wrote: 0xRRGGBB over black,
// and how far each level may be off (SDL's blenders round a translucent
// pixel's blend their own way, within a level).
struct Expected {
    uint32_t rgb;
    int slack;
};

Expected ExpectedPixel(const Shape& s, const Samples& v) {
    const auto level = [&](uint32_t sample) {
        return s.depth == 16 ? sample >> 8 : sample * 255 / ((1u << s.depth) - 1);
    };
    uint32_t r = 0, g = 0, b = 0, a = 255;
    if (s.colour == 3) {
        const size_t i = v[0];
        if (3 * i + 2 < s.palette.size())
            r = static_cast<uint8_t>(s.palette[3 * i]), g = static_cast<uint8_t>(s.palette[3 * i + 1]),
            b = static_cast<uint8_t>(s.palette[3 * i + 2]);
        if (i < s.transparency.size()) a = static_cast<uint8_t>(s.transparency[i]);
    } else {
        const bool grey = (s.colour & 2) == 0;
        r = level(v[0]), g = level(grey ? v[0] : v[1]), b = level(grey ? v[0] : v[2]);
        if (s.colour & 4) a = level(v.back());
        if (!s.transparency.empty()) {
            const auto key = [&](size_t i) {
                return uint32_t{static_cast<uint8_t>(s.transparency[2 * i])} << 8 |
                       static_cast<uint8_t>(s.transparency[2 * i + 1]);
            };
            const uint32_t within = s.depth == 16 ? 0xFFFF : (1u << s.depth) - 1;
            bool equal = true;
            for (size_t i = 0; i < v.size(); ++i) equal = equal && v[i] == (key(i) & within);
            if (equal) a = 0;
        }
    }
    const auto over = [a](uint32_t c) { return c * a / 255; };
    return {over(r) << 16 | over(g) << 8 | over(b), a == 0 || a == 255 ? 0 : 1};
}

// What differs between the drawn picture and the one worked out, or "".
std::string Difference(const Shape& s, int picture) {
    if (picture <= 0) return "not loaded";
    ClearDrawTarget();
    DrawImageAtPoint(0, 0, picture, 0);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            const Samples& v = s.pixels[(y * kWidth + x) % s.pixels.size()];
            const Expected want = ExpectedPixel(s, v);
            const uint32_t got = ReadBackBufferPixel(static_cast<int>(x), static_cast<int>(y));
            bool close = true;
            for (int shift : {0, 8, 16}) {
                const int off = static_cast<int>(got >> shift & 0xFF) - static_cast<int>(want.rgb >> shift & 0xFF);
                close = close && std::abs(off) <= want.slack;
            }
            if (!close) {
                char line[160];
                std::snprintf(line, sizeof line, "pixel (%u, %u): drawn %06x, its samples say %06x", x, y, got,
                              want.rgb);
                return line;
            }
        }
    return "";
}

class PngShapes : public ::testing::Test {
protected:
    void TearDown() override { HeadlessSettings().draw = true; }
    HeadlessScreen screen_;
};

}  // namespace

TEST_F(PngShapes, EveryShapeDrawsAsItsSamplesSayDecodedAtLoadOrAtAFirstDraw) {
    int file = 0;
    for (const Shape& s : Shapes())
        for (uint8_t interlace : {0, 1}) {
            const std::string what = s.what + (interlace ? ", interlaced" : "");
            const std::vector<unsigned char> png = PngOf(s, interlace);
            const std::string drawn = "drawn" + std::to_string(file) + ".png";
            const std::string sized = "sized" + std::to_string(file) + ".png";
            ++file;
            WriteWholeFile(drawn.c_str(), png);
            WriteWholeFile(sized.c_str(), png);
            StderrCapture said;
            HeadlessSettings().draw = true;
            const int full = LoadImageFile(drawn.c_str());
            HeadlessSettings().draw = false;
            const int lazy = LoadImageFile(sized.c_str());
            int w = 0, h = 0;
            QueryImageSize(lazy, &w, &h);
            HeadlessSettings().draw = true;
            EXPECT_EQ(Difference(s, full), "") << what;
            EXPECT_EQ(w, static_cast<int>(kWidth)) << what;
            EXPECT_EQ(h, static_cast<int>(kHeight)) << what;
            ASSERT_GT(lazy, 0) << what;
            EXPECT_EQ(kit::gfx::FindPicture(lazy)->image->pixels, nullptr) << what << " was decoded at its load";
            EXPECT_EQ(Difference(s, lazy), "") << what << ", at a first draw";
            // libpng's warnings (a key past the depth draws one) go to the kit's log.
            EXPECT_EQ(said.Release(), "") << what;
            DeleteAllImages(0);
            kit::gfx::ReleaseAllPictures();
        }
}

// The chunk walk takes a stream whose header declares a smaller window than
// its data reaches back (it inflates with zlib's largest); the picture
// loads drawn as it does only measured, with its pixels.
TEST_F(PngShapes, AStreamReachingPastTheWindowItsHeaderDeclaresLoads) {
    const PngHeader header{64, 8, 8, 2, 0};
    // Two rows by turns: each repeats the one 386 bytes back.
    const auto sample = [](uint32_t x, uint32_t y, int c) { return (x * 89 + (y % 2) * 151 + c * 47) * 7 % 256; };
    std::string stream = Deflated(PngRowsOf(header, sample));
    stream[0] = 0x08;   // deflate with a window of 256 bytes
    stream[1] = static_cast<char>((stream[1] & 0xE0) + (31 - (0x08 * 256 + (stream[1] & 0xE0)) % 31) % 31);
    // The fixture is what it says: inflated a row at a time (as libpng does)
    // with the declared window, it fails.
    z_stream z{};
    ASSERT_EQ(inflateInit2(&z, 8), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    int result = Z_OK;
    for (char row[1 + 64 * 3]; result == Z_OK;) {
        z.next_out = reinterpret_cast<Bytef*>(row);
        z.avail_out = sizeof row;
        result = inflate(&z, Z_NO_FLUSH);
    }
    EXPECT_EQ(result, Z_DATA_ERROR);
    inflateEnd(&z);

    std::vector<unsigned char> png = MakePng(header);
    SetPngImageData(png, stream);
    WriteWholeFile("drawn.png", png);
    WriteWholeFile("sized.png", png);
    HeadlessSettings().draw = true;
    const int full = LoadImageFile("drawn.png");
    HeadlessSettings().draw = false;
    const int lazy = LoadImageFile("sized.png");
    HeadlessSettings().draw = true;
    for (int picture : {full, lazy}) {
        ASSERT_GT(picture, 0) << (picture == full ? "drawn" : "only measured");
        ClearDrawTarget();
        DrawImageAtPoint(0, 0, picture, 0);
        int wrong = 0;
        for (uint32_t y = 0; y < header.height; ++y)
            for (uint32_t x = 0; x < header.width; ++x)
                wrong += ReadBackBufferPixel(static_cast<int>(x), static_cast<int>(y)) !=
                         (sample(x, y, 0) << 16 | sample(x, y, 1) << 8 | sample(x, y, 2));
        EXPECT_EQ(wrong, 0) << (picture == full ? "drawn" : "first drawn after a load that only measured");
    }
}

// Whatever libpng refuses is let go with all it held (the sanitizer build
// checks for leaks): a stream that ends early, before and after the pixels'
// surface is made.
TEST_F(PngShapes, AStreamThatEndsEarlyDecodesToNothing) {
    const Shape grey{"grey", 8, 0, "", Be16({7}), Greys(8, 256)};
    for (uint8_t interlace : {0, 1}) {
        const std::vector<unsigned char> png = PngOf(grey, interlace);
        const PngChunk idat = FindPngChunk(png, "IDAT");
        ASSERT_EQ(idat.type, "IDAT");
        const size_t data = idat.at + 8;
        for (size_t cut : {size_t{5}, size_t{20}, idat.at, data + idat.length / 2, data + idat.length - 1}) {
            SDL_Surface* surface = kit::gfx::DecodePng(SDL_RWFromConstMem(png.data(), static_cast<int>(cut)));
            EXPECT_EQ(surface, nullptr) << "cut at " << cut << (interlace ? ", interlaced" : "");
            SDL_FreeSurface(surface);
        }
        SDL_Surface* whole = kit::gfx::DecodePng(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())));
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(whole->format->format, SDL_PIXELFORMAT_RGBA32);
        SDL_FreeSurface(whole);
    }
}
