// Fonts and Shift-JIS text: rows converted to UTF-8 with iconv, drawn
// anti-aliased by SDL_ttf over a one-pixel edge, under the global tint and blend.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/kit.h"

namespace {

using namespace kit::gfx;

constexpr int kMostFonts = 40;
// Conversations draw the same six rows every frame; menus a few more.
constexpr size_t kRowCacheSize = 64;

struct Face {
    int size = 0;
    TTF_Font* inner = nullptr;
    TTF_Font* edge = nullptr;   // the same face with a one-pixel outline
    bool glyphsRendered = false;   // the printable ones, in both fonts
};

struct Row {
    int size;
    unsigned colour, edgeColour;
    std::string text;
    SDL_Texture* texture;       // nullptr: the row draws nothing (empty, unconvertible)
    int width, height;
};

struct TextState {
    bool ttfStarted = false;
    bool fontLooked = false;
    std::string fontFile;       // empty: no usable font on this system
    int fontIndex = 0;
    int fontsMade = 0;
    std::unordered_map<int, int> fonts;   // handle -> pixel size
    std::vector<Face> faces;
    iconv_t fromCp932 = reinterpret_cast<iconv_t>(-1);
    std::list<Row> rows;        // most recently drawn first
};

TextState& T() {
    static auto* state = new TextState;
    return *state;
}

// A scalable font that has kana, preferring IPA PGothic (proportional: English
// rows read as text, not as a terminal), found through fontconfig.
void LookUpFont() {
    TextState& t = T();
    t.fontLooked = true;
    if (!FcInit()) return;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAPGothic:lang=ja:scalable=true"));
    if (!pattern) return;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!fonts) return;
    for (int pass = 0; pass < 2 && t.fontFile.empty(); ++pass) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcPattern* font = fonts->fonts[i];
            FcChar8* file = nullptr;
            FcBool scalable = FcFalse;
            FcCharSet* chars = nullptr;
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
            if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) continue;
            // First pass: a font with kana; second: any font, so Latin rows still show.
            if (pass == 0 && (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch ||
                              !FcCharSetHasChar(chars, 0x3042)))
                continue;
            int index = 0;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            t.fontFile = reinterpret_cast<const char*>(file);
            t.fontIndex = index;
            break;
        }
    }
    FcFontSetDestroy(fonts);
}

Face* FaceFor(int size) {
    TextState& t = T();
    for (Face& face : t.faces)
        if (face.size == size) return &face;
    Face face;
    face.size = size;
    face.inner = TTF_OpenFontIndex(t.fontFile.c_str(), size, t.fontIndex);
    face.edge = TTF_OpenFontIndex(t.fontFile.c_str(), size, t.fontIndex);
    if (!face.inner || !face.edge) {
        if (face.inner) TTF_CloseFont(face.inner);
        if (face.edge) TTF_CloseFont(face.edge);
        return nullptr;
    }
    TTF_SetFontOutline(face.edge, 1);
    t.faces.push_back(face);
    return &t.faces.back();
}

// Shift-JIS (CP932) to UTF-8. A byte that is no character becomes '?'; a
// character cut off at the end is dropped.
std::string ToUtf8(const char* text) {
    TextState& t = T();
    if (t.fromCp932 == reinterpret_cast<iconv_t>(-1)) {
        for (const char* name : {"CP932", "WINDOWS-31J", "SHIFT_JIS"}) {
            t.fromCp932 = iconv_open("UTF-8", name);
            if (t.fromCp932 != reinterpret_cast<iconv_t>(-1)) break;
        }
        if (t.fromCp932 == reinterpret_cast<iconv_t>(-1)) return "";
    }
    iconv(t.fromCp932, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char* in = const_cast<char*>(text);
    size_t inLeft = std::strlen(text);
    char buffer[256];
    while (inLeft > 0) {
        char* to = buffer;
        size_t toLeft = sizeof buffer;
        const size_t done = iconv(t.fromCp932, &in, &inLeft, &to, &toLeft);
        out.append(buffer, static_cast<size_t>(to - buffer));
        if (done != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        if (errno == EILSEQ) {
            out.push_back('?');
            ++in, --inLeft;
            continue;
        }
        break;  // EINVAL: an incomplete character at the end
    }
    return out;
}

// The row as a picture: the text over its edge, the edge one pixel around it.
SDL_Texture* RenderRow(Face& face, const std::string& utf8, unsigned colour, unsigned edgeColour, int& width,
                       int& height) {
    if (utf8.empty()) return nullptr;
    auto rgb = [](unsigned c) {
        return SDL_Color{static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c), 255};
    };
    SDL_Surface* edge = TTF_RenderUTF8_Blended(face.edge, utf8.c_str(), rgb(edgeColour));
    SDL_Surface* inner = TTF_RenderUTF8_Blended(face.inner, utf8.c_str(), rgb(colour));
    SDL_Texture* texture = nullptr;
    if (edge && inner) {
        SDL_SetSurfaceBlendMode(inner, SDL_BLENDMODE_BLEND);
        SDL_Rect at{1, 1, inner->w, inner->h};
        SDL_BlitSurface(inner, nullptr, edge, &at);
        texture = SDL_CreateTextureFromSurface(G().renderer, edge);
        width = edge->w;
        height = edge->h;
    }
    if (edge) SDL_FreeSurface(edge);
    if (inner) SDL_FreeSurface(inner);
    return texture;
}

const Row* FindOrRenderRow(int size, const char* text, unsigned colour, unsigned edgeColour) {
    TextState& t = T();
    for (auto it = t.rows.begin(); it != t.rows.end(); ++it) {
        if (it->size == size && it->colour == colour && it->edgeColour == edgeColour && it->text == text) {
            t.rows.splice(t.rows.begin(), t.rows, it);
            return &t.rows.front();
        }
    }
    Face* face = FaceFor(size);
    if (!face) return nullptr;
    Row row{size, colour, edgeColour, text, nullptr, 0, 0};
    row.texture = RenderRow(*face, ToUtf8(text), colour, edgeColour, row.width, row.height);
    t.rows.push_front(std::move(row));
    while (t.rows.size() > kRowCacheSize) {
        if (t.rows.back().texture) SDL_DestroyTexture(t.rows.back().texture);
        t.rows.pop_back();
    }
    return &t.rows.front();
}

}  // namespace

namespace kit::gfx {

void StopText() {
    TextState& t = T();
    for (Row& row : t.rows)
        if (row.texture) SDL_DestroyTexture(row.texture);
    t.rows.clear();
    for (Face& face : t.faces) {
        TTF_CloseFont(face.inner);
        TTF_CloseFont(face.edge);
    }
    t.faces.clear();
    t.fonts.clear();
    t.fontsMade = 0;
    if (t.fromCp932 != reinterpret_cast<iconv_t>(-1)) iconv_close(t.fromCp932);
    t.fromCp932 = reinterpret_cast<iconv_t>(-1);
    if (t.ttfStarted) TTF_Quit();
    t.ttfStarted = false;
}

}  // namespace kit::gfx

int PrepareFont(const char* /*name*/, int size) {
    // Without drawing no text is rendered; the font is opened when made.
    if (!Rasterising()) return 0;
    TextState& t = T();
    if (!t.fontLooked) LookUpFont();
    if (!t.ttfStarted && TTF_Init() == 0) t.ttfStarted = true;
    ToUtf8("");   // the converter too
    Face* face = t.ttfStarted && !t.fontFile.empty() ? FaceFor(size <= 0 ? 16 : std::min(size, 256)) : nullptr;
    if (!face) return -1;
    if (face->glyphsRendered) return 0;
    face->glyphsRendered = true;
    // The first row drawn would render every glyph it uses for the first time
    // (a millisecond and more): they are rendered here, behind the loading screen.
    static const char kPrintable[] = " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                                     "abcdefghijklmnopqrstuvwxyz{|}~";
    for (TTF_Font* font : {face->inner, face->edge})
        if (SDL_Surface* row = TTF_RenderUTF8_Blended(font, kPrintable, SDL_Color{255, 255, 255, 255}))
            SDL_FreeSurface(row);
    return 0;
}

// Every name maps to the one Japanese-capable face; size is in pixels.
int CreateFontToHandle(const char* name, int size, int, int, int, int, int, int, int) {
    TextState& t = T();
    int handle = -1;
    if (!t.fontLooked) LookUpFont();
    if (!t.ttfStarted && TTF_Init() == 0) t.ttfStarted = true;
    if (t.ttfStarted && !t.fontFile.empty() && t.fontsMade < kMostFonts) {
        if (size <= 0) size = 16;
        size = std::min(size, 256);
        if (FaceFor(size)) {
            handle = kit::NewHandle();
            t.fonts[handle] = size;
            ++t.fontsMade;
        }
    }
    Logf("font %s %d -> %d", name ? name : "(null)", size, handle);
    return handle;
}

int DrawTextWithFont(int x, int y, const char* text, unsigned int colour, int font, unsigned int edgeColour,
                     int /*vertical*/) {
    Logf("text %d,%d \"%s\"", x, y, text ? text : "");
    TextState& t = T();
    auto found = font > 0 ? t.fonts.find(font) : t.fonts.end();
    if (!text || found == t.fonts.end()) return -1;
    if (!Rasterising() || BlendInvisible()) return 0;
    const Row* row = FindOrRenderRow(found->second, text, colour & 0xFFFFFFu, edgeColour & 0xFFFFFFu);
    if (!row || !row->texture) return 0;
    // The edge reaches one pixel left of and above the text's own corner.
    const int64_t left = int64_t{x} - 1, top = int64_t{y} - 1;
    const int64_t visibleLeft = std::max<int64_t>(left, 0), visibleTop = std::max<int64_t>(top, 0);
    const int64_t visibleRight = std::min<int64_t>(left + row->width, kScreenWidth);
    const int64_t visibleBottom = std::min<int64_t>(top + row->height, kScreenHeight);
    if (visibleRight <= visibleLeft || visibleBottom <= visibleTop) return 0;
    const SDL_Rect src{static_cast<int>(visibleLeft - left), static_cast<int>(visibleTop - top),
                       static_cast<int>(visibleRight - visibleLeft), static_cast<int>(visibleBottom - visibleTop)};
    const SDL_Rect dst{static_cast<int>(visibleLeft), static_cast<int>(visibleTop), src.w, src.h};
    ApplyDrawState(row->texture, true);
    Flush();  // a pending clear goes first
    SDL_RenderCopy(G().renderer, row->texture, &src, &dst);
    return 0;
}
