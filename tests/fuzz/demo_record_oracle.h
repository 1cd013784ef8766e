// A second reading of a recorded play's bytes, written apart from the game's
// loader: a 12-byte head (seed, first skill slot, n, little-endian int32)
// and n input bytes; n must fit the 4800-byte log and the file. The fuzz
// target and the corpus test check every load with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "frame/demo.h"
#include "frame/scene.h"

namespace demo_record_oracle {

inline int32_t Word(const uint8_t* data, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | data[at + i];
    return static_cast<int32_t>(v);
}

// "" when the log the game holds now is what `data` must give.
inline std::string CheckLoaded(const uint8_t* data, size_t size, int32_t slotBefore) {
    const bool whole = size >= 12 && Word(data, 8) >= 0 && Word(data, 8) <= 4800 &&
                       static_cast<int64_t>(Word(data, 8)) <= static_cast<int64_t>(size) - 12;
    if (DemoPosition != 0) return "position " + std::to_string(DemoPosition);
    if (!whole) return DemoLength == 0 ? "" : "a bad record loaded " + std::to_string(DemoLength) + " bytes";
    const int32_t n = Word(data, 8);
    if (DemoLength != n) return "length " + std::to_string(DemoLength) + ", not " + std::to_string(n);
    if (RandomSeed != Word(data, 0)) return "seed " + std::to_string(RandomSeed);
    const int32_t slot = Word(data, 4);
    const int32_t wantSlot = slot >= 0 && slot <= 4 ? slot : slotBefore;
    if (SkillSlots[0] != wantSlot) return "first skill slot " + std::to_string(SkillSlots[0]);
    if (n > 0 && std::memcmp(DemoBuffer, data + 12, static_cast<size_t>(n)) != 0) return "input bytes differ";
    return "";
}

inline std::string CheckInMemory(const uint8_t* data, size_t size) {
    SkillSlots[0] = 2;
    DemoLength = 77;
    DemoPosition = 5;
    DecodeDemoRecord(data, size);
    return CheckLoaded(data, size, 2);
}

}  // namespace demo_record_oracle
