/*
 * A table-based generator with 624 words of state. Seeding fills the state through a multiply-add
 * sequence and refills at once. Refill twists the whole state and tempers it into a block, which
 * TakeWord hands out one word at a time, refilling when the block is used up. wordsUsed counts
 * every word taken.
 */
#include "frame/random.h"

namespace {

constexpr int kN = 624;
constexpr int kM = 397;

uint32_t state[kN];
uint32_t block[kN];
int drawIndex = kN;
bool seeded = false;
uint64_t wordsUsed = 0;

void Refill() {
    for (int k = 0; k < kN; ++k) {
        const uint32_t y = (state[k] & 0x80000000u) | (state[(k + 1) % kN] & 0x7fffffffu);
        state[k] = state[(k + kM) % kN] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
    }
    for (int k = 0; k < kN; ++k) {
        uint32_t y = state[k];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        block[k] = y;
    }
    drawIndex = 0;
}

uint32_t TakeWord() {
    if (drawIndex >= kN) Refill();
    ++wordsUsed;
    return block[drawIndex++];
}

}  // namespace

int SeedRandomNumbers(uint32_t seed) {
    uint32_t x = seed;
    for (int i = 0; i < kN; ++i) {
        state[i] = x & 0xffff0000u;
        x = 69069u * x + 1u;
        state[i] |= x >> 16;
        x = 69069u * x + 1u;
    }
    seeded = true;
    Refill();
    return 0;
}

void (*RandomNumberTrace)(int max);

int PickRandomNumber(int max) {
    // The trace hook is called before any draw or seeding.
    if (RandomNumberTrace) RandomNumberTrace(max);
    // A draw before any seeding gets the reference generator's own default seed.
    if (!seeded) SeedRandomNumbers(4357);
    const int64_t word = TakeWord();
    // `range` is max + 1, so with max 7 the product word times 8, shifted right by 32, gives 0..7.
    const int64_t range = static_cast<int32_t>(static_cast<uint32_t>(max) + 1u);
    return static_cast<int>((word * range) >> 32);
}

uint64_t RandomWordsUsed() { return wordsUsed; }

void ResetRandomToProgramStart() {
    // The state is kept, but with seeded false the next draw reseeds from 4357.
    drawIndex = kN;
    seeded = false;
    wordsUsed = 0;
}
