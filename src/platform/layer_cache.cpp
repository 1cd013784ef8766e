#include "platform/layer_cache.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/blit.h"
#include "platform/graphics.h"

namespace kit::gfx {
namespace {

// Smaller draws are written at once: they change from frame to frame anyway.
constexpr int64_t kLayerArea = 128 * 128;
// Draws that start a queue the same way this many times in a row are made
// into one picture: a band that moves every frame or two is not worth it.
constexpr int kRepeatsBeforeMaking = 3;
constexpr size_t kMostRemembered = 8;
constexpr size_t kMostMade = 4;   // about 700 KB each for a band across the screen

struct LayerDraw {
    uint64_t image;   // Decoded::id
    SDL_Rect src;
    int x, y;
    bool operator==(const LayerDraw& o) const {
        return image == o.image && SDL_RectEquals(&src, &o.src) && x == o.x && y == o.y;
    }
};

struct Queued {
    std::shared_ptr<Decoded> image;
    LayerDraw draw;
};

// How a queue started, and how many times in a row it came back so.
struct Remembered {
    std::vector<LayerDraw> draws;
    int repeats = 0;
    uint64_t lastSeen = 0;
};

// The picture the draws leave, at `box` on the screen; none where the draws
// cover too little of one another for it to pay (they are drawn one by one).
struct Made {
    std::vector<LayerDraw> draws;
    std::shared_ptr<Decoded> picture;
    SDL_Rect box{};
    uint64_t lastUse = 0;
};

struct Layers {
    std::vector<Queued> queue;
    std::vector<Queued> writing;   // the queue being written
    std::vector<Remembered> remembered;
    std::vector<Made> made;
    uint64_t clock = 0;   // counts the queues written
    long uses = 0;
};

Layers& L() {
    static auto* layers = new Layers;
    return *layers;
}

const PixelTone kCopy{};

size_t CommonStart(const std::vector<LayerDraw>& a, const std::vector<Queued>& queue) {
    size_t n = 0;
    while (n < a.size() && n < queue.size() && a[n] == queue[n].draw) ++n;
    return n;
}

// `spare`: a made picture no longer kept, whose pixels may serve again.
Made MakeLayer(const std::vector<Queued>& queue, size_t count, std::shared_ptr<Decoded> spare) {
    Made made;
    for (size_t i = 0; i < count; ++i) made.draws.push_back(queue[i].draw);
    SDL_Rect box{queue[0].draw.x, queue[0].draw.y, queue[0].draw.src.w, queue[0].draw.src.h};
    for (size_t i = 1; i < count; ++i) {
        const SDL_Rect at{queue[i].draw.x, queue[i].draw.y, queue[i].draw.src.w, queue[i].draw.src.h};
        SDL_UnionRect(&box, &at, &box);
    }
    // Where the draws write, row by row: their runs put together.
    KeyedRuns runs;
    runs.rowStart.reserve(static_cast<size_t>(box.h) + 1);
    std::vector<std::pair<int, int>> row;
    int64_t written = 0, covered = 0;
    for (int y = 0; y < box.h; ++y) {
        runs.rowStart.push_back(static_cast<uint32_t>(runs.runs.size()));
        row.clear();
        for (size_t i = 0; i < count; ++i) {
            const LayerDraw& d = queue[i].draw;
            const int v = box.y + y - d.y;
            if (v < 0 || v >= d.src.h) continue;
            const KeyedRuns& from = queue[i].image->runs;
            const int shift = d.x - d.src.x - box.x;
            for (uint32_t k = from.rowStart[d.src.y + v]; k < from.rowStart[d.src.y + v + 1]; ++k) {
                const int begin = std::max(from.runs[k].begin, d.src.x);
                const int end = std::min(from.runs[k].end, d.src.x + d.src.w);
                if (end <= begin) continue;
                row.emplace_back(begin + shift, end + shift);
                written += end - begin;
            }
        }
        std::sort(row.begin(), row.end());
        for (const auto& [begin, end] : row) {
            if (runs.runs.size() > runs.rowStart.back() && begin <= runs.runs.back().end) {
                runs.runs.back().end = std::max(runs.runs.back().end, end);
                continue;
            }
            runs.runs.push_back({begin, end, 0});
        }
        for (uint32_t k = runs.rowStart.back(); k < runs.runs.size(); ++k) covered += runs.runs[k].end - runs.runs[k].begin;
    }
    runs.rowStart.push_back(static_cast<uint32_t>(runs.runs.size()));
    // Worth it where a quarter or more of what the draws write is written over.
    if (4 * covered > 3 * written) return made;
    // A band that moves a pixel comes out the same size: its memory is taken
    // again rather than given back and asked for anew (the first touches cost).
    if (spare && spare.use_count() == 1 && spare->width == box.w && spare->height == box.h) {
        made.picture = std::move(spare);
    } else {
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, kPixelFormat);
        if (!pixels) return made;
        made.picture = std::make_shared<Decoded>();
        made.picture->width = box.w;
        made.picture->height = box.h;
        made.picture->pixels = pixels;
    }
    for (size_t i = 0; i < count; ++i) {
        const LayerDraw& d = queue[i].draw;
        BlitPictureOnto(made.picture->pixels, *queue[i].image, d.src, d.x - box.x, d.y - box.y, true, false, kCopy);
    }
    made.picture->runs = std::move(runs);
    made.box = box;
    return made;
}

// The made picture for how `queue` starts, made now when that start keeps
// coming back; null when there is none yet.
Made* LayerFor(const std::vector<Queued>& queue) {
    Layers& l = L();
    Made* use = nullptr;
    for (Made& m : l.made)
        if (CommonStart(m.draws, queue) == m.draws.size() && (!use || m.draws.size() > use->draws.size())) use = &m;
    if (use) return use;
    Remembered* best = nullptr;
    size_t common = 0;
    for (Remembered& r : l.remembered) {
        const size_t n = CommonStart(r.draws, queue);
        if (n > common) best = &r, common = n;
    }
    if (common < 2) {
        if (l.remembered.size() == kMostRemembered)
            l.remembered.erase(std::min_element(l.remembered.begin(), l.remembered.end(),
                                                [](const Remembered& a, const Remembered& b) {
                                                    return a.lastSeen < b.lastSeen;
                                                }));
        Remembered fresh;
        for (const Queued& q : queue) fresh.draws.push_back(q.draw);
        fresh.lastSeen = l.clock;
        l.remembered.push_back(std::move(fresh));
        return nullptr;
    }
    // What stayed the same is remembered; what follows it changed.
    best->repeats = common == best->draws.size() ? best->repeats + 1 : 1;
    best->draws.resize(common);
    best->lastSeen = l.clock;
    if (best->repeats < kRepeatsBeforeMaking) return nullptr;
    l.remembered.erase(l.remembered.begin() + (best - l.remembered.data()));
    std::shared_ptr<Decoded> spare;
    if (l.made.size() == kMostMade) {
        const auto oldest = std::min_element(l.made.begin(), l.made.end(),
                                             [](const Made& a, const Made& b) { return a.lastUse < b.lastUse; });
        spare = std::move(oldest->picture);
        l.made.erase(oldest);
    }
    l.made.push_back(MakeLayer(queue, common, std::move(spare)));
    return &l.made.back();
}

}  // namespace

bool QueueLayerDraw(const std::shared_ptr<Decoded>& image, const SDL_Rect& src, int x, int y) {
    if (int64_t{src.w} * src.h < kLayerArea) return false;
    L().queue.push_back({image, {image->id, src, x, y}});
    return true;
}

void DrawQueuedLayers() {
    Layers& l = L();
    if (l.queue.empty()) return;
    std::vector<Queued>& queue = l.writing;
    queue.swap(l.queue);   // the draws below flush, and find the queue empty
    ++l.clock;
    size_t done = 0;
    if (queue.size() >= 2) {
        if (Made* layer = LayerFor(queue)) {
            layer->lastUse = l.clock;
            if (layer->picture) {
                BlitPicture(*layer->picture, SDL_Rect{0, 0, layer->box.w, layer->box.h}, layer->box.x, layer->box.y,
                            true, false, kCopy);
                done = layer->draws.size();
                ++l.uses;
            }
        }
    }
    for (size_t i = done; i < queue.size(); ++i) {
        const LayerDraw& d = queue[i].draw;
        BlitPicture(*queue[i].image, d.src, d.x, d.y, true, false, kCopy);
    }
    queue.clear();
}

void ForgetLayers() { L() = Layers{}; }

long LayerUses() { return L().uses; }

}  // namespace kit::gfx
