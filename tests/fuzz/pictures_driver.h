// Drives the kit's picture loader with one file's bytes, as the fuzz target
// and its corpus test do: loaded with drawing and without, cut into pieces
// and drawn every way the game draws.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace pictures_driver {

// What one mode made of the file.
struct Answer {
    bool loaded = false;
    int width = 0, height = 0;
    bool operator==(const Answer&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Answer& a) {
        return out << (a.loaded ? "loaded " : "refused ") << a.width << " x " << a.height;
    }
};

// A headless kit with drawing; no log, which a long run would pile up.
inline HeadlessConfig KitConfig() {
    HeadlessConfig config;
    config.log = false;
    return config;
}

// Each draw kept to a few hundred pixels whatever the picture's size: the
// loader is what is tried here, not the drawing loops' speed.
inline void DrawEveryWay(int picture, int width, int height) {
    DrawImageAtPoint(620, 460, picture, 1);
    DrawImageAtPoint(10 - width, 10 - height, picture, 0);
    DrawImageStretched(40, 10, 10, 40, picture, 1);
    DrawImageRotatedAboutPoint(320, 240, width / 2, height / 2, 24.0 / std::max({width, height, 1}), 0.7, picture, 1, 0);
    DrawImagePart(100, 100, width / 3, height / 3, std::min(width, 16), std::min(height, 16), picture, 0, 0);
}

inline Answer LoadOneWay(const std::string& name, bool draw) {
    HeadlessSettings().draw = draw;
    Answer answer;
    const int picture = LoadImageFile(name.c_str());
    answer.loaded = picture > 0;
    QueryImageSize(picture, &answer.width, &answer.height);
    int pieces[4] = {};
    const int w = answer.width / 2 > 0 ? answer.width / 2 : 1, h = answer.height / 2 > 0 ? answer.height / 2 : 1;
    LoadDividedImageFile(name.c_str(), 4, 2, 2, w, h, pieces);
    // Drawn with drawing on: a lazily loaded picture is decoded at its first draw.
    HeadlessSettings().draw = true;
    DrawEveryWay(picture, answer.width, answer.height);
    for (int piece : pieces) DrawEveryWay(piece, w, h);
    DrawImageFileOnce(0, 0, name.c_str(), 1);
    return answer;
}

// The bytes as a picture file in `folder`, with drawing and without (two
// names: the second load must not come from the first one's cache).
inline std::pair<Answer, Answer> LoadAndDraw(const uint8_t* data, size_t size, const std::string& folder = ".") {
    const std::string drawnName = folder + "/drawn.png", sizedName = folder + "/sized.png";
    for (const std::string& name : {drawnName, sizedName}) {
        std::FILE* file = std::fopen(name.c_str(), "wb");
        if (!file) return {};
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    const Answer drawn = LoadOneWay(drawnName, true);
    const Answer sized = LoadOneWay(sizedName, false);
    DeleteAllImages(0);
    kit::gfx::ReleaseAllPictures();
    return {drawn, sized};
}

}  // namespace pictures_driver
