// The checks a PNG file passes before the decoder sees it, shared by runs
// that draw and runs that only need sizes, so both give a file one answer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kit::gfx {

inline uint32_t ReadBE32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// What a PNG's header chunk (IHDR) declares.
struct PngHeader {
    uint32_t width = 0, height = 0;
    uint8_t depth = 0, colour = 0, interlace = 0;
};

// The bytes the rows inflate to: every row of every pass (seven when
// interlaced) is a filter byte and its pixels. 0 for a header the decoder
// would refuse (a depth the colour type does not allow, an unknown method).
uint64_t PngRowBytes(const PngHeader& header);

// The most image data (IDAT bytes, all chunks together) a picture with this
// header may carry.
uint64_t PngImageDataLimit(const PngHeader& header);

// The most bytes a PNG file with this header may take up to the end of its
// closing chunk: the image data's limit and a little for everything else.
// The heads of image data chunks of 6 bytes or more (the least libpng
// writes) are not counted: a picture may be written in chunks that small.
uint64_t PngFileLimit(const PngHeader& header);

// A run of a file's bytes.
struct FilePart {
    int64_t at = 0, length = 0;
};

// Walks a PNG's chunks from just after its signature and inflates its image
// data; true when every chunk adds up and the data is exactly the rows.
// `decoderParts`, when given, receives what the decoder is to read of the
// file: the signature and the chunks that make the pixels (header, palette,
// transparency, image data, end), in order; text, colour profiles and other
// notes are left out, so the decoder never inflates them. `why`, when
// given, receives the reason for a refusal in words.
bool PngChunksAddUp(SDL_RWops* file, std::vector<FilePart>* decoderParts = nullptr, std::string* why = nullptr);

// A stream that reads `parts` of `file` one after another, as if they were
// the whole file. It owns `file`: closing the stream closes it. Null (and
// `file` closed) when SDL cannot make one.
SDL_RWops* OpenFileParts(SDL_RWops* file, std::vector<FilePart> parts);

// `file` read 64 KiB at a time: a PNG of chunks of a few bytes is read a few
// bytes at a time, and each read of the file itself costs a call into the C
// library and its lock. It owns `file`; null (and `file` closed) when SDL
// cannot make one, or when `file` is null.
SDL_RWops* OpenReadAhead(SDL_RWops* file);

}  // namespace kit::gfx
