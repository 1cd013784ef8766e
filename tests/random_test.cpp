#include <gtest/gtest.h>

#include "frame/random.h"

TEST(Random, SeedZeroGivesReferenceWords) {
    SeedRandomNumbers(0);
    const unsigned expected[] = {477480905u, 3667282373u, 2229421029u, 2807835183u, 2861012660u};
    for (unsigned want : expected) {
        // PickRandomNumber(max) = floor(w * (max + 1) / 2^32); with max = 0x3fffffff this is w >> 2.
        EXPECT_EQ(PickRandomNumber(0x3fffffff), static_cast<int>(want >> 2));
    }
}
