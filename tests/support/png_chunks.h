// PNG files taken apart chunk by chunk, for tests that damage them in chosen
// places and mend (or not) the checksums.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/png_check.h"

// The CRC-32 of a PNG chunk's type and data.
inline uint32_t PngCrc(const unsigned char* bytes, size_t count) {
    return static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(count)));
}

inline void PutBigEndian32(std::vector<unsigned char>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

inline void AppendBigEndian32(std::string& bytes, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(v >> shift);
}

inline uint32_t BigEndian32At(const std::vector<unsigned char>& bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

struct PngChunk {
    size_t at;   // where its length field starts
    uint32_t length;
    std::string type;
};

// The chunks of a whole PNG file, in order (empty if it is not one).
inline std::vector<PngChunk> PngChunks(const std::vector<unsigned char>& png) {
    std::vector<PngChunk> chunks;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = BigEndian32At(png, at);
        if (length > png.size() - at - 12) break;
        chunks.push_back({at, length, std::string(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8)});
        at += 12 + length;
    }
    return chunks;
}

// The header's fields (the header chunk comes first).
inline kit::gfx::PngHeader PngHeaderOf(const std::vector<unsigned char>& png) {
    return {BigEndian32At(png, 16), BigEndian32At(png, 20), png[24], png[25], png[28]};
}

// The first chunk of `type`; the test fails to index it if there is none.
inline PngChunk FindPngChunk(const std::vector<unsigned char>& png, const std::string& type) {
    for (const PngChunk& chunk : PngChunks(png))
        if (chunk.type == type) return chunk;
    return {png.size(), 0, ""};
}

// Puts a whole chunk (with its checksum), `copies` times over, at byte `at`,
// which must be a chunk boundary.
inline void InsertPngChunk(std::vector<unsigned char>& png, size_t at, const std::string& type,
                           const std::string& data, size_t copies = 1) {
    std::vector<unsigned char> chunk(12 + data.size());
    PutBigEndian32(chunk, 0, static_cast<uint32_t>(data.size()));
    std::copy(type.begin(), type.end(), chunk.begin() + 4);
    std::copy(data.begin(), data.end(), chunk.begin() + 8);
    PutBigEndian32(chunk, 8 + data.size(), PngCrc(chunk.data() + 4, 4 + data.size()));
    std::vector<unsigned char> all;
    all.reserve(chunk.size() * copies);
    for (size_t i = 0; i < copies; ++i) all.insert(all.end(), chunk.begin(), chunk.end());
    png.insert(png.begin() + static_cast<long>(at), all.begin(), all.end());
}

// Sets a chunk's checksum right again after its type or data were changed.
inline void MendPngCrc(std::vector<unsigned char>& png, const PngChunk& chunk) {
    PutBigEndian32(png, chunk.at + 8 + chunk.length, PngCrc(png.data() + chunk.at + 4, 4 + chunk.length));
}

// Every image data (IDAT) chunk's bytes, in order.
inline std::string PngImageData(const std::vector<unsigned char>& png) {
    std::string data;
    for (const PngChunk& chunk : PngChunks(png))
        if (chunk.type == "IDAT")
            data.append(png.begin() + static_cast<long>(chunk.at + 8),
                        png.begin() + static_cast<long>(chunk.at + 8 + chunk.length));
    return data;
}

// Replaces the image data by `data`, cut into chunks of at most `piece`
// bytes, where the first image data chunk was.
inline void SetPngImageData(std::vector<unsigned char>& png, const std::string& data, size_t piece = 1u << 20) {
    std::vector<unsigned char> made(png.begin(), png.begin() + 8);
    bool placed = false;
    for (const PngChunk& chunk : PngChunks(png)) {
        if (chunk.type != "IDAT") {
            made.insert(made.end(), png.begin() + static_cast<long>(chunk.at),
                        png.begin() + static_cast<long>(chunk.at + 12 + chunk.length));
            continue;
        }
        for (size_t from = 0; from < data.size() && !placed; from += piece)
            InsertPngChunk(made, made.size(), "IDAT", data.substr(from, piece));
        placed = true;
    }
    png = std::move(made);
}

// A whole PNG: the header, one (empty) image data chunk, the end.
inline std::vector<unsigned char> MakePng(const kit::gfx::PngHeader& fields) {
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::string header;
    AppendBigEndian32(header, fields.width);
    AppendBigEndian32(header, fields.height);
    header += {static_cast<char>(fields.depth), static_cast<char>(fields.colour), '\0', '\0',
               static_cast<char>(fields.interlace)};
    InsertPngChunk(png, png.size(), "IHDR", header);
    InsertPngChunk(png, png.size(), "IDAT", "");
    InsertPngChunk(png, png.size(), "IEND", "");
    return png;
}

// The samples a pixel has in each colour type: grey, -, RGB, palette index,
// grey and alpha, -, RGBA.
inline int PngChannels(const kit::gfx::PngHeader& header) {
    static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    return header.colour < 7 ? kChannels[header.colour] : 0;
}

// The rows (each with filter byte 0) of a picture whose pixel (x, y) has
// `sample(x, y, channel)` in each channel: samples of 16 bits high byte
// first, smaller ones packed from each byte's high bit, a row's last byte
// padded with zeros; in Adam7's seven passes when the header says interlaced.
inline std::string PngRowsOf(const kit::gfx::PngHeader& header,
                             const std::function<uint32_t(uint32_t x, uint32_t y, int channel)>& sample) {
    static constexpr uint32_t kAdam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    static constexpr uint32_t kWhole[1][4] = {{0, 0, 1, 1}};
    const int channels = PngChannels(header);
    std::string rows;
    const auto passes = header.interlace ? std::span<const uint32_t[4]>(kAdam7) : std::span<const uint32_t[4]>(kWhole);
    for (const auto& pass : passes) {
        if (pass[0] >= header.width || pass[1] >= header.height) continue;   // a pass with no pixels has no rows
        for (uint32_t y = pass[1]; y < header.height; y += pass[3]) {
            rows += '\0';
            uint32_t bits = 0, held = 0;
            for (uint32_t x = pass[0]; x < header.width; x += pass[2])
                for (int c = 0; c < channels; ++c) {
                    const uint32_t v = sample(x, y, c);
                    if (header.depth == 16) {
                        rows += {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
                        continue;
                    }
                    held = held << header.depth | (v & ((1u << header.depth) - 1));
                    bits += header.depth;
                    if (bits == 8) rows += static_cast<char>(held), bits = held = 0;
                }
            if (bits > 0) rows += static_cast<char>(held << (8 - bits));
        }
    }
    return rows;
}

// What the image data inflates to: the rows, with their filter bytes.
inline std::string PngRows(const std::vector<unsigned char>& png) {
    const std::string data = PngImageData(png);
    std::string rows;
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    for (int result = Z_OK; result == Z_OK;) {
        char out[16384];
        z.next_out = reinterpret_cast<Bytef*>(out);
        z.avail_out = sizeof out;
        result = inflate(&z, Z_NO_FLUSH);
        rows.append(out, sizeof out - z.avail_out);
    }
    inflateEnd(&z);
    return rows;
}

// A zlib stream of `data` stored uncompressed, then `emptyBlocks` stored
// blocks of nothing: valid, and as large as its maker cares to make it.
inline std::string StoredZlib(const std::string& data, size_t emptyBlocks) {
    std::string z = "\x78\x01";
    const auto block = [&](bool last, const std::string& part) {
        const auto n = static_cast<uint16_t>(part.size());
        z += static_cast<char>(last ? 1 : 0);
        for (uint16_t v : {n, static_cast<uint16_t>(~n)}) z += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
        z += part;
    };
    for (size_t from = 0; from < data.size(); from += 65535) block(false, data.substr(from, 65535));
    for (size_t i = 0; i < emptyBlocks; ++i) block(false, "");
    block(true, "");
    AppendBigEndian32(z, static_cast<uint32_t>(
                             adler32(1, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()))));
    return z;
}

// `bytes` deflated as a zlib stream, at the strongest level.
inline std::string Deflated(const std::string& bytes) {
    std::string packed(compressBound(static_cast<uLong>(bytes.size())), '\0');
    uLongf size = packed.size();
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
              static_cast<uLong>(bytes.size()), 9);
    packed.resize(size);
    return packed;
}

// A sentence over and over, `size` bytes of it: words that deflate about a
// thousand to one.
inline std::string RepeatedWords(size_t size) {
    const std::string sentence = "The fairies fly over the night sky and the bay. ";
    std::string text;
    text.reserve(size + sentence.size());
    while (text.size() < size) text += sentence;
    text.resize(size);
    return text;
}

// A zlib stream of `data` and then `megabytes` MB of zeros, about 1 KB a MB:
// the zeros' blocks are made once after a full flush, which makes them the
// same bytes every time, and repeated.
inline std::string ZlibWithZeros(const std::string& data, int megabytes) {
    const std::string zeros(1u << 20, '\0');
    z_stream z{};
    deflateInit(&z, 9);
    std::string out(deflateBound(&z, static_cast<uLong>(zeros.size())) + data.size() + 64, '\0');
    const auto squeeze = [&](const std::string& in, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = static_cast<uInt>(in.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, flush);
        return out.substr(0, out.size() - z.avail_out);
    };
    std::string stream = squeeze(data, Z_FULL_FLUSH);
    const std::string block = squeeze(zeros, Z_FULL_FLUSH);
    const std::string end = squeeze("", Z_FINISH);
    deflateEnd(&z);
    uLong check = adler32(1, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    const uLong zerosCheck = adler32(1, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(zeros.size()));
    for (int i = 0; i < megabytes; ++i) {
        stream += block;
        check = adler32_combine(check, zerosCheck, static_cast<z_off_t>(zeros.size()));
    }
    stream += end.substr(0, end.size() - 4);
    AppendBigEndian32(stream, static_cast<uint32_t>(check));
    return stream;
}

// A PNG file as the picture loader hands it to the decoder (the parts its
// checks pass on), or null when the checks refuse it.
inline SDL_RWops* OpenAsTheDecoderReads(const std::string& path) {
    SDL_RWops* file = kit::gfx::OpenReadAhead(SDL_RWFromFile(path.c_str(), "rb"));
    if (!file) return nullptr;
    std::vector<kit::gfx::FilePart> parts;
    if (SDL_RWseek(file, 8, RW_SEEK_SET) != 8 || !kit::gfx::PngChunksAddUp(file, &parts)) {
        SDL_RWclose(file);
        return nullptr;
    }
    return kit::gfx::OpenFileParts(file, std::move(parts));
}

// Every byte of a stream, read in pieces of `piece` bytes; closes it.
inline std::vector<unsigned char> ReadAllOf(SDL_RWops* stream, size_t piece = 4096) {
    std::vector<unsigned char> bytes;
    if (!stream) return bytes;
    for (size_t got = 1; got > 0;) {
        bytes.resize(bytes.size() + piece);
        got = SDL_RWread(stream, bytes.data() + bytes.size() - piece, 1, piece);
        bytes.resize(bytes.size() - piece + got);
    }
    SDL_RWclose(stream);
    return bytes;
}

// Why two decoded surfaces differ (size, format, palette, colour key or a
// pixel), or "" when they are the same.
inline std::string SurfaceDifference(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b) return a == b ? "" : "one of them is missing";
    if (a->w != b->w || a->h != b->h) return "sizes differ";
    if (a->format->format != b->format->format) return "formats differ";
    const SDL_Palette *pa = a->format->palette, *pb = b->format->palette;
    if ((pa == nullptr) != (pb == nullptr) || (pa && (pa->ncolors != pb->ncolors ||
                                                      !std::equal(pa->colors, pa->colors + pa->ncolors, pb->colors,
                                                                  [](const SDL_Color& x, const SDL_Color& y) {
                                                                      return x.r == y.r && x.g == y.g && x.b == y.b &&
                                                                             x.a == y.a;
                                                                  }))))
        return "palettes differ";
    Uint32 keyA = 0, keyB = 0;
    if (SDL_GetColorKey(a, &keyA) != SDL_GetColorKey(b, &keyB) || keyA != keyB) return "colour keys differ";
    const size_t rowBytes = static_cast<size_t>(a->w) * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y)
        if (!std::equal(static_cast<const Uint8*>(a->pixels) + static_cast<ptrdiff_t>(y) * a->pitch,
                        static_cast<const Uint8*>(a->pixels) + static_cast<ptrdiff_t>(y) * a->pitch + rowBytes,
                        static_cast<const Uint8*>(b->pixels) + static_cast<ptrdiff_t>(y) * b->pitch))
            return "row " + std::to_string(y) + " differs";
    return "";
}
