// A PNG's chunks and image data checked before decoding.
#include "platform/png_check.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/internal.h"

namespace kit::gfx {

namespace {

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
            inflates_ = result == Z_OK || result == Z_STREAM_END;
            ok_ = inflates_ && rows_.Take(out, sizeof out - stream_.avail_out);
            full = stream_.avail_out == 0;
            ended_ = result == Z_STREAM_END;
        }
        // Nothing may follow the stream's end.
        return ok_ = ok_ && !(ended_ && stream_.avail_in > 0);
    }

    bool Complete() const { return ok_ && ended_ && rows_.Complete(); }

    // Why Take refused the data: more than the header allows, a stream that
    // does not inflate (as a damaged file's does not), or rows that do not add up.
    bool TooMuch() const { return seen_ > limit_; }
    bool Inflates() const { return inflates_; }

private:
    RowFollower rows_;
    uint64_t limit_, seen_ = 0;
    z_stream stream_{};
    bool ok_ = false, started_ = false, ended_ = false, inflates_ = true;
};

bool Is(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// Why a header chunk, or a chunk where the header should be, is refused.
const char* HeaderFault(bool first, const uint8_t* type) {
    if (!first) return "a second IHDR chunk";
    return Is(type, "IHDR") ? "a damaged IHDR chunk" : "no IHDR chunk first";
}

// The palette and the transparency as far as the walk has read them.
struct Colours {
    uint32_t paletteEntries = 0;
    bool transparency = false;
};

// A palette or transparency chunk in a shape the decoder takes as it is: each
// once, before the image data, the palette first, of a length the colour
// type allows (a palette of 1 to 256 entries, no more than the depth can
// index; none in a grey picture, no transparency beside an alpha channel).
// The decoder refuses some of the others only when it draws, and warns about
// the rest one chunk at a time, which a file of millions of them turns into
// seconds of warnings; here they are all refused, drawn or not.
bool ColourChunkFits(const uint8_t* type, uint32_t length, const PngHeader& header, bool afterImageData,
                     Colours& seen) {
    if (Is(type, "PLTE")) {
        const uint32_t entries = length / 3, most = header.colour == 3 ? 1u << header.depth : 256;
        if (seen.paletteEntries > 0 || seen.transparency || afterImageData || (header.colour & 2) == 0 ||
            length % 3 != 0 || entries == 0 || entries > std::min(most, 256u))
            return false;
        seen.paletteEntries = entries;
        return true;
    }
    if (seen.transparency || afterImageData) return false;
    seen.transparency = true;
    switch (header.colour) {
        case 0: return length == 2;
        case 2: return length == 6;
        case 3: return length >= 1 && length <= seen.paletteEntries;
        default: return false;
    }
}

// Millions of empty or one-byte chunks only make every reader of the file
// slow. Encoders write image data in chunks of 8 KB or more, but libpng can
// be told to write them as small as 6 bytes (its compression buffer takes
// no less), so image data chunks of that size or more are free, heads and
// all: the image data's limit bounds how many there are. Every other chunk
// (a note, a palette, the last piece of the image data, image data chunks
// smaller than libpng writes) counts: a thousand are taken and then one
// more for every 256 bytes read.
constexpr uint64_t kChunksAnyway = 1024, kBytesPerChunk = 256, kSmallestImageChunk = 6;

}  // namespace

uint64_t PngRowBytes(const PngHeader& header) {
    uint64_t bytes = 0;
    for (const Pass& pass : Passes(header)) bytes += pass.rows * pass.rowBytes;
    return bytes;
}

// Generous, yet far below what a bomb needs (a zlib stream can inflate to a
// thousand times its size): zlib's worst case, the rows stored as they are
// (5 bytes a block of at most 65535, 6 for the stream's wrapper); a quarter
// more for encoders that never store and spend up to 9 bits on a byte; 128
// bytes a row for one that starts a block, code tables and all, on every
// row; 64 KiB for tiny pictures. Real files come nowhere near.
uint64_t PngImageDataLimit(const PngHeader& header) {
    uint64_t rows = 0, bytes = 0;
    for (const Pass& pass : Passes(header)) rows += pass.rows, bytes += pass.rows * pass.rowBytes;
    if (bytes == 0) return 0;
    const uint64_t stored = bytes + 5 * ((bytes + 65534) / 65535) + 6;
    return stored + bytes / 4 + 128 * rows + 65536;
}

// Everything but the image data and the heads of its free chunks: the
// other chunk heads, text, a colour profile. Real files carry a few KB of
// it; past this, chunk after empty chunk would only cost the checks and the
// decoder time.
constexpr uint64_t kOtherBytes = 8 << 20;

uint64_t PngFileLimit(const PngHeader& header) {
    const uint64_t data = PngImageDataLimit(header);
    return data ? data + kOtherBytes : 0;
}

// Each chunk's length, type and checksum in place, the header first and
// valid, no critical chunk the format does not define, the palette and the
// transparency as the decoder takes them (a palette before the image data
// when the colours need one), the image data within its limit in one run of
// chunks inflating to exactly the rows, an empty closing chunk inside the
// file and within the file's limit (free image data chunks' heads aside),
// and no more chunks than their bytes bear. A file cut inside a chunk, or one
// whose length points past its end, can make the decoder loop for ever, and
// a stream past the rows makes it inflate all of it; the decoder is never
// handed a file that does not add up, and the answer is the same whether the
// picture is drawn or only measured. Of the other chunks the decoder reads
// only the transparency: libpng would inflate every compressed text and
// profile (up to 8 MB each, a thousand of them), and the loader asks it for
// no colour or gamma correction, so nothing else changes a pixel.
bool PngChunksAddUp(SDL_RWops* file, std::vector<FilePart>* decoderParts, std::string* why) {
    uint8_t buffer[16384];
    PngHeader header;
    std::unique_ptr<ImageData> image;
    Colours colours;
    bool imageDone = false;
    uint64_t walked = 8, most = 8 + 25;   // the signature; the header chunk until it is read
    uint64_t freeHeads = 0, counted = 0;   // the free image data chunks' heads; the chunks that count
    if (decoderParts) *decoderParts = {FilePart{0, 8}};
    for (uint64_t chunks = 1;; ++chunks) {
        const bool first = chunks == 1;
        uint8_t head[8];
        if (SDL_RWread(file, head, 1, sizeof head) != sizeof head)
            return Unusable(why, "cut short before its IEND chunk");
        const uint32_t length = ReadBE32(head);
        const uint64_t start = walked;
        walked += 12 + uint64_t{length};
        if (Is(head + 4, "IDAT") && length >= kSmallestImageChunk) {
            freeHeads += 12;
        } else {
            ++counted;
        }
        if (walked - freeHeads > most || counted > kChunksAnyway + start / kBytesPerChunk)
            return Unusable(why, walked - freeHeads <= most ? "more chunks than a picture of its size may take"
                                 : first                    ? HeaderFault(first, head + 4)
                                                            : "more bytes than a picture of its size may take");
        const uint8_t* type = head + 4;
        if (length > 0x7FFFFFFFu) return Unusable(why, "a damaged chunk length");
        for (int i = 0; i < 4; ++i)
            if ((type[i] | 0x20) < 'a' || (type[i] | 0x20) > 'z')
                return Unusable(why, "a chunk type that is not four letters");
        const auto chunk = [type] { return std::string(reinterpret_cast<const char*>(type), 4); };
        if (first != Is(type, "IHDR") || (first && length != 13)) return Unusable(why, HeaderFault(first, type));
        const bool critical = (type[0] & 0x20) == 0;
        const bool pixels = Is(type, "IHDR") || Is(type, "PLTE") || Is(type, "IDAT") || Is(type, "IEND") ||
                            Is(type, "tRNS");
        if (critical && !pixels) return Unusable(why, "a critical " + chunk() + " chunk the format does not define");
        if ((Is(type, "PLTE") || Is(type, "tRNS")) && !ColourChunkFits(type, length, header, image != nullptr, colours))
            return Unusable(why, "a " + chunk() + " chunk out of place or of the wrong size");
        if (Is(type, "IEND") && length != 0) return Unusable(why, "data in its IEND chunk");
        const bool data = Is(type, "IDAT");
        if (data && (imageDone || (header.colour == 3 && colours.paletteEntries == 0)))
            return Unusable(why, imageDone ? "IDAT chunks split by another chunk"
                                           : "no PLTE chunk before its image data");
        if (!data && image) imageDone = true;   // the image data's run of chunks is over
        if (data && !image) image = std::make_unique<ImageData>(header);
        // The type's share of the checksum, worked out once for the many image data chunks.
        static const uint32_t kImageDataTypeCrc = crc32(0, reinterpret_cast<const Bytef*>("IDAT"), 4);
        uint32_t crc = data ? kImageDataTypeCrc : crc32(0, type, 4);
        // Image data that does not inflate is told by its checksum where that
        // is wrong too (a damaged file): the chunk is read to its end.
        bool inflateFailed = false;
        for (uint32_t left = length; left > 0;) {
            const size_t part = std::min<size_t>(left, sizeof buffer);
            if (SDL_RWread(file, buffer, 1, part) != part)
                return Unusable(why, "cut short in its " + chunk() + " chunk");
            crc = crc32(crc, buffer, static_cast<uInt>(part));
            if (data && !inflateFailed && !image->Take(buffer, part)) {
                if (image->TooMuch()) return Unusable(why, "more image data than its size allows");
                if (image->Inflates()) return Unusable(why, "image data that does not make its rows");
                inflateFailed = true;
            }
            if (first) {
                header = {ReadBE32(buffer), ReadBE32(buffer + 4), buffer[8], buffer[9], buffer[12]};
                // Compression and filter method 0 are the only ones there are.
                if (buffer[10] != 0 || buffer[11] != 0 || PngRowBytes(header) == 0)
                    return Unusable(why, "an IHDR chunk the format does not allow");
                most = PngFileLimit(header);
            }
            left -= static_cast<uint32_t>(part);
        }
        uint8_t stored[4];
        if (SDL_RWread(file, stored, 1, sizeof stored) != sizeof stored)
            return Unusable(why, "cut short in its " + chunk() + " chunk");
        if (ReadBE32(stored) != crc) return Unusable(why, "a bad CRC in its " + chunk() + " chunk");
        if (inflateFailed) return Unusable(why, "image data that does not inflate");
        if (pixels && decoderParts) {
            FilePart& last = decoderParts->back();
            if (last.at + last.length == static_cast<int64_t>(start)) {
                last.length += static_cast<int64_t>(walked - start);
            } else {
                decoderParts->push_back({static_cast<int64_t>(start), static_cast<int64_t>(walked - start)});
            }
        }
        if (Is(type, "IEND"))
            return image ? image->Complete() || Unusable(why, "image data that stops before its last row")
                         : Unusable(why, "no IDAT chunk");
    }
}

namespace {

// The parts of a file read as one stream; past its end a read gives nothing.
struct PartsStream {
    SDL_RWops* file;
    std::vector<FilePart> parts;
    std::vector<int64_t> starts;   // where each part begins in the stream
    int64_t size = 0, position = 0, filePosition = -1;
};

PartsStream& StreamOf(SDL_RWops* rw) { return *static_cast<PartsStream*>(rw->hidden.unknown.data1); }

Sint64 SDLCALL PartsSize(SDL_RWops* rw) { return StreamOf(rw).size; }

Sint64 SDLCALL PartsSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    PartsStream& s = StreamOf(rw);
    if (whence != RW_SEEK_SET && whence != RW_SEEK_CUR && whence != RW_SEEK_END) return SDL_SetError("bad seek");
    const int64_t from = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? s.position : s.size;
    if (offset < -from || offset > INT64_MAX - from) return SDL_SetError("seek out of range");
    return s.position = from + offset;
}

size_t SDLCALL PartsRead(SDL_RWops* rw, void* to, size_t size, size_t count) {
    PartsStream& s = StreamOf(rw);
    if (size == 0 || count == 0) return 0;
    const int64_t wanted = count > size_t(INT64_MAX) / size ? INT64_MAX : static_cast<int64_t>(size * count);
    auto* out = static_cast<uint8_t*>(to);
    int64_t done = 0;
    while (done < wanted && s.position < s.size) {
        const size_t part = static_cast<size_t>(std::upper_bound(s.starts.begin(), s.starts.end(), s.position) -
                                                s.starts.begin() - 1);
        const int64_t into = s.position - s.starts[part], at = s.parts[part].at + into;
        const int64_t take = std::min(wanted - done, s.parts[part].length - into);
        if (at != s.filePosition && SDL_RWseek(s.file, at, RW_SEEK_SET) != at) break;
        const auto got = static_cast<int64_t>(SDL_RWread(s.file, out + done, 1, static_cast<size_t>(take)));
        s.filePosition = at + got;
        s.position += got;
        done += got;
        if (got < take) break;
    }
    return static_cast<size_t>(done) / size;
}

size_t SDLCALL WriteNothing(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("read only");
    return 0;
}

int SDLCALL PartsClose(SDL_RWops* rw) {
    const int closed = SDL_RWclose(StreamOf(rw).file);
    delete &StreamOf(rw);
    SDL_FreeRW(rw);
    return closed;
}

}  // namespace

namespace {

struct ReadAheadStream {
    explicit ReadAheadStream(SDL_RWops* from) : file(from) {}
    SDL_RWops* file;
    int64_t blockAt = 0;   // where the block starts in the file, which stands at its end
    size_t blockSize = 0, position = 0;   // the bytes in the block; the stream's place in it
    uint8_t block[65536];
};

ReadAheadStream& ReadAheadOf(SDL_RWops* rw) { return *static_cast<ReadAheadStream*>(rw->hidden.unknown.data1); }

Sint64 SDLCALL ReadAheadSize(SDL_RWops* rw) { return SDL_RWsize(ReadAheadOf(rw).file); }

Sint64 SDLCALL ReadAheadSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    ReadAheadStream& s = ReadAheadOf(rw);
    const int64_t here = s.blockAt + static_cast<int64_t>(s.position);
    int64_t from = 0;
    if (whence == RW_SEEK_CUR) {
        from = here;
    } else if (whence == RW_SEEK_END) {
        from = SDL_RWsize(s.file);
        if (from < 0) return -1;
    } else if (whence != RW_SEEK_SET) {
        return SDL_SetError("bad seek");
    }
    if (offset < -from || offset > INT64_MAX - from) return SDL_SetError("seek out of range");
    const int64_t to = from + offset;
    if (to >= s.blockAt && to <= s.blockAt + static_cast<int64_t>(s.blockSize)) {
        s.position = static_cast<size_t>(to - s.blockAt);
        return to;
    }
    if (SDL_RWseek(s.file, to, RW_SEEK_SET) != to) return -1;
    s.blockAt = to, s.blockSize = s.position = 0;
    return to;
}

size_t SDLCALL ReadAheadRead(SDL_RWops* rw, void* to, size_t size, size_t count) {
    ReadAheadStream& s = ReadAheadOf(rw);
    if (size == 0 || count == 0) return 0;
    const size_t wanted = count > SIZE_MAX / size ? SIZE_MAX : size * count;
    auto* out = static_cast<uint8_t*>(to);
    size_t done = 0;
    while (done < wanted) {
        if (s.position == s.blockSize) {
            s.blockAt += static_cast<int64_t>(s.blockSize);
            s.blockSize = s.position = 0;
            if (wanted - done >= sizeof s.block / 4) {   // large reads go straight to the file
                const size_t got = SDL_RWread(s.file, out + done, 1, wanted - done);
                s.blockAt += static_cast<int64_t>(got);
                done += got;
                break;
            }
            s.blockSize = SDL_RWread(s.file, s.block, 1, sizeof s.block);
            if (s.blockSize == 0) break;
        }
        const size_t take = std::min(s.blockSize - s.position, wanted - done);
        std::memcpy(out + done, s.block + s.position, take);
        s.position += take;
        done += take;
    }
    return done / size;
}

int SDLCALL ReadAheadClose(SDL_RWops* rw) {
    const int closed = SDL_RWclose(ReadAheadOf(rw).file);
    delete &ReadAheadOf(rw);
    SDL_FreeRW(rw);
    return closed;
}

// A stream of `data` with these calls; closes `file` and gives null when SDL cannot make one.
template <typename Data>
SDL_RWops* MadeStream(SDL_RWops* file, Data* data, Sint64 (*size)(SDL_RWops*), Sint64 (*seek)(SDL_RWops*, Sint64, int),
                      size_t (*read)(SDL_RWops*, void*, size_t, size_t), int (*close)(SDL_RWops*)) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_RWclose(file);
        delete data;
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = size;
    rw->seek = seek;
    rw->read = read;
    rw->write = WriteNothing;
    rw->close = close;
    rw->hidden.unknown.data1 = data;
    return rw;
}

}  // namespace

SDL_RWops* OpenReadAhead(SDL_RWops* file) {
    if (!file) return nullptr;
    return MadeStream(file, new ReadAheadStream(file), ReadAheadSize, ReadAheadSeek, ReadAheadRead, ReadAheadClose);
}

SDL_RWops* OpenFileParts(SDL_RWops* file, std::vector<FilePart> parts) {
    auto* s = new PartsStream{file, std::move(parts), {}};
    for (const FilePart& part : s->parts) {
        s->starts.push_back(s->size);
        s->size += part.length;
    }
    return MadeStream(file, s, PartsSize, PartsSeek, PartsRead, PartsClose);
}

}  // namespace kit::gfx
