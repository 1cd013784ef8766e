// Counters the game only adds to (clear and continue counts, scores) are kept
// in "init.dat" or shown as numbers, and a hand-edited file can start them
// anywhere up to the largest int32: they stop there instead of wrapping.
#pragma once

#include <cstdint>
#include <limits>

inline void AddCapped(int32_t& counter, int32_t amount) {
    int32_t sum;
    if (__builtin_add_overflow(counter, amount, &sum)) {
        sum = amount > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    }
    counter = sum;
}
