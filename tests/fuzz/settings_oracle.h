// A second reading of "init.dat", written apart from the game's loader: the
// 714 bytes decoded field by field at their offsets, with each field's range
// and default. The fuzz target and the corpus test check every load with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle/heroine/heroine.h"
#include "frame/settings.h"

namespace settings_oracle {

// Every saved value in file order, bytes widened to int32.
using Values = std::vector<int32_t>;

struct Span {
    const char* name;
    size_t offset;
    int count;
    int width;   // 4 or 1
};

// Offsets as the file format gives them; fields 5 and 6 are single bytes.
inline constexpr Span kSpans[] = {
    {"HeroinesAvailable", 0, 1, 4}, {"FairiesAvailable", 4, 1, 4}, {"FairyLevel", 8, 9, 4},
    {"Difficulty", 44, 1, 4},       {"VoiceOn", 48, 1, 1},         {"WindowMode", 49, 1, 1},
    {"KeyMasks", 50, 4, 4},         {"KeyNumbers", 66, 13, 4},     {"BestStage", 118, 1, 4},
    {"ItemUnlocked", 122, 8, 4},    {"StoryScores", 154, 20, 4},   {"StoryFairy", 234, 20, 4},
    {"StoryDifficulty", 314, 20, 4}, {"FreeScores", 394, 25, 4},   {"FreeEntries", 494, 50, 4},
    {"ClearCount", 694, 1, 4},      {"HeroineCounters", 698, 4, 4},
};

inline int32_t Default(const std::string& name, int i) {
    if (name == "HeroinesAvailable" || name == "FairiesAvailable") return 3;
    if (name == "FairyLevel") return i == 4 || i == 5 || i == 6 ? 1 : 0;
    if (name == "Difficulty" || name == "VoiceOn" || name == "WindowMode" || name == "StoryDifficulty") return 1;
    if (name == "KeyMasks") return 16 << i;
    if (name == "KeyNumbers") return i >= 2 && i <= 5 ? i + 3 : 0;
    return 0;
}

inline bool Allowed(const std::string& name, int i, int32_t v) {
    auto within = [v](int32_t lo, int32_t hi) { return lo <= v && v <= hi; };
    if (name == "HeroinesAvailable") return within(1, 4);
    if (name == "FairiesAvailable") return within(1, 5);
    if (name == "FairyLevel") return within(0, 4);
    if (name == "Difficulty" || name == "StoryDifficulty") return within(0, 2);
    if (name == "VoiceOn" || name == "WindowMode" || name == "ItemUnlocked") return within(0, 1);
    if (name == "KeyMasks") return within(16, 2048) && (v & 0xF00F) == 0;
    if (name == "KeyNumbers") return i >= 2 && i <= 5 ? within(5, 12) : within(0, 12);
    if (name == "BestStage") return within(0, 5);
    if (name == "StoryFairy") return within(0, 4);
    if (name == "FreeEntries") return i % 10 < 5 ? within(0, 3) : within(0, 4);
    return v >= 0;   // scores and counters
}

// What a load of these bytes must give.
inline Values Expected(const uint8_t* data, size_t size) {
    Values out;
    bool masksAllowed = true;
    for (const Span& s : kSpans) {
        const bool whole = s.offset + static_cast<size_t>(s.count) * s.width <= size;
        for (int i = 0; i < s.count; ++i) {
            int32_t v = Default(s.name, i);
            if (whole) {
                const uint8_t* p = data + s.offset + static_cast<size_t>(i) * s.width;
                const int32_t read = s.width == 1 ? p[0]
                                                  : static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 |
                                                                         uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
                if (Allowed(s.name, i, read)) {
                    v = read;
                } else if (std::string(s.name) == "KeyMasks") {
                    masksAllowed = false;
                }
            }
            out.push_back(v);
        }
    }
    // Four button-only roles, four buttons apart, or the default set with its pictures.
    const size_t masks = 1 + 1 + 9 + 1 + 1 + 1, numbers = masks + 4;
    bool apart = masksAllowed;
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) apart = apart && (out[masks + a] & out[masks + b]) == 0;
    if (!apart) {
        for (int r = 0; r < 4; ++r) {
            out[masks + r] = 16 << r;
            out[numbers + 2 + r] = 5 + r;
        }
    }
    return out;
}

// The live settings in the same order.
inline Values Current() {
    Values out;
    auto add = [&](const int32_t* p, int n) { out.insert(out.end(), p, p + n); };
    add(&HeroinesAvailable, 1);
    add(&FairiesAvailable, 1);
    add(FairyLevel, 9);
    add(&Difficulty, 1);
    out.push_back(VoiceOn);
    out.push_back(WindowMode);
    add(KeyMasks, 4);
    add(KeyNumbers, 13);
    add(&BestStage, 1);
    add(ItemUnlocked, 8);
    add(&StoryScores[0][0], 20);
    add(&StoryFairy[0][0], 20);
    add(&StoryDifficulty[0][0], 20);
    add(&FreeScores[0][0], 25);
    add(&FreeEntries[0][0], 50);
    add(&ClearCount, 1);
    add(HeroineCounters, 4);
    return out;
}

inline std::string Differences(const Values& want, const Values& got, const char* when) {
    if (want.size() != got.size()) return std::string(when) + ": field count differs";
    size_t k = 0;
    for (const Span& s : kSpans) {
        for (int i = 0; i < s.count; ++i, ++k) {
            if (want[k] != got[k]) {
                return std::string(when) + ": " + s.name + "[" + std::to_string(i) + "] is " + std::to_string(got[k]) +
                       ", not " + std::to_string(want[k]);
            }
        }
    }
    return "";
}

// Loads the bytes with `load`, checks the result, saves with `save` and loads
// that again: "" when all holds, else what went wrong.
inline std::string Check(const uint8_t* data, size_t size, const std::function<void(const uint8_t*, size_t)>& load,
                         const std::function<std::vector<uint8_t>()>& save) {
    load(data, size);
    const Values first = Current();
    if (std::string d = Differences(Expected(data, size), first, "load"); !d.empty()) return d;
    const std::vector<uint8_t> saved = save();
    if (saved.size() != SettingsFileSize) return "save wrote " + std::to_string(saved.size()) + " bytes";
    if (std::string d = Differences(first, Expected(saved.data(), saved.size()), "saved bytes"); !d.empty()) return d;
    load(saved.data(), saved.size());
    return Differences(first, Current(), "load after save");
}

// The game's own decoder in memory, as the fuzz target drives it.
inline std::string CheckInMemory(const uint8_t* data, size_t size) {
    return Check(
        data, size, [](const uint8_t* d, size_t n) { DecodeSettings(d, n); },
        [] {
            std::vector<uint8_t> bytes(SettingsFileSize);
            EncodeSettings(bytes.data());
            return bytes;
        });
}

}  // namespace settings_oracle
