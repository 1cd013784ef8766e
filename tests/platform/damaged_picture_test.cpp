// Damaged picture files: each gives -1 (as a missing one does) in bounded
// time, and the same answer whether the run draws or only needs sizes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless_screen.h"
#include "platform/png_decode.h"
#include "support/libpng_files.h"
#include "support/png_chunks.h"
#include "support/stderr_capture.h"
#include "support/watchdog.h"

namespace {

uint32_t Stripes(int x, int y) { return (x / 4 + y) % 3 == 0 ? 0u : 0x3060C0u + static_cast<uint32_t>(x * 5 + y); }

std::vector<unsigned char> PngWithText() {
    WritePicture("base.png", 40, 30, Stripes);
    std::vector<unsigned char> png = ReadWholeFile("base.png");
    // Right after the header, where painters put their notes.
    InsertPngChunk(png, 33, "tEXt", std::string("Comment\0", 8) + std::string(300, 'n'));
    return png;
}

struct Damage {
    const char* what;
    bool loads;
    std::function<void(std::vector<unsigned char>&)> apply;
};

PngChunk Chunk(const std::vector<unsigned char>& png, const std::string& type) {
    const PngChunk found = FindPngChunk(png, type);
    EXPECT_EQ(found.type, type) << "the fixture has no " << type;
    return found;
}

// The rows stored uncompressed and padded with empty blocks up to the
// largest image data the header allows (`over` = 0), or `over` blocks past it.
void PadImageData(std::vector<unsigned char>& png, size_t over) {
    const std::string rows = PngRows(png);
    const uint64_t limit = kit::gfx::PngImageDataLimit(PngHeaderOf(png)), bare = StoredZlib(rows, 0).size();
    ASSERT_LT(bare, limit);
    const std::string data = StoredZlib(rows, (limit - bare) / 5 + over);
    EXPECT_EQ(data.size() <= limit, over == 0);
    SetPngImageData(png, data);
}

// The heads the file's limit leaves out: those of image data chunks of 6
// bytes or more, the least libpng writes.
uint64_t FreeHeadBytes(const std::vector<unsigned char>& png) {
    uint64_t bytes = 0;
    for (const PngChunk& chunk : PngChunks(png))
        if (chunk.type == "IDAT" && chunk.length >= 6) bytes += 12;
    return bytes;
}

// A text chunk that makes the file as long as its header allows, or `over`
// bytes longer; the image data first cut into chunks of `piece` bytes, when given.
void PadFile(std::vector<unsigned char>& png, size_t over, size_t piece = 0) {
    if (piece > 0) SetPngImageData(png, PngImageData(png), piece);
    const uint64_t most = kit::gfx::PngFileLimit(PngHeaderOf(png)) + FreeHeadBytes(png);
    ASSERT_LT(png.size() + 20, most);
    InsertPngChunk(png, 33, "tEXt", "Comment" + std::string(most - png.size() - 12 - 7 + over, '\0'));
}

// A sentence over and over, 7.5 MB of it, deflated (about 7 KB); made once.
const std::string& ManyWords() {
    static const std::string packed = Deflated(RepeatedWords(7'500'000));
    return packed;
}

// A colour profile's 132-byte header and empty tag table that declare
// `size` bytes (a monitor's RGB profile), and zeros up to that size.
std::string ColourProfile(uint32_t size) {
    std::string profile(size, '\0');
    const auto put = [&](size_t at, const std::string& bytes) { profile.replace(at, bytes.size(), bytes); };
    std::string length;
    AppendBigEndian32(length, size);
    put(0, length);
    put(8, std::string("\x02\x10\x00\x00", 4));
    put(12, "mntr");
    put(16, "RGB ");
    put(20, "XYZ ");
    put(36, "acsp");
    put(68, std::string("\x00\x00\xf6\xd6\x00\x01\x00\x00\x00\x00\xd3\x2d", 12));   // D50
    return profile;
}

// The rows' stream with its bytes changed by `change` and made again.
void ChangeRows(std::vector<unsigned char>& png, const std::function<void(std::string&)>& change) {
    std::string rows = PngRows(png);
    change(rows);
    SetPngImageData(png, StoredZlib(rows, 0));
}

using ChunkList = std::vector<std::pair<std::string, std::string>>;

// A picture of `header` whose rows are all zeros (filter none, the first
// colour), with `early` chunks between its header and its image data and
// `late` ones after the image data, each as given and in order.
std::vector<unsigned char> PngWith(const kit::gfx::PngHeader& header, const ChunkList& early, const ChunkList& late = {}) {
    std::vector<unsigned char> png = MakePng(header);
    SetPngImageData(png, StoredZlib(std::string(kit::gfx::PngRowBytes(header), '\0'), 0));
    size_t at = 33;
    for (const auto& [type, data] : early) {
        InsertPngChunk(png, at, type, data);
        at += 12 + data.size();
    }
    for (const auto& [type, data] : late) InsertPngChunk(png, FindPngChunk(png, "IEND").at, type, data);
    return png;
}

// `count` palette entries of one grey.
std::string Entries(size_t count) { return std::string(3 * count, '\x40'); }

// `copies` of an empty transparency chunk and an empty private note, one
// after the other, before the image data: each pair is a part of its own
// for a reader that skips the notes.
void InsertTransparencyAndNotePairs(std::vector<unsigned char>& png, size_t copies) {
    std::vector<unsigned char> pair;
    InsertPngChunk(pair, 0, "tRNS", "");
    InsertPngChunk(pair, pair.size(), "prVt", "");
    std::vector<unsigned char> all;
    all.reserve(pair.size() * copies);
    for (size_t i = 0; i < copies; ++i) all.insert(all.end(), pair.begin(), pair.end());
    png.insert(png.begin() + static_cast<long>(FindPngChunk(png, "IDAT").at), all.begin(), all.end());
}

const kit::gfx::PngHeader kPalette8{40, 30, 8, 3, 0}, kRgb{40, 30, 8, 2, 0}, kGrey{40, 30, 8, 0, 0},
    kRgba{40, 30, 8, 6, 0};

const Damage kDamages[] = {
    {"whole, with a text chunk", true, [](std::vector<unsigned char>&) {}},
    {"cut inside the text chunk", false,
     [](std::vector<unsigned char>& png) { png.resize(Chunk(png, "tEXt").at + 8 + 150); }},
    {"the text chunk's length past the end", false,
     [](std::vector<unsigned char>& png) { PutBigEndian32(png, Chunk(png, "tEXt").at, static_cast<uint32_t>(png.size())); }},
    {"a length above 2^31", false,
     [](std::vector<unsigned char>& png) { PutBigEndian32(png, Chunk(png, "tEXt").at, 0x80000010u); }},
    {"a bad checksum in the text chunk", false, [](std::vector<unsigned char>& png) { png[Chunk(png, "tEXt").at + 20] ^= 1; }},
    {"a bad checksum in the image data", false, [](std::vector<unsigned char>& png) { png[Chunk(png, "IDAT").at + 12] ^= 0x40; }},
    {"cut inside the image data", false,
     [](std::vector<unsigned char>& png) {
         const PngChunk idat = Chunk(png, "IDAT");
         png.resize(idat.at + 8 + idat.length / 2);
     }},
    {"no closing chunk", false, [](std::vector<unsigned char>& png) { png.resize(Chunk(png, "IEND").at); }},
    {"no image data", false,
     [](std::vector<unsigned char>& png) {
         const PngChunk idat = Chunk(png, "IDAT");
         png.erase(png.begin() + static_cast<long>(idat.at), png.begin() + static_cast<long>(idat.at + 12 + idat.length));
     }},
    {"a chunk before the header", false, [](std::vector<unsigned char>& png) { InsertPngChunk(png, 8, "tEXt", std::string("a\0b", 3)); }},
    {"a chunk type that is no name", false,
     [](std::vector<unsigned char>& png) {
         const PngChunk text = Chunk(png, "tEXt");
         png[text.at + 5] = '@';
         MendPngCrc(png, text);
     }},
    // A small stream may inflate to a thousand times its size, all of it
    // past the rows the decoder needs.
    {"the rows and then 8 GB of zeros in an 8 MB stream", false,
     [](std::vector<unsigned char>& png) { SetPngImageData(png, ZlibWithZeros(PngRows(png), 8000)); }},
    {"the same stream in 1 KB chunks", false,
     [](std::vector<unsigned char>& png) { SetPngImageData(png, ZlibWithZeros(PngRows(png), 8000), 1024); }},
    {"the rows and then 40 MB of zeros, within the image data's limit", false,
     [](std::vector<unsigned char>& png) {
         const std::string data = ZlibWithZeros(PngRows(png), 40);
         EXPECT_LT(data.size(), kit::gfx::PngImageDataLimit(PngHeaderOf(png)));
         SetPngImageData(png, data);
     }},
    {"image data padded up to its limit", true, [](std::vector<unsigned char>& png) { PadImageData(png, 0); }},
    {"image data padded past its limit", false, [](std::vector<unsigned char>& png) { PadImageData(png, 1); }},
    {"notes up to the file's limit", true, [](std::vector<unsigned char>& png) { PadFile(png, 0); }},
    {"notes a byte past the file's limit", false, [](std::vector<unsigned char>& png) { PadFile(png, 1); }},
    // The heads of image data chunks as small as libpng writes are not counted; smaller ones are.
    {"the image data in 6-byte chunks, notes up to the file's limit", true,
     [](std::vector<unsigned char>& png) { PadFile(png, 0, 6); }},
    {"the same, a byte past the file's limit", false, [](std::vector<unsigned char>& png) { PadFile(png, 1, 6); }},
    {"the image data in 5-byte chunks, notes up to the file's limit", true,
     [](std::vector<unsigned char>& png) { PadFile(png, 0, 5); }},
    {"the same, a byte past the file's limit", false, [](std::vector<unsigned char>& png) { PadFile(png, 1, 5); }},
    {"a byte after the image data's stream", false,
     [](std::vector<unsigned char>& png) { SetPngImageData(png, StoredZlib(PngRows(png), 0) + "x"); }},
    {"a row too many", false,
     [](std::vector<unsigned char>& png) {
         ChangeRows(png, [](std::string& rows) { rows += rows.substr(0, rows.size() / 30); });
     }},
    {"the last row short", false,
     [](std::vector<unsigned char>& png) { ChangeRows(png, [](std::string& rows) { rows.pop_back(); }); }},
    {"a row's filter that is no filter", false,
     [](std::vector<unsigned char>& png) {
         ChangeRows(png, [](std::string& rows) { rows[rows.size() / 30 * 7] = 5; });   // row 7 of 30
     }},
    // Notes the decoder would inflate, each within its own limit (8 MB), as
    // many as the file's limit holds: 13 s for the zeros and 5 s and 2 GB
    // for the words while the decoder read them.
    {"990 compressed notes of 7 MB of zeros each", true,
     [](std::vector<unsigned char>& png) {
         InsertPngChunk(png, 33, "zTXt", std::string("Comment\0\0", 9) + ZlibWithZeros("", 7), 990);
     }},
    {"300 compressed notes of 7.5 MB of words each, as zTXt and iTXt", true,
     [](std::vector<unsigned char>& png) {
         InsertPngChunk(png, 33, "zTXt", std::string("Comment\0\0", 9) + ManyWords(), 150);
         InsertPngChunk(png, 33, "iTXt", std::string("Description\0\1\0en\0\0", 18) + ManyWords(), 150);
     }},
    {"a colour profile of 8 MB", true,
     [](std::vector<unsigned char>& png) {
         InsertPngChunk(png, 33, "iCCP", std::string("ICC profile\0\0", 13) + Deflated(ColourProfile(7'999'996)));
     }},
    // A decoder must refuse what it does not know how to draw, wherever it stands.
    {"a critical chunk the format does not define, before the image data", false,
     [](std::vector<unsigned char>& png) { InsertPngChunk(png, Chunk(png, "IDAT").at, "ABCD", "x"); }},
    {"the same after the image data", false,
     [](std::vector<unsigned char>& png) { InsertPngChunk(png, Chunk(png, "IEND").at, "ABCD", "x"); }},
    {"a closing chunk that holds a byte", false,
     [](std::vector<unsigned char>& png) {
         png.resize(Chunk(png, "IEND").at);
         InsertPngChunk(png, png.size(), "IEND", "x");
     }},
    // The palette and the transparency in shapes the decoder refuses when it
    // draws, or takes with a warning each time: refused whether drawn or not.
    {"a palette of no entries", false, [](std::vector<unsigned char>& png) { png = PngWith(kPalette8, {{"PLTE", ""}}); }},
    {"a palette of 257 entries", false,
     [](std::vector<unsigned char>& png) { png = PngWith(kPalette8, {{"PLTE", Entries(257)}}); }},
    {"a palette of 7 bytes", false,
     [](std::vector<unsigned char>& png) { png = PngWith(kPalette8, {{"PLTE", Entries(2) + "x"}}); }},
    {"two palettes", false,
     [](std::vector<unsigned char>& png) { png = PngWith(kPalette8, {{"PLTE", Entries(4)}, {"PLTE", Entries(4)}}); }},
    {"five entries for two bits", false,
     [](std::vector<unsigned char>& png) { png = PngWith({40, 30, 2, 3, 0}, {{"PLTE", Entries(5)}}); }},
    {"two palettes in an RGB picture", false,
     [](std::vector<unsigned char>& png) { png = PngWith(kRgb, {{"PLTE", Entries(4)}, {"PLTE", Entries(4)}}); }},
    {"a palette of no entries in an RGB picture", false,
     [](std::vector<unsigned char>& png) { png = PngWith(kRgb, {{"PLTE", ""}}); }},
    {"a palette of 257 entries in an RGB picture", false,
     [](std::vector<unsigned char>& png) { png = PngWith(kRgb, {{"PLTE", Entries(257)}}); }},
    {"a palette after the image data of an RGB picture", false,
     [](std::vector<unsigned char>& png) { png = PngWith(kRgb, {}, {{"PLTE", Entries(4)}}); }},
    {"a palette in a grey picture", false,
     [](std::vector<unsigned char>& png) { png = PngWith(kGrey, {{"PLTE", Entries(4)}}); }},
    {"the transparency before the palette", false,
     [](std::vector<unsigned char>& png) { png = PngWith(kPalette8, {{"tRNS", "\x80"}, {"PLTE", Entries(4)}}); }},
    {"the transparency of more entries than the palette", false,
     [](std::vector<unsigned char>& png) { png = PngWith(kPalette8, {{"PLTE", Entries(4)}, {"tRNS", "12345"}}); }},
    {"an empty transparency in a palette picture", false,
     [](std::vector<unsigned char>& png) { png = PngWith(kPalette8, {{"PLTE", Entries(4)}, {"tRNS", ""}}); }},
    {"a transparency of 5 bytes in an RGB picture", false,
     [](std::vector<unsigned char>& png) { png = PngWith(kRgb, {{"tRNS", "12345"}}); }},
    {"two transparencies in a grey picture", false,
     [](std::vector<unsigned char>& png) { png = PngWith(kGrey, {{"tRNS", std::string("\0\x7f", 2)}, {"tRNS", std::string("\0\x7f", 2)}}); }},
    {"a transparency after the image data", false,
     [](std::vector<unsigned char>& png) { png = PngWith(kGrey, {}, {{"tRNS", std::string("\0\x7f", 2)}}); }},
    {"a transparency beside an alpha channel", false,
     [](std::vector<unsigned char>& png) { png = PngWith(kRgba, {{"tRNS", "123456"}}); }},
    // Chunks by the hundred thousand: each costs every reader its head and
    // checksum, and the decoder a warning or a pass through its loop.
    {"100,000 pairs of an empty transparency and a note in an RGBA picture", false,
     [](std::vector<unsigned char>& png) {
         png = PngWith(kRgba, {});
         InsertTransparencyAndNotePairs(png, 100'000);
     }},
    {"the same in a grey picture", false,
     [](std::vector<unsigned char>& png) {
         png = PngWith(kGrey, {});
         InsertTransparencyAndNotePairs(png, 100'000);
     }},
    {"500,000 empty image data chunks before the data", false,
     [](std::vector<unsigned char>& png) { InsertPngChunk(png, Chunk(png, "IDAT").at, "IDAT", "", 500'000); }},
    {"the rows stored, in 1-byte chunks", false,
     [](std::vector<unsigned char>& png) { SetPngImageData(png, StoredZlib(PngRows(png), 0), 1); }},
    {"200,000 empty notes", false,
     [](std::vector<unsigned char>& png) { InsertPngChunk(png, 33, "prVt", "", 200'000); }},
    {"10,000 empty notes", false, [](std::vector<unsigned char>& png) { InsertPngChunk(png, 33, "prVt", "", 10'000); }},
    {"1,000 empty notes, then the image data padded to its limit in 1 KiB chunks", true,
     [](std::vector<unsigned char>& png) {
         PadImageData(png, 0);
         SetPngImageData(png, PngImageData(png), 1024 - 12);
         InsertPngChunk(png, 33, "prVt", "", 1'000);
     }},
    {"1,000 empty notes, then the image data padded to its limit in 256-byte chunks", true,
     [](std::vector<unsigned char>& png) {
         PadImageData(png, 0);
         SetPngImageData(png, PngImageData(png), 256);
         InsertPngChunk(png, 33, "prVt", "", 1'000);
     }},
    // The smallest image data chunks libpng writes when told to, and smaller.
    {"1,000 empty notes, then the image data padded to its limit in 6-byte chunks", true,
     [](std::vector<unsigned char>& png) {
         PadImageData(png, 0);
         SetPngImageData(png, PngImageData(png), 6);
         InsertPngChunk(png, 33, "prVt", "", 1'000);
     }},
    {"the image data padded to its limit in 5-byte chunks", false,
     [](std::vector<unsigned char>& png) {
         PadImageData(png, 0);
         SetPngImageData(png, PngImageData(png), 5);
     }},
    {"a second header right after the first", false,
     [](std::vector<unsigned char>& png) {
         const PngChunk header = Chunk(png, "IHDR");
         png.insert(png.begin() + 33, png.begin() + static_cast<long>(header.at), png.begin() + 33);
     }},
    {"a second header after the image data", false,
     [](std::vector<unsigned char>& png) {
         const std::vector<unsigned char> header(png.begin() + 8, png.begin() + 33);
         png.insert(png.begin() + static_cast<long>(Chunk(png, "IEND").at), header.begin(), header.end());
     }},
};

struct Answer {
    int image, divided, drawn, width;
    bool rightPixels;   // the picture as loaded, drawn with drawing on, is the one written
    bool operator==(const Answer&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Answer& a) {
        return out << "image " << a.image << ", sheet " << a.divided << ", drawn once " << a.drawn << ", width "
                   << a.width << (a.rightPixels ? ", the right pixels" : ", other pixels");
    }
};

// Whether `picture` draws as the stripes of the fixture, black included.
bool DrawsTheStripes(int picture) {
    HeadlessSettings().draw = true;
    ClearDrawTarget();
    DrawImageAtPoint(0, 0, picture, 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (ReadBackBufferPixel(x, y) != Stripes(x, y)) return false;
    return true;
}

// Loaded, cut and drawn with the drawing setting as it is; then the loaded
// picture drawn with drawing on (a picture known by its size alone is decoded then).
Answer LoadEveryWay(const std::string& name) {
    Answer a{};
    const int picture = LoadImageFile(name.c_str());
    a.image = picture;
    QueryImageSize(a.image, &a.width, nullptr);
    a.image = a.image > 0 ? 1 : a.image;   // handles count up: compare kinds
    int pieces[2] = {5, 5};
    a.divided = LoadDividedImageFile(name.c_str(), 2, 2, 1, 10, 10, pieces);
    if (a.divided == 0) DrawImageAtPoint(0, 0, pieces[1], 1);
    a.drawn = DrawImageFileOnce(0, 0, name.c_str(), 1);
    a.rightPixels = picture > 0 && DrawsTheStripes(picture);
    return a;
}

// The picture decoded from what the loader hands the decoder is the one the
// decoder makes of the whole file.
void ExpectTheDecoderReadsItAsTheWholeFile(const std::string& name, const std::string& what) {
    SDL_Surface* whole = kit::gfx::DecodePng(SDL_RWFromFile(name.c_str(), "rb"));
    SDL_Surface* read = kit::gfx::DecodePng(OpenAsTheDecoderReads(name));
    EXPECT_NE(whole, nullptr) << what;
    EXPECT_EQ(SurfaceDifference(whole, read), "") << what;
    SDL_FreeSurface(whole);
    SDL_FreeSurface(read);
}

class DamagedPictures : public ::testing::Test {
protected:
    void TearDown() override { HeadlessSettings().draw = true; }
    HeadlessScreen screen_;
};

}  // namespace

TEST_F(DamagedPictures, EachDamageGivesMinusOneOrThePictureQuicklyWithDrawingAndWithout) {
    const std::vector<unsigned char> base = PngWithText();
    for (const char* type : {"IHDR", "tEXt", "IDAT", "IEND"}) ASSERT_EQ(FindPngChunk(base, type).type, type);
    for (size_t i = 0; i < std::size(kDamages); ++i) {
        const Damage& damage = kDamages[i];
        std::vector<unsigned char> png = base;
        damage.apply(png);
        const std::string drawn = "drawn" + std::to_string(i) + ".png", sized = "sized" + std::to_string(i) + ".png";
        WriteWholeFile(drawn.c_str(), png);
        WriteWholeFile(sized.c_str(), png);
        StderrCapture said;
        const auto [withDrawing, withoutDrawing] = WithinSeconds(30, damage.what, [&] {
            HeadlessSettings().draw = true;
            const Answer full = LoadEveryWay(drawn);
            HeadlessSettings().draw = false;
            const Answer lazy = LoadEveryWay(sized);
            HeadlessSettings().draw = true;
            return std::pair{full, lazy};
        });
        // Nothing from the libraries; a file refused is named once, with the
        // same reason drawn and not.
        const std::string warnings = said.Release();
        const std::string drawnLine = "vantrel: cannot use " + drawn + ": ";
        const std::string sizedLine = "vantrel: cannot use " + sized + ": ";
        const size_t end = warnings.find('\n');
        const std::string reason =
            warnings.rfind(drawnLine, 0) == 0 ? warnings.substr(drawnLine.size(), end - drawnLine.size()) : "";
        EXPECT_EQ(warnings, damage.loads ? "" : drawnLine + reason + "\n" + sizedLine + reason + "\n") << damage.what;
        EXPECT_EQ(reason.empty(), damage.loads) << damage.what;
        EXPECT_EQ(withDrawing.image, damage.loads ? 1 : -1) << damage.what;
        EXPECT_EQ(withDrawing.divided, damage.loads ? 0 : -1) << damage.what;
        EXPECT_EQ(withDrawing.drawn, damage.loads ? 0 : -1) << damage.what;
        EXPECT_EQ(withDrawing.rightPixels, damage.loads) << damage.what;
        EXPECT_EQ(withoutDrawing, withDrawing) << damage.what;
    }
}

// What the decoder may inflate is bounded by the checks alone: of a file that
// loads it reads the signature and the chunks that make the pixels, as they
// stand in the file, and nothing else.
TEST_F(DamagedPictures, TheDecoderReadsOnlyTheChunksThatMakeThePixels) {
    const std::vector<unsigned char> base = PngWithText();
    for (const Damage& damage : kDamages) {
        if (!damage.loads) continue;
        std::vector<unsigned char> png = base;
        damage.apply(png);
        WriteWholeFile("picture.png", png);
        std::vector<unsigned char> wanted(png.begin(), png.begin() + 8);
        for (const PngChunk& chunk : PngChunks(png))
            if (chunk.type == "IHDR" || chunk.type == "PLTE" || chunk.type == "tRNS" || chunk.type == "IDAT" ||
                chunk.type == "IEND")
                wanted.insert(wanted.end(), png.begin() + static_cast<long>(chunk.at),
                              png.begin() + static_cast<long>(chunk.at + 12 + chunk.length));
        // Read in pieces that straddle the parts, and in one go.
        EXPECT_EQ(ReadAllOf(OpenAsTheDecoderReads("picture.png"), 7), wanted) << damage.what;
        EXPECT_EQ(ReadAllOf(OpenAsTheDecoderReads("picture.png"), png.size()), wanted) << damage.what;
    }
}

// The loader reads a file through a block of 64 KiB: it gives the file's
// bytes however it is read and sought, within the block, across its end,
// past the file's end, and in reads larger than it.
TEST_F(DamagedPictures, AFileReadAheadGivesItsBytesHoweverItIsRead) {
    std::vector<unsigned char> bytes(300'000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
    WriteWholeFile("bytes.bin", bytes);
    const struct {
        int64_t offset;
        int whence;
        size_t read;
    } steps[] = {
        {0, RW_SEEK_SET, 7},        {0, RW_SEEK_CUR, 65'528},     // to one byte short of the block's end
        {0, RW_SEEK_CUR, 200},      {-100, RW_SEEK_CUR, 50},      // across it; back within the next block
        {-60'000, RW_SEEK_CUR, 3},  {200'000, RW_SEEK_SET, 20'000},   // back before it; more than a quarter block
        {0, RW_SEEK_CUR, 5},        {5, RW_SEEK_CUR, 40'000},     // a block again; a large read within it
        {-5, RW_SEEK_END, 10},      {0, RW_SEEK_CUR, 1},          // past the end
        {299'990, RW_SEEK_SET, 100'000}, {1'000, RW_SEEK_END, 4}, {0, RW_SEEK_SET, 300'000},
    };
    SDL_RWops* file = kit::gfx::OpenReadAhead(SDL_RWFromFile("bytes.bin", "rb"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(SDL_RWsize(file), 300'000);
    int64_t at = 0;
    for (const auto& step : steps) {
        at = (step.whence == RW_SEEK_SET ? 0 : step.whence == RW_SEEK_CUR ? at : 300'000) + step.offset;
        EXPECT_EQ(SDL_RWseek(file, step.offset, step.whence), at) << "a seek to " << at;
        std::vector<unsigned char> got(step.read);
        const size_t read = SDL_RWread(file, got.data(), 1, got.size());
        const size_t there = at < 300'000 ? std::min<size_t>(step.read, 300'000 - static_cast<size_t>(at)) : 0;
        EXPECT_EQ(read, there) << "at " << at;
        got.resize(read);
        EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin() + std::min<int64_t>(at, 300'000)))
            << step.read << " bytes at " << at;
        at += static_cast<int64_t>(read);
        EXPECT_EQ(SDL_RWtell(file), at);
    }
    EXPECT_EQ(SDL_RWclose(file), 0);
    EXPECT_EQ(kit::gfx::OpenReadAhead(nullptr), nullptr);
}

// The notes the decoder no longer reads change no pixel: the loader asks for
// no gamma or colour correction, and the transparency is kept. Each picture
// decoded from what the loader hands the decoder is the one the decoder
// makes of the whole file.
TEST_F(DamagedPictures, NotesOfEveryKindChangeNoPixel) {
    using kit::gfx::PngHeader;
    const auto text = [](const std::string& keyword, const std::string& words) {
        return keyword + std::string(1, '\0') + words;
    };
    const auto be32 = [](std::initializer_list<uint32_t> values) {
        std::string bytes;
        for (uint32_t v : values) AppendBigEndian32(bytes, v);
        return bytes;
    };
    const struct {
        const char* what;
        PngHeader header;
        std::string palette, transparency;
    } cases[] = {
        {"2-bit palette, partly see-through", {37, 11, 2, 3, 0}, std::string("\0\0\0\xff\x20\x10\x30\xc0\x60\xf0\xf0\x80", 12),
         std::string("\x00\x80\xff", 3)},
        {"8-bit palette, one clear colour", {20, 9, 8, 3, 0}, std::string(256 * 3, '\x7c'), std::string(1, '\0')},
        {"16-bit grey, one clear value", {13, 7, 16, 0, 0}, "", std::string("\x00\x03", 2)},
        {"RGB", {19, 8, 8, 2, 0}, "", ""},
        {"16-bit RGBA, interlaced", {21, 17, 16, 6, 1}, "", ""},
        {"grey and alpha", {9, 14, 8, 4, 0}, "", ""},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> png = MakePng(c.header);
        // Bytes of 0 to 4 wherever they fall: every filter byte names a
        // filter, and the filters spread the pixels over their whole range.
        std::string rows(kit::gfx::PngRowBytes(c.header), '\0');
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<char>((i * 7 + i / 13) % 5);
        SetPngImageData(png, StoredZlib(rows, 0));
        // Each note as this kind of picture takes it, in the order the format sets.
        const bool grey = (c.header.colour & 2) == 0, palette = c.header.colour == 3;
        const int channels = palette ? 3 : (grey ? 1 : 3) + ((c.header.colour & 4) ? 1 : 0);
        std::string profile = ColourProfile(65536);
        if (grey) profile.replace(16, 4, "GRAY");
        const std::vector<std::pair<std::string, std::string>> chunks = {
            {"gAMA", be32({20000})},   // a gamma of 0.2: far from any screen's
            {"cHRM", be32({31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000})},
            {"iCCP", std::string("ICC profile\0\0", 13) + Deflated(profile)},
            {"sBIT", std::string(static_cast<size_t>(channels), '\3')},
            {"PLTE", c.palette},
            {"tRNS", c.transparency},
            {"bKGD", palette ? std::string(1, '\1') : std::string(grey ? 2 : 6, '\0')},
            {"pHYs", be32({2835, 2835}) + std::string(1, '\1')},
            {"tIME", std::string("\x07\xea\x0c\x0d\x0c\x00\x00", 7)},
            {"tEXt", text("Author", "the painter")},
            {"zTXt", text("Comment", std::string(1, '\0') + Deflated("a night sky"))},
            {"iTXt", text("Title", std::string("\0\0en\0Title\0", 12) + "night sky")},
        };
        size_t at = 33;
        for (const auto& [type, data] : chunks) {
            if (data.empty()) continue;
            InsertPngChunk(png, at, type, data);
            at += 12 + data.size();
        }
        WriteWholeFile("notes.png", png);
        ExpectTheDecoderReadsItAsTheWholeFile("notes.png", c.what);
    }
}

// The palette and the transparency in every shape the format allows are
// taken drawn and not drawn alike, with the pixels the decoder makes of the
// whole file.
TEST_F(DamagedPictures, PalettesAndTransparenciesOfEveryAllowedShapeLoad) {
    const struct {
        const char* what;
        kit::gfx::PngHeader header;
        ChunkList chunks;
    } cases[] = {
        {"1-bit palette of one entry", {40, 30, 1, 3, 0}, {{"PLTE", Entries(1)}}},
        {"1-bit palette of two entries, one clear", {40, 30, 1, 3, 0},
         {{"PLTE", Entries(2)}, {"tRNS", std::string(1, '\0')}}},
        {"4-bit palette of sixteen entries, all with alpha", {40, 30, 4, 3, 1},
         {{"PLTE", Entries(16)}, {"tRNS", std::string(16, '\x80')}}},
        {"8-bit palette of three entries", {40, 30, 8, 3, 0}, {{"PLTE", Entries(3)}}},
        {"8-bit palette of 256 entries, the first clear", {40, 30, 8, 3, 0},
         {{"PLTE", Entries(256)}, {"tRNS", std::string(1, '\0')}}},
        {"grey, one clear value", {40, 30, 8, 0, 0}, {{"tRNS", std::string(2, '\0')}}},
        {"16-bit grey, one clear value", {40, 30, 16, 0, 0}, {{"tRNS", std::string("\x01\x00", 2)}}},
        {"RGB with a suggested palette of 256 entries", {40, 30, 8, 2, 0}, {{"PLTE", Entries(256)}}},
        {"RGB, a palette and one clear colour", {40, 30, 8, 2, 0},
         {{"PLTE", Entries(1)}, {"tRNS", std::string(6, '\0')}}},
        {"RGBA with a suggested palette", {40, 30, 8, 6, 0}, {{"PLTE", Entries(8)}}},
        {"grey and alpha", {40, 30, 8, 4, 0}, {}},
    };
    for (const auto& c : cases) {
        WriteWholeFile("drawn.png", PngWith(c.header, c.chunks));
        WriteWholeFile("sized.png", PngWith(c.header, c.chunks));
        StderrCapture said;
        HeadlessSettings().draw = true;
        const Answer full = LoadEveryWay("drawn.png");
        HeadlessSettings().draw = false;
        const Answer lazy = LoadEveryWay("sized.png");
        HeadlessSettings().draw = true;
        EXPECT_EQ(said.Release(), "") << c.what;
        EXPECT_EQ(full.image, 1) << c.what;
        EXPECT_EQ(full.width, 40) << c.what;
        EXPECT_EQ(lazy, full) << c.what;
        ExpectTheDecoderReadsItAsTheWholeFile("drawn.png", c.what);
        DeleteAllImages(0);
        kit::gfx::ReleaseAllPictures();
    }
}

// The largest side a picture may have holds for a run that only reads sizes.
TEST_F(DamagedPictures, TheSizeLimitHoldsWithDrawingAndWithout) {
    const struct {
        const char* name;
        int width, height;
        bool loads;
    } cases[] = {
        {"wide.png", 4097, 1, false}, {"tall.bmp", 1, 4097, false}, {"widest.png", 4096, 1, true},
        {"tallest.bmp", 1, 4096, true},
    };
    for (const auto& c : cases) {
        WriteSolid(c.name, c.width, c.height, 0xFFFFFF);
        std::filesystem::copy_file(c.name, std::string("sized-") + c.name);
    }
    for (const auto& c : cases) {
        HeadlessSettings().draw = true;
        const Answer full = LoadEveryWay(c.name);
        HeadlessSettings().draw = false;
        const Answer lazy = LoadEveryWay(std::string("sized-") + c.name);
        EXPECT_EQ(full.image, c.loads ? 1 : -1) << c.name;
        EXPECT_EQ(lazy, full) << c.name;
    }
}

namespace {

// The bound on chunks as the loader documents it: image data chunks of 6
// bytes or more are free; of the others, chunk k (the header is the first)
// starting `at` bytes into the file is taken while k <= 1024 + at / 256.
bool ChunksWithinTheBound(const std::vector<unsigned char>& png) {
    size_t k = 0;
    for (const PngChunk& chunk : PngChunks(png)) {
        if (chunk.type == "IDAT" && chunk.length >= 6) continue;
        if (++k > 1024 + chunk.at / 256) return false;
    }
    return true;
}

}  // namespace

// The stripes behind as many empty notes as the bound allows, one fewer and
// one more; their image data in one chunk, in chunks smaller than libpng
// writes (which count) and in the smallest it writes (which do not).
TEST_F(DamagedPictures, TheChunkBoundHoldsAtItsEdge) {
    const struct {
        const char* what;
        size_t piece;   // the image data chunks' size
        size_t fewest;   // notes the bound takes at least
    } cases[] = {
        {"the image data in one chunk", 1u << 20, 1000},
        {"the image data in 5-byte chunks", 5, 100},
        {"the image data in 6-byte chunks", 6, 1000},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> base = PngWithText();
        SetPngImageData(base, PngImageData(base), c.piece);
        const auto withNotes = [&](size_t notes) {
            std::vector<unsigned char> png = base;
            InsertPngChunk(png, 33, "prVt", "", notes);
            return png;
        };
        size_t most = 0;
        while (ChunksWithinTheBound(withNotes(most + 1))) ++most;
        ASSERT_GT(most, c.fewest) << c.what;
        for (const size_t notes : {most - 1, most, most + 1}) {
            const bool loads = notes <= most;
            WriteWholeFile("drawn.png", withNotes(notes));
            WriteWholeFile("sized.png", withNotes(notes));
            HeadlessSettings().draw = true;
            const Answer full = LoadEveryWay("drawn.png");
            HeadlessSettings().draw = false;
            const Answer lazy = LoadEveryWay("sized.png");
            HeadlessSettings().draw = true;
            EXPECT_EQ(full.image, loads ? 1 : -1) << c.what << ": " << notes << " notes, " << most << " allowed";
            EXPECT_EQ(full.rightPixels, loads) << c.what << ": " << notes << " notes";
            EXPECT_EQ(lazy, full) << c.what << ": " << notes << " notes";
            DeleteAllImages(0);
            kit::gfx::ReleaseAllPictures();
        }
    }
}

// The largest picture the loader takes, as large a file as its header
// allows, every chunk of it small: it loads with its pixels, drawn and
// measured. In 6-byte chunks (the least libpng writes) the image data's
// heads alone are more than the 8 MB other chunks may take, and its chunks
// far more than notes may number: the 2-bit grey keeps the file to 26 MB.
TEST_F(DamagedPictures, APictureInSmallChunksLoadsAtTheLargestSize) {
    const struct {
        const char* what;
        uint8_t depth;
        size_t piece;   // the image data chunks' size
    } cases[] = {
        {"8-bit grey in 256-byte chunks", 8, 256},
        {"2-bit grey in 6-byte chunks", 2, 6},
    };
    for (const auto& c : cases) {
        const kit::gfx::PngHeader header{4096, 4096, c.depth, 0, 0};
        const uint32_t levels = (1u << c.depth) - 1;
        const auto grey = [&](uint32_t x, uint32_t y) { return 1 + (x * 3 + y * 7) % levels; };
        const std::string rows = PngRowsOf(header, [&](uint32_t x, uint32_t y, int) { return grey(x, y); });
        std::vector<unsigned char> png = MakePng(header);
        const uint64_t limit = kit::gfx::PngImageDataLimit(header), bare = StoredZlib(rows, 0).size();
        ASSERT_LT(bare, limit);
        SetPngImageData(png, StoredZlib(rows, (limit - bare) / 5), c.piece);
        // Notes of 256 bytes up to the file's limit.
        const uint64_t fileLimit = kit::gfx::PngFileLimit(header) + FreeHeadBytes(png);
        ASSERT_LT(png.size() + 268, fileLimit);
        const size_t notes = (fileLimit - png.size()) / 268;
        InsertPngChunk(png, 33, "prVt", std::string(256, 'n'), notes);
        EXPECT_GT(png.size() + 268, fileLimit) << c.what;
        WriteWholeFile("drawn.png", png);
        WriteWholeFile("sized.png", png);
        png = {};

        HeadlessSettings().draw = false;
        int width = 0, height = 0;
        EXPECT_EQ(QueryImageSize(LoadImageFile("sized.png"), &width, &height), 0) << c.what;
        EXPECT_EQ(width, 4096) << c.what;
        EXPECT_EQ(height, 4096) << c.what;
        HeadlessSettings().draw = true;
        const int picture = LoadImageFile("drawn.png");
        EXPECT_GT(picture, 0) << c.what;
        // The top left corner and the bottom right one, a screen of each.
        for (const auto& [left, top] : {std::pair{0, 0}, std::pair{4096 - 640, 4096 - 480}}) {
            if (picture <= 0) break;
            ClearDrawTarget();
            DrawImageAtPoint(-left, -top, picture, 0);
            int wrong = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x)
                    wrong += ReadBackBufferPixel(x, y) != 0x010101u * (grey(static_cast<uint32_t>(left + x),
                                                                            static_cast<uint32_t>(top + y)) *
                                                                       255 / levels);
            EXPECT_EQ(wrong, 0) << c.what << ": the screen from " << left << "," << top;
        }
        DeleteAllImages(0);
        kit::gfx::ReleaseAllPictures();
    }
}

namespace {

// Every pixel of a loaded picture, row by row, drawn a screen at a time.
std::vector<uint32_t> PixelsOf(int picture, int width, int height) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int top = 0; top < height; top += 480)
        for (int left = 0; left < width; left += 640) {
            ClearDrawTarget();
            DrawImageAtPoint(-left, -top, picture, 0);
            for (int y = top; y < std::min(height, top + 480); ++y)
                for (int x = left; x < std::min(width, left + 640); ++x)
                    pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                        ReadBackBufferPixel(x - left, y - top);
        }
    return pixels;
}

// Where two pictures' pixels first differ, or "".
std::string FirstDifference(const std::vector<uint32_t>& got, const std::vector<uint32_t>& wanted, int width) {
    if (got.size() != wanted.size()) return "sizes differ";
    const auto at = std::mismatch(got.begin(), got.end(), wanted.begin());
    if (at.first == got.end()) return "";
    const auto i = static_cast<int>(at.first - got.begin());
    char line[120];
    std::snprintf(line, sizeof line, "pixel (%d, %d): %06x, not %06x", i % width, i / width, *at.first, *at.second);
    return line;
}

}  // namespace

// Pictures as libpng writes them when its compression buffer is small: every
// image data chunk but the last that long, down to the 6 bytes it takes at
// the least. Each loads, drawn and measured, with the pixels the test wrote
// and those of the same picture in one chunk. Noise keeps the image data as
// long as the rows, so the chunks are as many as such a picture can have.
TEST_F(DamagedPictures, PicturesLibpngWritesInSmallChunksLoadWithTheirPixels) {
    const struct {
        const char* what;
        kit::gfx::PngHeader header;
        size_t buffer;
    } cases[] = {
        {"256 x 256 RGB in 6-byte chunks", {256, 256, 8, 2, 0}, 6},
        {"256 x 256 RGB in 16-byte chunks", {256, 256, 8, 2, 0}, 16},
        {"256 x 256 RGB in 64-byte chunks", {256, 256, 8, 2, 0}, 64},
        {"256 x 256 RGB in 128-byte chunks", {256, 256, 8, 2, 0}, 128},
        {"256 x 256 16-bit RGB, interlaced, in 6-byte chunks", {256, 256, 16, 2, 1}, 6},
        {"1024 x 1024 RGB in 128-byte chunks", {1024, 1024, 8, 2, 0}, 128},
        {"1024 x 1024 RGB in 6-byte chunks", {1024, 1024, 8, 2, 0}, 6},
        {"640 x 480 RGB (a title's) in 6-byte chunks", {640, 480, 8, 2, 0}, 6},
    };
    for (const auto& c : cases) {
        const int width = static_cast<int>(c.header.width), height = static_cast<int>(c.header.height);
        const auto sample = [&](uint32_t x, uint32_t y, int channel) {
            return c.header.depth == 16 ? NoiseSample(x, y, channel) : NoiseSample(x, y, channel) >> 8;
        };
        std::vector<uint32_t> written;
        for (uint32_t y = 0; y < c.header.height; ++y)
            for (uint32_t x = 0; x < c.header.width; ++x) {
                uint32_t rgb = 0;
                for (int channel = 0; channel < 3; ++channel)
                    rgb = rgb << 8 | (c.header.depth == 16 ? sample(x, y, channel) >> 8 : sample(x, y, channel));
                written.push_back(rgb);
            }
        const std::vector<unsigned char> small = WrittenByLibpng(c.header, sample, c.buffer);
        const std::vector<unsigned char> whole = WrittenByLibpng(c.header, sample, 16u << 20);
        // The files are what they say: chunks of the buffer's size (the last
        // may be shorter, or empty), and one chunk.
        size_t pieces = 0, others = 0;
        for (const PngChunk& chunk : PngChunks(small))
            if (chunk.type == "IDAT") (chunk.length == c.buffer ? pieces : others) += 1;
        EXPECT_EQ(pieces, PngImageData(small).size() / c.buffer) << c.what;
        EXPECT_LE(others, 2u) << c.what;
        size_t wholeChunks = 0;
        for (const PngChunk& chunk : PngChunks(whole)) wholeChunks += chunk.type == "IDAT" ? 1 : 0;
        EXPECT_EQ(wholeChunks, 1u) << c.what;
        WriteWholeFile("drawn.png", small);
        WriteWholeFile("sized.png", small);
        WriteWholeFile("whole.png", whole);

        HeadlessSettings().draw = false;
        const int sized = LoadImageFile("sized.png");
        HeadlessSettings().draw = true;
        const int drawn = LoadImageFile("drawn.png"), inOne = LoadImageFile("whole.png");
        EXPECT_GT(drawn, 0) << c.what;
        EXPECT_GT(sized, 0) << c.what << ", only measured";
        EXPECT_GT(inOne, 0) << c.what << ", in one chunk";
        if (drawn <= 0 || sized <= 0 || inOne <= 0) continue;
        const std::vector<uint32_t> pixels = PixelsOf(drawn, width, height);
        EXPECT_EQ(FirstDifference(pixels, written, width), "") << c.what;
        EXPECT_EQ(FirstDifference(PixelsOf(sized, width, height), written, width), "")
            << c.what << ", first drawn after a load that only measured";
        EXPECT_EQ(FirstDifference(pixels, PixelsOf(inOne, width, height), width), "") << c.what << ", beside one chunk";
        DeleteAllImages(0);
        kit::gfx::ReleaseAllPictures();
    }
}
