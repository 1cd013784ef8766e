// A PNG's pixels decoded as its samples say, for files the chunk walk
// (png_check.h) passed.
#pragma once

#include <SDL.h>

namespace kit::gfx {

// The picture in `stream` (read from its signature on; closed before the
// call returns), or null when there is no stream or libpng refuses it.
// Every sample is scaled to 8 bits (a 16-bit one to its high byte), a grey
// copied to R, G and B, a palette index looked up (black past the palette's
// end), and a pixel that the transparency chunk keys out gets alpha 0; no
// gamma or colour correction. A picture that may have see-through pixels (an
// alpha channel or a transparency chunk) comes as SDL_PIXELFORMAT_RGBA32
// with blending on; any other with blending off, as SDL_PIXELFORMAT_RGB24
// when it is RGB, else SDL_PIXELFORMAT_INDEX8 with the grey levels or the
// palette as its colours.
SDL_Surface* DecodePng(SDL_RWops* stream);

}  // namespace kit::gfx
