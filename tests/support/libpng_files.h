// PNG files as libpng itself writes them, in image data chunks of the size
// its compression buffer is given: what a painter's program may hand the game.
#pragma once

#include <png.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/png_check.h"
#include "support/png_chunks.h"

// Samples no compressor can shrink: a picture of them has image data as long as its rows.
inline uint32_t NoiseSample(uint32_t x, uint32_t y, int channel) {
    uint32_t v = x * 0x9E3779B1u ^ (y + 1) * 0x85EBCA77u ^ static_cast<uint32_t>(channel + 1) * 0xC2B2AE3Du;
    v ^= v >> 15;
    v *= 0x2C1B3C6Du;
    v ^= v >> 12;
    return v >> 16;
}

// A PNG of `header` whose pixel (x, y) has `sample(x, y, channel)` in each
// channel (as PngRowsOf takes them; no palette), written by libpng with its
// default filters and compression and a compression buffer of `buffer`
// bytes: every image data chunk but the last is that long. Empty if libpng
// refused.
inline std::vector<unsigned char> WrittenByLibpng(const kit::gfx::PngHeader& header,
                                                  const std::function<uint32_t(uint32_t, uint32_t, int)>& sample,
                                                  size_t buffer) {
    // The rows as they stand in the picture (libpng interlaces them itself), without their filter bytes.
    kit::gfx::PngHeader flat = header;
    flat.interlace = 0;
    const std::string rows = PngRowsOf(flat, sample);
    const size_t rowBytes = rows.size() / header.height;   // with its filter byte
    std::vector<png_bytep> starts;
    for (uint32_t y = 0; y < header.height; ++y)
        starts.push_back(reinterpret_cast<png_bytep>(const_cast<char*>(rows.data())) + y * rowBytes + 1);

    std::vector<unsigned char> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &file,
        [](png_structp p, png_bytep bytes, size_t count) {
            auto* to = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
            to->insert(to->end(), bytes, bytes + count);
        },
        [](png_structp) {});   // libpng's own flush would take the vector for a FILE
    png_set_compression_buffer_size(png, buffer);
    png_set_IHDR(png, info, header.width, header.height, header.depth, header.colour, header.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, starts.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}
