// A PNG's chunks and image data checked before decoding.
#include "platform/png_check.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace kit::gfx {

namespace {

// The CRC-32 of PNG chunks, continued from `crc` (0 to start).
uint32_t ChunkCrc(uint32_t crc, const uint8_t* bytes, size_t count) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < count; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Bits per pixel, or 0 for a colour type and depth the format does not pair.
int BitsPerPixel(const PngHeader& h) {
    const auto allowed = [&](std::initializer_list<int> depths) {
        return std::find(depths.begin(), depths.end(), h.depth) != depths.end();
    };
    switch (h.colour) {
        case 0: return allowed({1, 2, 4, 8, 16}) ? h.depth : 0;       // grey
        case 2: return allowed({8, 16}) ? 3 * h.depth : 0;            // RGB
        case 3: return allowed({1, 2, 4, 8}) ? h.depth : 0;           // palette
        case 4: return allowed({8, 16}) ? 2 * h.depth : 0;            // grey and alpha
        case 6: return allowed({8, 16}) ? 4 * h.depth : 0;            // RGBA
        default: return 0;
    }
}

struct Pass {
    uint64_t rows, rowBytes;   // a row's bytes with its filter byte
};

// The passes the rows come in: one, or Adam7's seven (those with no pixels left out).
std::vector<Pass> Passes(const PngHeader& h) {
    const int bits = BitsPerPixel(h);
    // Sides far beyond any picture the kit takes are refused here too: the sums stay in 64 bits.
    constexpr uint32_t kSide = 1u << 24;
    if (bits == 0 || h.interlace > 1 || h.width > kSide || h.height > kSide) return {};
    const auto pass = [&](uint64_t x0, uint64_t y0, uint64_t dx, uint64_t dy) {
        const uint64_t w = h.width > x0 ? (h.width - x0 + dx - 1) / dx : 0;
        const uint64_t rows = h.height > y0 ? (h.height - y0 + dy - 1) / dy : 0;
        return Pass{w ? rows : 0, 1 + (w * bits + 7) / 8};
    };
    std::vector<Pass> passes;
    if (h.interlace == 0) {
        passes.push_back(pass(0, 0, 1, 1));
    } else {
        static constexpr uint64_t kAdam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : kAdam7) passes.push_back(pass(p[0], p[1], p[2], p[3]));
    }
    std::erase_if(passes, [](const Pass& p) { return p.rows == 0; });
    return passes;
}

// Follows the inflated rows: every filter byte names a filter, and not one
// byte comes after the last row.
class RowFollower {
public:
    explicit RowFollower(std::vector<Pass> passes) : passes_(std::move(passes)) {}

    bool Take(const uint8_t* bytes, size_t count) {
        for (size_t i = 0; i < count;) {
            if (rowLeft_ == 0) {
                while (pass_ < passes_.size() && rowsDone_ == passes_[pass_].rows) ++pass_, rowsDone_ = 0;
                if (pass_ == passes_.size() || bytes[i] > 4) return false;
                rowLeft_ = passes_[pass_].rowBytes;
                ++rowsDone_;
            }
            const uint64_t take = std::min<uint64_t>(rowLeft_, count - i);
            i += take;
            rowLeft_ -= take;
        }
        return true;
    }

    bool Complete() const {
        return rowLeft_ == 0 && (passes_.empty() || (pass_ == passes_.size() - 1 && rowsDone_ == passes_.back().rows));
    }

private:
    std::vector<Pass> passes_;
    size_t pass_ = 0;
    uint64_t rowsDone_ = 0, rowLeft_ = 0;
};

// The image data inflated chunk by chunk as the walk reads it. It stops at
// the first byte past the rows, so a small stream that inflates to
// gigabytes costs no more than the rows themselves.
class ImageData {
public:
    explicit ImageData(const PngHeader& header) : rows_(Passes(header)), limit_(PngImageDataLimit(header)) {
        ok_ = limit_ > 0 && inflateInit(&stream_) == Z_OK;
        started_ = ok_;
    }
    ~ImageData() {
        if (started_) inflateEnd(&stream_);
    }
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    bool Take(const uint8_t* bytes, size_t count) {
        seen_ += count;
        if (!ok_ || seen_ > limit_ || (ended_ && count > 0)) return ok_ = false;
        stream_.next_in = const_cast<uint8_t*>(bytes);
        stream_.avail_in = static_cast<uInt>(count);
        // Until the input is used up and no output waits (a full buffer may leave some).
        for (bool full = true; ok_ && !ended_ && (stream_.avail_in > 0 || full);) {
            uint8_t out[16384];
            stream_.next_out = out;
            stream_.avail_out = sizeof out;
            const int result = inflate(&stream_, Z_NO_FLUSH);
            if (result == Z_BUF_ERROR && stream_.avail_in == 0) break;   // all taken: waits for the next chunk
            ok_ = (result == Z_OK || result == Z_STREAM_END) && rows_.Take(out, sizeof out - stream_.avail_out);
            full = stream_.avail_out == 0;
            ended_ = result == Z_STREAM_END;
        }
        // Nothing may follow the stream's end.
        return ok_ = ok_ && !(ended_ && stream_.avail_in > 0);
    }

    bool Complete() const { return ok_ && ended_ && rows_.Complete(); }

private:
    RowFollower rows_;
    uint64_t limit_, seen_ = 0;
    z_stream stream_{};
    bool ok_ = false, started_ = false, ended_ = false;
};

bool Is(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

}  // namespace

uint64_t PngRowBytes(const PngHeader& header) {
    uint64_t bytes = 0;
    for (const Pass& pass : Passes(header)) bytes += pass.rows * pass.rowBytes;
    return bytes;
}

// zlib's worst case is the rows stored uncompressed: 5 bytes a block of at
// most 65535, 6 for its wrapper. Twice that covers encoders that start a
// block or flush on every row or pick a poor code; 64 KiB more covers the
// same for tiny pictures. Real files come nowhere near, while a stream far
// larger than this can inflate to a thousand times its size.
uint64_t PngImageDataLimit(const PngHeader& header) {
    const uint64_t rows = PngRowBytes(header);
    if (rows == 0) return 0;
    const uint64_t stored = rows + 5 * ((rows + 65534) / 65535) + 6;
    return 2 * stored + 65536;
}

// Each chunk's length, type and checksum in place, the header first and
// valid, a palette before the image data when the colours need one, the
// image data in one run of chunks inflating to exactly the rows, the closing
// chunk inside the file. A file cut inside a chunk, or one whose length
// points past its end, can make the decoder loop for ever; it is never
// handed one that does not add up.
bool PngChunksAddUp(SDL_RWops* file) {
    uint8_t buffer[16384];
    PngHeader header;
    std::unique_ptr<ImageData> image;
    bool palette = false, imageDone = false;
    for (bool first = true;; first = false) {
        uint8_t head[8];
        if (SDL_RWread(file, head, 1, sizeof head) != sizeof head) return false;
        const uint32_t length = ReadBE32(head);
        const uint8_t* type = head + 4;
        if (length > 0x7FFFFFFFu) return false;
        for (int i = 0; i < 4; ++i)
            if ((type[i] | 0x20) < 'a' || (type[i] | 0x20) > 'z') return false;
        if (first != Is(type, "IHDR") || (first && length != 13)) return false;
        const bool data = Is(type, "IDAT");
        if (data && (imageDone || (header.colour == 3 && !palette))) return false;
        if (!data && image) imageDone = true;   // the image data's run of chunks is over
        if (data && !image) image = std::make_unique<ImageData>(header);
        uint32_t crc = ChunkCrc(0, type, 4);
        for (uint32_t left = length; left > 0;) {
            const size_t part = std::min<size_t>(left, sizeof buffer);
            if (SDL_RWread(file, buffer, 1, part) != part) return false;
            crc = ChunkCrc(crc, buffer, part);
            if (data && !image->Take(buffer, part)) return false;
            if (first) {
                header = {ReadBE32(buffer), ReadBE32(buffer + 4), buffer[8], buffer[9], buffer[12]};
                // Compression and filter method 0 are the only ones there are.
                if (buffer[10] != 0 || buffer[11] != 0 || PngRowBytes(header) == 0) return false;
            }
            left -= static_cast<uint32_t>(part);
        }
        uint8_t stored[4];
        if (SDL_RWread(file, stored, 1, sizeof stored) != sizeof stored || ReadBE32(stored) != crc) return false;
        if (Is(type, "PLTE")) palette = true;
        if (Is(type, "IEND")) return image && image->Complete();
    }
}

}  // namespace kit::gfx
