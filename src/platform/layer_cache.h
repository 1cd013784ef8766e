// Large opaque pictures drawn one over another in the same places frame after
// frame (a band of clouds that moves a pixel every few frames) are drawn from
// one picture of what they leave, made once: each screen pixel is then written
// once instead of once for every cloud over it. The pixels are those the draws
// one by one would leave.
#pragma once

#include <SDL.h>

#include <memory>

namespace kit::gfx {

struct Decoded;

// Takes a draw of part `src` of `image` at (x, y), inside the screen, black
// keyed, untinted, opaque and unmirrored, into the queue of draws still to be
// written; false when it is not one that waits (too small to gain).
bool QueueLayerDraw(const std::shared_ptr<Decoded>& image, const SDL_Rect& src, int x, int y);
// Writes the queued draws, in their order (Flush calls this).
void DrawQueuedLayers();
// Forgets the queue and the made pictures (the kit stops).
void ForgetLayers();
// How many times a made picture stood for the draws it was made of (for tests).
long LayerUses();

}  // namespace kit::gfx
