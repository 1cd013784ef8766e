// PNG files taken apart chunk by chunk, for tests that damage them in chosen
// places and mend (or not) the checksums.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The CRC-32 of a PNG chunk's type and data.
inline uint32_t PngCrc(const unsigned char* bytes, size_t count) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void PutBigEndian32(std::vector<unsigned char>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<unsigned char>(v >> (24 - 8 * i));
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

// The first chunk of `type`; the test fails to index it if there is none.
inline PngChunk FindPngChunk(const std::vector<unsigned char>& png, const std::string& type) {
    for (const PngChunk& chunk : PngChunks(png))
        if (chunk.type == type) return chunk;
    return {png.size(), 0, ""};
}

// Puts a whole chunk (with its checksum) at byte `at`, which must be a chunk boundary.
inline void InsertPngChunk(std::vector<unsigned char>& png, size_t at, const std::string& type,
                           const std::string& data) {
    std::vector<unsigned char> chunk(12 + data.size());
    PutBigEndian32(chunk, 0, static_cast<uint32_t>(data.size()));
    std::copy(type.begin(), type.end(), chunk.begin() + 4);
    std::copy(data.begin(), data.end(), chunk.begin() + 8);
    PutBigEndian32(chunk, 8 + data.size(), PngCrc(chunk.data() + 4, 4 + data.size()));
    png.insert(png.begin() + static_cast<long>(at), chunk.begin(), chunk.end());
}

// Sets a chunk's checksum right again after its type or data were changed.
inline void MendPngCrc(std::vector<unsigned char>& png, const PngChunk& chunk) {
    PutBigEndian32(png, chunk.at + 8 + chunk.length, PngCrc(png.data() + chunk.at + 4, 4 + chunk.length));
}
