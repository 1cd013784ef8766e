// The data set's manifest: one row per file the game reads.
#pragma once

#include <string>
#include <vector>

struct AssetRow {
    std::string path;                 // as the game names it: "img\\stage\\item.bmp"
    std::string kind;                 // painter name, or se / bgm / voice
    int across = 0, down = 0;         // pictures: the sheet's pieces
    int width = 0, height = 0;        // pictures: one piece's size
    int lengthMs = 0;                 // sounds
    std::vector<std::string> args;    // the style's space-separated words
    std::vector<std::string> labels;  // the style's |-separated texts after the words
    int line = 0;                     // in the manifest, for messages

    bool IsSound() const { return kind == "se" || kind == "bgm" || kind == "voice"; }
    bool IsPicture() const { return !IsSound(); }
    int SheetWidth() const { return across * width; }
    int SheetHeight() const { return down * height; }
};

// Rows of the manifest text; false with a message naming the line on a bad row.
bool ParseManifest(const std::string& text, std::vector<AssetRow>& rows, std::string& error);

// Where the file lives below the output folder: backslashes become '/'.
std::string DiskPath(const std::string& gamePath);

// The manifest built into the tool (tools/assets/manifest.tsv).
const char* BuiltInManifest();
