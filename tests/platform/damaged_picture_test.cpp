// Damaged picture files: each gives -1 (as a missing one does) in bounded
// time, and the same answer whether the run draws or only needs sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless_screen.h"
#include "support/png_chunks.h"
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

// A text chunk that makes the file as long as its header allows, or `over` bytes longer.
void PadFile(std::vector<unsigned char>& png, size_t over) {
    const uint64_t most = kit::gfx::PngFileLimit(PngHeaderOf(png));
    ASSERT_LT(png.size() + 20, most);
    InsertPngChunk(png, 33, "tEXt", "Comment" + std::string(most - png.size() - 12 - 7 + over, '\0'));
}

// The rows' stream with its bytes changed by `change` and made again.
void ChangeRows(std::vector<unsigned char>& png, const std::function<void(std::string&)>& change) {
    std::string rows = PngRows(png);
    change(rows);
    SetPngImageData(png, StoredZlib(rows, 0));
}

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
};

struct Answer {
    int image, divided, drawn, width;
    bool operator==(const Answer&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Answer& a) {
        return out << "image " << a.image << ", sheet " << a.divided << ", drawn once " << a.drawn << ", width "
                   << a.width;
    }
};

Answer LoadEveryWay(const std::string& name) {
    Answer a{};
    a.image = LoadImageFile(name.c_str());
    QueryImageSize(a.image, &a.width, nullptr);
    a.image = a.image > 0 ? 1 : a.image;   // handles count up: compare kinds
    int pieces[2] = {5, 5};
    a.divided = LoadDividedImageFile(name.c_str(), 2, 2, 1, 10, 10, pieces);
    if (a.divided == 0) DrawImageAtPoint(0, 0, pieces[1], 1);
    a.drawn = DrawImageFileOnce(0, 0, name.c_str(), 1);
    return a;
}

class DamagedPictures : public ::testing::Test {
protected:
    void TearDown() override { HeadlessSettings().draw = true; }
    HeadlessScreen screen_;
};

}  // namespace

TEST_F(DamagedPictures, EachDamageGivesMinusOneQuicklyWithDrawingAndWithout) {
    const std::vector<unsigned char> base = PngWithText();
    for (const char* type : {"IHDR", "tEXt", "IDAT", "IEND"}) ASSERT_EQ(FindPngChunk(base, type).type, type);
    for (size_t i = 0; i < std::size(kDamages); ++i) {
        const Damage& damage = kDamages[i];
        std::vector<unsigned char> png = base;
        damage.apply(png);
        const std::string drawn = "drawn" + std::to_string(i) + ".png", sized = "sized" + std::to_string(i) + ".png";
        WriteWholeFile(drawn.c_str(), png);
        WriteWholeFile(sized.c_str(), png);
        const auto [withDrawing, withoutDrawing] = WithinSeconds(30, damage.what, [&] {
            HeadlessSettings().draw = true;
            const Answer full = LoadEveryWay(drawn);
            HeadlessSettings().draw = false;
            const Answer lazy = LoadEveryWay(sized);
            HeadlessSettings().draw = true;
            return std::pair{full, lazy};
        });
        EXPECT_EQ(withDrawing.image, damage.loads ? 1 : -1) << damage.what;
        EXPECT_EQ(withDrawing.divided, damage.loads ? 0 : -1) << damage.what;
        EXPECT_EQ(withDrawing.drawn, damage.loads ? 0 : -1) << damage.what;
        EXPECT_EQ(withoutDrawing, withDrawing) << damage.what;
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
