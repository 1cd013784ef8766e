// A 24-bit BMP written byte by byte, for tests and benchmarks that need a
// picture file of a given layout (the kit's own saver always writes one kind).
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// w x h pixels, colour(x, y) as 0xRRGGBB; `topDown` stores the rows first to
// last with a negative height, as some painters do.
inline void WriteBmp24(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& colour,
                       bool topDown = false) {
    const int rowBytes = (w * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(rowBytes * h);
    std::vector<uint8_t> file(54 + dataSize, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    file[0] = 'B', file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(topDown ? -h : h));
    file[26] = 1, file[28] = 24;
    put32(34, dataSize);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            const int stored = topDown ? y : h - 1 - y;
            uint8_t* p = &file[54 + static_cast<size_t>(stored) * rowBytes + x * 3];
            p[0] = static_cast<uint8_t>(c), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c >> 16);
        }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}
