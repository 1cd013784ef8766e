// Placeholder pictures: every painter named in the manifest's kind column.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"
#include "manifest.h"

// A fixed-seed generator: the same file always gets the same "random" details.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    float Unit();                             // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint64_t>(n)) : 0; }

private:
    uint64_t state_;
};

uint64_t HashText(const std::string& text);

// Paints the whole sheet of the row; false with a message when its style is bad.
bool PaintPicture(const AssetRow& row, Canvas& canvas, std::string& error);
// Paints and writes the file (BMP or PNG by its extension); with `texts` and
// `faces`, also where on the sheet every text and every face was painted.
bool WritePicture(const AssetRow& row, const std::string& file, std::string& error,
                  std::vector<TextBox>* texts = nullptr, std::vector<FaceNote>* faces = nullptr);
