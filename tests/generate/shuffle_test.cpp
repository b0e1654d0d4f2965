#include "generate/shuffle.h"

#include "test_support.h"
#include "text/mbstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace {

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty())
        lines.push_back(CutLine(text));
    return lines;
}

// Every arrangement of 0..n-1 that is one cycle, as "a[0] a[1] ..." texts.
std::vector<std::vector<int>> Cycles(int n) {
    std::vector<int> a(static_cast<std::size_t>(n));
    std::iota(a.begin(), a.end(), 0);
    std::vector<std::vector<int>> cycles;
    do {
        int length = 1;
        for (int k = a[0]; k != 0; k = a[static_cast<std::size_t>(k)])
            ++length;
        if (length == n)
            cycles.push_back(a);
    } while (std::next_permutation(a.begin(), a.end()));
    return cycles;
}

std::string Key(const std::vector<int>& a, std::size_t m) {
    std::string key;
    for (std::size_t k = 0; k < m; ++k)
        key += std::to_string(a[k]) + " ";
    return key;
}

// Probabilities of the first m entries under a uniformly chosen cycle of n.
std::map<std::string, double> PrefixLaw(int n, std::size_t m) {
    const auto cycles = Cycles(n);
    std::map<std::string, double> law;
    for (const auto& cycle : cycles)
        law[Key(cycle, m)] += 1.0 / static_cast<double>(cycles.size());
    return law;
}

TEST(ShuffleLines, SplitsAsTheListDoesAndEndsEveryLineWithCrLf) {
    TMersenneRandom random(1);
    EXPECT_EQ(ShuffleLines("", random), "");
    EXPECT_EQ(ShuffleLines("a", random), "a\r\n");
    EXPECT_EQ(ShuffleLines("a\r\n", random), "a\r\n");
    EXPECT_EQ(ShuffleLines("\r\n", random), "\r\n");
    // Two lines always change places, whatever break stood between them.
    for (const char* two : {"a\r\nb", "a\rb", "a\nb\r\n"})
        EXPECT_EQ(ShuffleLines(two, random), "b\r\na\r\n") << two;
    const auto shuffled = Lines(ShuffleLines("a\rb\nc\r\nd", random));
    EXPECT_EQ(std::multiset<std::string>(shuffled.begin(), shuffled.end()),
              (std::multiset<std::string>{"a", "b", "c", "d"}));
}

TEST(ShuffleLines, DrawsBelowEachIndexFromTheLastDown) {
    TScriptedRandom random({0, 0, 0});
    // Each exchange is with the first line: d b c a, then c b d a, then b c d a.
    EXPECT_EQ(ShuffleLines("a\r\nb\r\nc\r\nd\r\n", random), "b\r\nc\r\nd\r\na\r\n");
    EXPECT_EQ(random.Bounds, (std::vector<int>{3, 2, 1}));
}

TEST(ShuffleLines, NoLineKeepsItsPlace) {
    TMersenneRandom random(7);
    const std::string text = "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6";
    for (int run = 0; run < 200; ++run) {
        const auto lines = Lines(ShuffleLines(text, random));
        ASSERT_EQ(lines.size(), 7u);
        for (std::size_t k = 0; k < lines.size(); ++k)
            EXPECT_NE(lines[k], std::to_string(k));
    }
}

TEST(CycleDrawer, SmallCountsAndLongLists) {
    TMersenneRandom random(3);
    TCycleDrawer drawer;
    drawer.Start(0);
    EXPECT_TRUE(drawer.Done());
    drawer.Start(-5);
    EXPECT_TRUE(drawer.Done());
    drawer.Start(1);
    EXPECT_EQ(drawer.Next(random), 0);
    EXPECT_TRUE(drawer.Done());
    drawer.Start(2);
    EXPECT_EQ(drawer.Next(random), 1);
    EXPECT_EQ(drawer.Next(random), 0);
    EXPECT_TRUE(drawer.Done());
    // A few entries of a very long arrangement: distinct, in range, none in its own place.
    drawer.Start(1'000'000'000);
    std::set<int> seen;
    for (int k = 0; k < 1000; ++k) {
        const int entry = drawer.Next(random);
        EXPECT_NE(entry, k);
        EXPECT_GE(entry, 0);
        EXPECT_LT(entry, 1'000'000'000);
        EXPECT_TRUE(seen.insert(entry).second);
    }
}

TEST(CycleDrawer, EveryFullDrawIsOneCycle) {
    TMersenneRandom random(11);
    TCycleDrawer drawer;
    for (int n = 2; n <= 9; ++n) {
        for (int run = 0; run < 50; ++run) {
            drawer.Start(n);
            std::vector<int> a;
            while (!drawer.Done())
                a.push_back(drawer.Next(random));
            ASSERT_EQ(static_cast<int>(a.size()), n);
            int length = 1;
            for (int k = a[0]; k != 0 && length <= n; k = a[static_cast<std::size_t>(k)])
                ++length;
            EXPECT_EQ(length, n) << Key(a, a.size());
        }
    }
}

// Both samplers against the law of a uniform cycle of 4: all six arrangements, and the pairs
// the first two positions show.
class CyclicLawTest : public ::testing::TestWithParam<std::size_t> {
protected:
    static constexpr int Trials = 60000;

    void Check(const std::map<std::string, int>& observed) const {
        const auto law = PrefixLaw(4, GetParam());
        for (const auto& [outcome, count] : observed)
            EXPECT_TRUE(law.count(outcome))
                << "impossible outcome " << outcome << " seen " << count << " times";
        EXPECT_LT(ChiSquare(observed, law, Trials), ChiSquareLimit(law.size() - 1));
    }
};

TEST_P(CyclicLawTest, ShuffleLines) {
    TMersenneRandom random(2024);
    std::map<std::string, int> observed;
    for (int t = 0; t < Trials; ++t) {
        std::vector<int> a;
        for (const std::string& line : Lines(ShuffleLines("0\r\n1\r\n2\r\n3\r\n", random)))
            a.push_back(std::stoi(line));
        ++observed[Key(a, GetParam())];
    }
    Check(observed);
}

TEST_P(CyclicLawTest, CycleDrawer) {
    TMersenneRandom random(2025);
    TCycleDrawer drawer;
    std::map<std::string, int> observed;
    for (int t = 0; t < Trials; ++t) {
        drawer.Start(4);
        std::vector<int> a;
        for (std::size_t k = 0; k < GetParam(); ++k)
            a.push_back(drawer.Next(random));
        ++observed[Key(a, GetParam())];
    }
    Check(observed);
}

INSTANTIATE_TEST_SUITE_P(FirstEntries, CyclicLawTest, ::testing::Values(4u, 2u));

} // namespace
