// Picture handles: loading BMP and PNG files, cutting sheets, deriving parts.
#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/png_check.h"
#include "platform/png_decode.h"

namespace kit::gfx {

Decoded::~Decoded() {
    DropTextures();
    if (keyedBlit) SDL_FreeSurface(keyedBlit);
    if (pixels) SDL_FreeSurface(pixels);
}

void Decoded::DropTextures() {
    if (keyed) SDL_DestroyTexture(keyed);
    if (solid) SDL_DestroyTexture(solid);
    keyed = solid = nullptr;
}

namespace {

// The game reloads the same files at every scene entry, so decoded files stay
// cached by resolved path. Files no handle uses any more are dropped, oldest
// first, once they take more than this.
constexpr int64_t kIdleCacheBytes = 48 * 1024 * 1024;

struct CacheEntry {
    std::shared_ptr<Decoded> image;
    int64_t modified = 0;   // ns; with the size, tells a rewritten file
    int64_t size = 0;
    uint64_t lastUse = 0;
};

std::unordered_map<std::string, CacheEntry>& Cache() {
    static auto* cache = new std::unordered_map<std::string, CacheEntry>;
    return *cache;
}
uint64_t cacheClock = 0;

void TrimCache() {
    auto& cache = Cache();
    for (;;) {
        int64_t idle = 0;
        auto oldest = cache.end();
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            if (it->second.image.use_count() != 1) continue;
            idle += it->second.image->bytes;
            if (oldest == cache.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        if (idle <= kIdleCacheBytes || oldest == cache.end()) return;
        cache.erase(oldest);
    }
}

// No picture of the game comes near this on a side; a file that declares
// more would only make the decoder allocate gigabytes.
constexpr int64_t kLargestSide = 4096;

// A picture's size in words, "640 x 480".
std::string Sides(int64_t width, int64_t height) { return std::to_string(width) + " x " + std::to_string(height); }

uint32_t ReadLE32(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }

// Whether the file may go to the decoder: a BMP or PNG whose declared size
// fits, and for a PNG chunks and image data that add up. Other formats are
// refused: their size cannot be known up front. Leaves the file at an
// unknown position. For a PNG, `decoderParts` (when given) receives the
// parts of the file the decoder is to read; for a BMP it is left empty.
// `why`, when given, receives the reason for a refusal.
bool PassesFileChecks(SDL_RWops* file, std::vector<FilePart>* decoderParts = nullptr, std::string* why = nullptr) {
    unsigned char head[26] = {};
    const size_t got = SDL_RWread(file, head, 1, sizeof head);
    auto little = [&](int at, int bytes) {
        int64_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | head[at + i];
        return v;
    };
    int64_t width = 0, height = 0;
    static constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const bool png = got >= 24 && std::equal(kPngSignature, kPngSignature + 8, head);
    if (png) {
        if (std::memcmp(head + 12, "IHDR", 4) != 0) return Unusable(why, "no IHDR chunk first");
        width = ReadBE32(head + 16);   // the IHDR chunk comes first
        height = ReadBE32(head + 20);
    } else if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
        if (little(14, 4) == 12) {   // the old OS/2 header: 16-bit sizes
            width = little(18, 2);
            height = little(20, 2);
        } else {
            width = static_cast<int32_t>(little(18, 4));
            height = static_cast<int32_t>(little(22, 4));
            if (height < 0) height = -height;   // rows stored top down
        }
    } else {
        return Unusable(why, "not a BMP or PNG picture");
    }
    if (width <= 0 || height <= 0) return Unusable(why, "no pixels (" + Sides(width, height) + ")");
    if (width > kLargestSide || height > kLargestSide)
        return Unusable(why, "over 4096 px a side (" + Sides(width, height) + ")");
    if (!png) return true;
    if (SDL_RWseek(file, 8, RW_SEEK_SET) != 8) return Unusable(why, "cannot be read");
    return PngChunksAddUp(file, decoderParts, why);
}

// A BMP or PNG file flattened onto black in the back buffer's format:
// translucent parts of a PNG end up dark, fully clear ones black and so
// transparent. Null, with the reason in `why`, when it cannot be decoded.
std::shared_ptr<Decoded> Decode(const std::string& path, std::string& why) {
    const auto refused = [&why](std::string reason) {
        Unusable(&why, std::move(reason));
        return nullptr;
    };
    // The decoder reads the very bytes that were checked, from the same open
    // file: all of a BMP, of a PNG the parts that make its pixels.
    SDL_RWops* file = OpenReadAhead(SDL_RWFromFile(path.c_str(), "rb"));
    if (!file) return refused("cannot be read");
    std::vector<FilePart> parts;
    if (!PassesFileChecks(file, &parts, &why) || SDL_RWseek(file, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(file);
        return why.empty() ? refused("cannot be read") : nullptr;
    }
    // A PNG to the kit's own decoder, a BMP to SDL_image.
    const bool png = !parts.empty();
    if (png && !(file = OpenFileParts(file, std::move(parts)))) return refused("no memory to read it");
    SDL_Surface* raw = png ? DecodePng(file) : IMG_Load_RW(file, 1);
    if (!raw) return refused(png ? "pixels the PNG decoder refuses" : "a BMP the decoder refuses");
    if (!png)
        SDL_SetSurfaceBlendMode(raw, SDL_ISPIXELFORMAT_ALPHA(raw->format->format) ? SDL_BLENDMODE_BLEND
                                                                                   : SDL_BLENDMODE_NONE);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, raw->w, raw->h, 32, kPixelFormat);
    if (!pixels) {
        SDL_FreeSurface(raw);
        return refused("no memory for its pixels");
    }
    SDL_FillRect(pixels, nullptr, 0);
    const bool copied = SDL_BlitSurface(raw, nullptr, pixels, nullptr) == 0;
    SDL_FreeSurface(raw);
    if (!copied) {
        SDL_FreeSurface(pixels);
        return refused("pixels that cannot be converted");
    }
    auto image = std::make_shared<Decoded>();
    image->width = pixels->w;
    image->height = pixels->h;
    image->path = path;
    image->pixels = pixels;
    image->runs = FindKeyedRuns(pixels);
    image->bytes = int64_t{pixels->pitch} * pixels->h +
                   static_cast<int64_t>(image->runs.runs.size() * sizeof(KeyedRun) +
                                        image->runs.rowStart.size() * sizeof(uint32_t));
    return image;
}

// A picture known by its size from the file's header, for runs that never
// draw: a PNG that passes the decoder's own checks, or an uncompressed BMP
// of 24 or 32 bits whose file holds all its rows (with a palette, the
// decoder refuses a pixel outside it, which only reading them all tells).
// Anything else is decoded whole, so a file gets the same answer with
// drawing and without.
std::shared_ptr<Decoded> SizeOnly(const std::string& path, int64_t fileSize) {
    uint8_t head[64] = {};
    SDL_RWops* file = fileSize >= 64 ? OpenReadAhead(SDL_RWFromFile(path.c_str(), "rb")) : nullptr;
    if (!file) return nullptr;
    const bool read = SDL_RWread(file, head, 1, sizeof head) == sizeof head &&
                      SDL_RWseek(file, 0, RW_SEEK_SET) == 0 && PassesFileChecks(file);
    SDL_RWclose(file);
    if (!read) return nullptr;
    int64_t w = 0, h = 0;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(head, kPng, 8) == 0) {
        w = ReadBE32(head + 16), h = ReadBE32(head + 20);
    } else if (head[0] == 'B' && head[1] == 'M' && ReadLE32(head + 14) >= 40) {
        const uint8_t* info = head + 14;   // BITMAPINFOHEADER or a later one
        const uint32_t compression = ReadLE32(info + 16), bits = uint32_t(info[14]) | uint32_t(info[15]) << 8;
        if (compression != 0 || (bits != 24 && bits != 32)) return nullptr;
        w = static_cast<int32_t>(ReadLE32(info + 4));
        h = static_cast<int32_t>(ReadLE32(info + 8));
        if (h < 0) h = -h;   // stored top-down
        const int64_t rowBytes = (w * bits + 31) / 32 * 4;
        if (w <= 0 || ReadLE32(head + 10) + rowBytes * h > fileSize) return nullptr;
    }
    if (w <= 0 || h <= 0) return nullptr;
    auto image = std::make_shared<Decoded>();
    image->width = static_cast<int>(w);
    image->height = static_cast<int>(h);
    image->path = path;
    return image;
}

// The decoded file behind a game path, from the cache when the file is
// unchanged; null, the file named, when it cannot be used.
std::shared_ptr<Decoded> LoadDecoded(const char* gamePath) {
    if (!gamePath) return nullptr;
    const auto refused = [gamePath](const std::string& why) {
        NameUnusableFile(gamePath, why);
        return nullptr;
    };
    const std::string path = ResolvePath(gamePath);
    struct stat info {};
    std::string why;
    if (!RegularFileAt(path, info, &why)) return refused(why);
    const int64_t modified = int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
    auto& cache = Cache();
    auto found = cache.find(path);
    if (found != cache.end() && found->second.modified == modified && found->second.size == info.st_size) {
        found->second.lastUse = ++cacheClock;
        // Known by its size in a run that did not draw then: the pixels now, not at a first draw.
        if (Rasterising()) EnsurePixels(*found->second.image);
        return found->second.image;
    }
    // A run without drawing needs only sizes; pixels come with a first draw.
    auto image = Rasterising() ? nullptr : SizeOnly(path, int64_t{info.st_size});
    if (!image) image = Decode(path, why);
    if (!image) {
        if (found != cache.end()) cache.erase(found);
        return refused(why);
    }
    image->asked = gamePath;
    cache[path] = CacheEntry{image, modified, int64_t{info.st_size}, ++cacheClock};
    TrimCache();
    return image;
}

int AddPicture(std::shared_ptr<Decoded> image, SDL_Rect rect) {
    const int handle = NewHandle();
    G().pictures[handle] = Picture{std::move(image), rect};
    return handle;
}

}  // namespace

bool EnsurePixels(Decoded& image) {
    if (image.pixels) return true;
    std::string why;
    auto decoded = Decode(image.path, why);
    if (decoded && (decoded->width != image.width || decoded->height != image.height)) {
        why = "a new size since it was loaded";
        decoded = nullptr;
    }
    if (!decoded) {
        NameUnusableFile(image.asked.c_str(), why);
        return false;
    }
    std::swap(image.pixels, decoded->pixels);
    image.runs = std::move(decoded->runs);
    image.bytes = decoded->bytes;
    return true;
}

const Picture* FindPicture(int handle) {
    if (handle <= 0) return nullptr;
    auto& pictures = G().pictures;
    auto found = pictures.find(handle);
    return found == pictures.end() ? nullptr : &found->second;
}

SDL_Texture* TextureFor(Decoded& image, bool keyed) {
    SDL_Renderer* renderer = G().renderer;
    if (!renderer) return nullptr;
    if (!keyed) {
        if (!image.solid) image.solid = SDL_CreateTextureFromSurface(renderer, image.pixels);
        return image.solid;
    }
    if (!image.keyed) {
        const int w = image.pixels->w, h = image.pixels->h;
        SDL_Surface* alpha = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!alpha) return nullptr;
        for (int y = 0; y < h; ++y) {
            const auto* from = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(image.pixels->pixels) + int64_t{y} * image.pixels->pitch);
            auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(alpha->pixels) + int64_t{y} * alpha->pitch);
            for (int x = 0; x < w; ++x) {
                const Uint32 rgb = from[x] & 0xFFFFFFu;
                to[x] = rgb ? (rgb | 0xFF000000u) : 0u;
            }
        }
        image.keyed = SDL_CreateTextureFromSurface(renderer, alpha);
        SDL_FreeSurface(alpha);
    }
    return image.keyed;
}

void ReleaseAllPictures() {
    G().pictures.clear();
    Cache().clear();
}

// The surface for plain keyed draws: SDL's RLE colour-key blit skips black runs.
SDL_Surface* KeyedBlitSurface(Decoded& image) {
    if (!image.keyedBlit) {
        image.keyedBlit = SDL_ConvertSurface(image.pixels, image.pixels->format, 0);
        if (!image.keyedBlit) return nullptr;
        SDL_SetColorKey(image.keyedBlit, SDL_TRUE, 0);
        SDL_SetSurfaceRLE(image.keyedBlit, 1);
    }
    return image.keyedBlit;
}

}  // namespace kit::gfx

using namespace kit::gfx;

int LoadImageFile(const char* file) {
    auto image = LoadDecoded(file);
    const int handle = image ? AddPicture(image, SDL_Rect{0, 0, image->width, image->height}) : -1;
    Logf("load image %s -> %d", file ? file : "(null)", handle);
    return handle;
}

int LoadDividedImageFile(const char* file, int total, int across, int down, int width, int height,
                         int* handles) {
    auto fail = [&]() {
        if (handles)
            for (int i = 0; i < total; ++i) handles[i] = -1;
        Logf("load divided %s %d -> -1", file ? file : "(null)", total);
        return -1;
    };
    if (!handles || total <= 0 || across <= 0 || down <= 0 || width <= 0 || height <= 0 ||
        int64_t{total} > int64_t{across} * down)
        return fail();
    auto image = LoadDecoded(file);
    if (!image) return fail();
    // Every piece cut must lie inside the sheet; the last row may be short.
    const int64_t rows = (int64_t{total} + across - 1) / across;
    const int64_t columns = total < across ? total : across;
    if (columns * width > image->width || rows * height > image->height) {
        kit::NameUnusableFile(file, "a sheet of " + Sides(image->width, image->height) + " too small for " +
                                        std::to_string(total) + " pieces of " + Sides(width, height));
        return fail();
    }
    for (int i = 0; i < total; ++i)
        handles[i] = AddPicture(image, SDL_Rect{(i % across) * width, (i / across) * height, width, height});
    Logf("load divided %s %d -> %d..%d", file ? file : "(null)", total, handles[0], handles[total - 1]);
    return 0;
}

int DeriveImage(int x, int y, int width, int height, int source) {
    const Picture* from = FindPicture(source);
    int handle = -1;
    if (from && width > 0 && height > 0 && x >= 0 && y >= 0 && int64_t{x} + width <= from->rect.w &&
        int64_t{y} + height <= from->rect.h) {
        Picture copy = *from;  // the map may move when the new handle is added
        handle = AddPicture(copy.image, SDL_Rect{copy.rect.x + x, copy.rect.y + y, width, height});
    }
    Logf("derive %d %d,%d %dx%d -> %d", source, x, y, width, height, handle);
    return handle;
}

int QueryImageSize(int picture, int* width, int* height) {
    const Picture* found = FindPicture(picture);
    if (width) *width = found ? found->rect.w : 0;
    if (height) *height = found ? found->rect.h : 0;
    return found ? 0 : -1;
}

int DeleteImage(int picture, int /*logOnly*/) {
    Logf("delete image %d", picture);
    return picture > 0 && G().pictures.erase(picture) ? 0 : -1;
}

int PrepareImageFile(const char* file) {
    // Without drawing nothing needs pixels ahead of time.
    if (!Rasterising()) return 0;
    return LoadDecoded(file) ? 0 : -1;
}

int DeleteAllImages(int /*logOnly*/) {
    Logf("delete all images");
    G().pictures.clear();
    return 0;
}
