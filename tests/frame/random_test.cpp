#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frame/random.h"

namespace {

// PickRandomNumber(max) is floor(w * (max + 1) / 2^32); with max = 0x3fffffff
// that is the word's top 30 bits, which lets a test see the words themselves.
int TopBitsOfNextWord() { return PickRandomNumber(0x3fffffff); }
int TopBits(uint32_t word) { return static_cast<int>(word >> 2); }

// Words of the 1998 reference generator, computed from its published code.
struct SeedVector {
    uint32_t seed;
    std::vector<uint32_t> words;
};

const SeedVector kVectors[] = {
    {0u, {477480905u, 3667282373u, 2229421029u, 2807835183u, 2861012660u}},
    {1u, {3556162021u, 4012392791u, 221657543u, 586320575u}},
    {4357u, {2867219139u, 1585203162u, 3113124129u, 2953900839u}},
    {123456789u, {2363614702u, 2507124434u, 646205460u, 1158682820u}},
    {0xffffffffu, {1255396560u, 1275255859u, 2016717621u, 2624248258u}},
};

TEST(Random, SeedsGiveTheReferenceWords) {
    for (const SeedVector& v : kVectors) {
        EXPECT_EQ(SeedRandomNumbers(v.seed), 0);
        for (size_t i = 0; i < v.words.size(); ++i) {
            EXPECT_EQ(TopBitsOfNextWord(), TopBits(v.words[i])) << "seed " << v.seed << " word " << i;
        }
    }
}

TEST(Random, RefillContinuesTheSequence) {
    SeedRandomNumbers(0);
    for (int i = 0; i < 622; ++i) PickRandomNumber(0);
    // Words 623 to 626 straddle the first refill; 1248 and 1249 the second.
    EXPECT_EQ(TopBitsOfNextWord(), TopBits(2753997520u));
    EXPECT_EQ(TopBitsOfNextWord(), TopBits(899856095u));
    EXPECT_EQ(TopBitsOfNextWord(), TopBits(1355199074u));
    EXPECT_EQ(TopBitsOfNextWord(), TopBits(835156042u));
    for (int i = 626; i < 1247; ++i) PickRandomNumber(0);
    EXPECT_EQ(TopBitsOfNextWord(), TopBits(4217746537u));
    EXPECT_EQ(TopBitsOfNextWord(), TopBits(451286093u));
}

TEST(Random, ScalesOneWordToTheBound) {
    // Seed 20240607 gives 931563498, 1255692935, 1708381587, 2467084282,
    // 3642248005, 2278279371: each scaled by (max + 1) / 2^32, rounded down.
    struct Case { int max; int want; };
    const Case cases[] = {{0, 0}, {1, 0}, {7, 3}, {99, 57}, {359, 305}, {0x7ffffffe, 1139139684}};
    SeedRandomNumbers(20240607u);
    for (const Case& c : cases) EXPECT_EQ(PickRandomNumber(c.max), c.want) << "max " << c.max;
}

TEST(Random, BoundZeroStillTakesAWord) {
    SeedRandomNumbers(0);
    const uint64_t before = RandomWordsUsed();
    EXPECT_EQ(PickRandomNumber(0), 0);
    EXPECT_EQ(RandomWordsUsed(), before + 1);
    EXPECT_EQ(TopBitsOfNextWord(), TopBits(3667282373u));
}

TEST(Random, SameSeedSameWordsWhateverTheBounds) {
    const int bounds[][4] = {{0, 0, 0, 0}, {7, 99, 1, 359}, {0x7ffffffe, 3, 0, 12}};
    for (const auto& b : bounds) {
        SeedRandomNumbers(1);
        for (int max : b) PickRandomNumber(max);
        EXPECT_EQ(TopBitsOfNextWord(), TopBits(3355844478u));
    }
}

TEST(Random, CountsWordsAcrossSeedings) {
    EXPECT_EQ(RandomWordsUsed(), 0u);
    SeedRandomNumbers(5);
    PickRandomNumber(3);
    PickRandomNumber(3);
    SeedRandomNumbers(6);
    PickRandomNumber(3);
    EXPECT_EQ(RandomWordsUsed(), 3u);
}

TEST(Random, UnseededDrawUsesTheReferenceDefaultSeed) {
    // The reference generator seeds itself with 4357 when drawn before any seeding.
    EXPECT_EQ(TopBitsOfNextWord(), TopBits(2867219139u));
    EXPECT_EQ(TopBitsOfNextWord(), TopBits(1585203162u));
}

}  // namespace
