#include "generate/random.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

// The published first outputs of SplitMix64 from the state 0.
TEST(SplitMix64, KnownOutputsFromZero) {
    std::uint64_t state = 0;
    EXPECT_EQ(SplitMix64(state), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(SplitMix64(state), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(SplitMix64(state), 0x06C45D188009454FULL);
    EXPECT_EQ(SplitMix64(state), 0xF88BB8A8724C81ECULL);
}

// Outputs worked out apart from this code, from the generator's published definition: a change
// of the generator or of its seeding shows here, and so would a machine that computed otherwise.
TEST(TXoshiroRandom, KnownOutputsForFixedSeeds) {
    TXoshiroRandom zero(0);
    EXPECT_EQ(zero.Next(), 0x99EC5F36CB75F2B4ULL);
    EXPECT_EQ(zero.Next(), 0xBF6E1F784956452AULL);
    EXPECT_EQ(zero.Next(), 0x1A5F849D4933E6E0ULL);
    EXPECT_EQ(zero.Next(), 0x6AA594F1262D2D2CULL);
    TXoshiroRandom other(20261216);
    EXPECT_EQ(other.Next(), 0x41C2A13AEE5E1292ULL);
    EXPECT_EQ(other.Next(), 0xAB992F9EBA3008CEULL);
    EXPECT_EQ(other.Next(), 0x2336D05BC2558DAEULL);
    // Seeding again starts over.
    other.Seed(0);
    EXPECT_EQ(other.Next(), 0x99EC5F36CB75F2B4ULL);
}

TEST(TXoshiroRandom, KnownBoundedDraws) {
    TXoshiroRandom random(7);
    std::vector<int> draws;
    for (const int bound : {2, 3, 10, 1000, INT_MAX, 7, 7, 7})
        draws.push_back(random.Below(bound));
    EXPECT_EQ(draws, (std::vector<int>{1, 0, 8, 981, 2127856245, 6, 0, 0}));
}

TEST(TXoshiroRandom, BoundsOfOneOrLessAnswerZeroWithoutDrawing) {
    TXoshiroRandom random(5);
    TXoshiroRandom untouched(5);
    for (const int bound : {1, 0, -1, INT_MIN})
        EXPECT_EQ(random.Below(bound), 0) << bound;
    EXPECT_EQ(random.Next(), untouched.Next());
}

struct TDrawCase {
    const char* Title;
    std::uint32_t Bound;
    std::vector<std::uint32_t> Words;
    std::uint32_t Answer;
    std::size_t WordsUsed;
};

// Case names, not byte dumps, in test listings and failures.
void PrintTo(const TDrawCase& c, std::ostream* out) {
    *out << c.Title;
}

class DrawBelowTest : public ::testing::TestWithParam<TDrawCase> {};

// The rejection zone of the multiply-and-reject draw: a word whose product leaves a low part
// below 2^32 mod bound is drawn again, every other word is taken at once.
TEST_P(DrawBelowTest, TakesOrRejectsWords) {
    const TDrawCase& c = GetParam();
    std::size_t used = 0;
    const std::uint32_t answer = DrawBelow(c.Bound, [&] { return c.Words.at(used++); });
    EXPECT_EQ(answer, c.Answer);
    EXPECT_EQ(used, c.WordsUsed);
}

INSTANTIATE_TEST_SUITE_P(
    Words, DrawBelowTest,
    ::testing::Values(
        // 2^32 mod 3 = 1: only the word 0 is rejected.
        TDrawCase{"ThreeRejectsZero", 3, {0, 0x80000000u}, 1, 2},
        TDrawCase{"ThreeTakesOne", 3, {1}, 0, 1},
        TDrawCase{"ThreeTakesTheTop", 3, {0xFFFFFFFFu}, 2, 1},
        // 2^32 mod 6 = 4: 715827883 x 6 leaves 2 and is rejected; 715827882 x 6 leaves
        // 2^32 - 4 and answers 0.
        TDrawCase{"SixRejectsALowRemainder", 6, {715827883u, 715827882u}, 0, 2},
        TDrawCase{"SixRejectsTwiceInARow", 6, {0, 715827883u, 0xFFFFFFFFu}, 5, 3},
        // A power of two has nothing to reject.
        TDrawCase{"PowerOfTwoTakesZero", 8, {0}, 0, 1},
        TDrawCase{"OneAlwaysAnswersZero", 1, {0xFFFFFFFFu}, 0, 1},
        // 2^32 mod (2^31 - 1) = 2: the words 0 and 2^31 - 1 leave 0 and 1.
        TDrawCase{"LargestBoundRejectsItsTwoWords", 0x7FFFFFFFu, {0x7FFFFFFFu, 0, 3}, 1, 3}),
    [](const ::testing::TestParamInfo<TDrawCase>& param) { return param.param.Title; });

// Bounds that do not divide 2^32 are where a plain remainder would be biased; over many draws
// every answer comes equally often.
TEST(TXoshiroRandom, BoundedDrawsAreUniform) {
    TXoshiroRandom random(99);
    for (const int bound : {2, 3, 7, 20}) {
        const int trials = 2000 * bound;
        std::map<std::string, int> observed;
        std::map<std::string, double> law;
        for (int v = 0; v < bound; ++v)
            law[std::to_string(v)] = 1.0 / bound;
        for (int t = 0; t < trials; ++t)
            ++observed[std::to_string(random.Below(bound))];
        EXPECT_EQ(observed.size(), law.size()) << bound;
        EXPECT_LT(ChiSquare(observed, law, trials), ChiSquareLimit(law.size() - 1)) << bound;
    }
}

TEST(TXoshiroRandom, FreshSeedsDiffer) {
    std::set<std::uint64_t> seeds;
    for (int i = 0; i < 8; ++i)
        seeds.insert(TXoshiroRandom::FreshSeed());
    EXPECT_EQ(seeds.size(), 8u);
}

} // namespace
