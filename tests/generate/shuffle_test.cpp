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

std::string Key(const std::vector<int>& a) {
    std::string key;
    for (const int entry : a)
        key += std::to_string(entry) + " ";
    return key;
}

// Every ordered choice of m different entries out of 0..n-1, equally likely: the law of the
// first m places of a uniformly random order.
void AddChoices(int n, int m, std::vector<int>& prefix, std::map<std::string, double>& law) {
    if (static_cast<int>(prefix.size()) == m) {
        law[Key(prefix)] = 0;
        return;
    }
    for (int entry = 0; entry < n; ++entry) {
        if (std::find(prefix.begin(), prefix.end(), entry) != prefix.end())
            continue;
        prefix.push_back(entry);
        AddChoices(n, m, prefix, law);
        prefix.pop_back();
    }
}

std::map<std::string, double> OrderedChoices(int n, int m) {
    std::map<std::string, double> law;
    std::vector<int> prefix;
    AddChoices(n, m, prefix, law);
    for (auto& [choice, probability] : law)
        probability = 1.0 / static_cast<double>(law.size());
    return law;
}

TEST(ShuffleLines, SplitsAsTheListDoesAndEndsEveryLineWithCrLf) {
    TXoshiroRandom random(1);
    EXPECT_EQ(ShuffleLines("", random), "");
    EXPECT_EQ(ShuffleLines("a", random), "a\r\n");
    EXPECT_EQ(ShuffleLines("a\r\n", random), "a\r\n");
    EXPECT_EQ(ShuffleLines("\r\n", random), "\r\n");
    for (const char* two : {"a\r\nb", "a\rb", "a\nb\r\n"}) {
        const std::string shuffled = ShuffleLines(two, random);
        EXPECT_TRUE(shuffled == "a\r\nb\r\n" || shuffled == "b\r\na\r\n") << two;
    }
    const auto shuffled = Lines(ShuffleLines("a\rb\nc\r\nd", random));
    EXPECT_EQ(std::multiset<std::string>(shuffled.begin(), shuffled.end()),
              (std::multiset<std::string>{"a", "b", "c", "d"}));
}

TEST(ShuffleLines, DrawsFromZeroToEachIndexFromTheLastDown) {
    // Each exchange is with the first line: d b c a, then c b d a, then b c d a.
    TScriptedRandom first({0, 0, 0});
    EXPECT_EQ(ShuffleLines("a\r\nb\r\nc\r\nd\r\n", first), "b\r\nc\r\nd\r\na\r\n");
    EXPECT_EQ(first.Bounds, (std::vector<int>{4, 3, 2}));
    // Drawing the index itself leaves the line where it is: every line may keep its place.
    TScriptedRandom own({3, 2, 1});
    EXPECT_EQ(ShuffleLines("a\r\nb\r\nc\r\nd\r\n", own), "a\r\nb\r\nc\r\nd\r\n");
}

TEST(ShuffleDrawer, SmallCountsAndLongLists) {
    TXoshiroRandom random(3);
    TShuffleDrawer drawer;
    drawer.Start(0);
    EXPECT_TRUE(drawer.Done());
    drawer.Start(-5);
    EXPECT_TRUE(drawer.Done());
    drawer.Start(1);
    EXPECT_EQ(drawer.Next(random), 0);
    EXPECT_TRUE(drawer.Done());
    // Many entries of a very long order: distinct and in range, while the table of moved slots
    // grows several times.
    drawer.Start(1'000'000'000);
    std::set<int> seen;
    for (int k = 0; k < 20'000; ++k) {
        const int entry = drawer.Next(random);
        ASSERT_GE(entry, 0);
        ASSERT_LT(entry, 1'000'000'000);
        ASSERT_TRUE(seen.insert(entry).second) << entry;
    }
}

TEST(ShuffleDrawer, EveryFullDrawIsAnOrderOfAllEntriesAlsoAfterALongerOne) {
    TXoshiroRandom random(11);
    TShuffleDrawer drawer;
    for (int n = 1; n <= 40; ++n) {
        // A start must forget every slot moved before, whatever the size drawn then.
        for (const int count : {n, 3 * n + 7, n}) {
            drawer.Start(count);
            std::vector<int> a;
            while (!drawer.Done())
                a.push_back(drawer.Next(random));
            std::vector<int> sorted = a;
            std::sort(sorted.begin(), sorted.end());
            std::vector<int> all(static_cast<std::size_t>(count));
            std::iota(all.begin(), all.end(), 0);
            EXPECT_EQ(sorted, all) << Key(a);
        }
    }
}

TEST(ShuffleDrawer, DrawsOncePerEntryAndNotForTheLast) {
    TScriptedRandom random({0, 1, 0});
    TShuffleDrawer drawer;
    drawer.Start(4);
    // Slot 0 stays, then slot 2 comes to place 1, then slot 2 (now holding 1) to place 2.
    std::vector<int> a;
    while (!drawer.Done())
        a.push_back(drawer.Next(random));
    EXPECT_EQ(a, (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(random.Bounds, (std::vector<int>{4, 3, 2}));
}

struct TLawCase {
    const char* Title;
    int Count;
    int Drawn;
};

// Case names, not byte dumps, in test listings and failures.
void PrintTo(const TLawCase& c, std::ostream* out) {
    *out << c.Title;
}

// Both samplers against the law of a uniformly random order: the first m places show every
// ordered choice of m entries equally often.
class UniformLawTest : public ::testing::TestWithParam<TLawCase> {
protected:
    const std::map<std::string, double> Law = OrderedChoices(GetParam().Count, GetParam().Drawn);
    const int Trials = 100 * static_cast<int>(Law.size());

    void Check(const std::map<std::string, int>& observed) const {
        for (const auto& [outcome, count] : observed)
            EXPECT_TRUE(Law.count(outcome))
                << "impossible outcome " << outcome << " seen " << count << " times";
        EXPECT_EQ(observed.size(), Law.size()) << "some outcome never seen";
        EXPECT_LT(ChiSquare(observed, Law, Trials), ChiSquareLimit(Law.size() - 1));
    }
};

TEST_P(UniformLawTest, ShuffleLines) {
    std::string text;
    for (int i = 0; i < GetParam().Count; ++i)
        text += std::to_string(i) + "\r\n";
    TXoshiroRandom random(2024);
    std::map<std::string, int> observed;
    for (int t = 0; t < Trials; ++t) {
        const auto lines = Lines(ShuffleLines(text, random));
        std::vector<int> a;
        for (int k = 0; k < GetParam().Drawn; ++k)
            a.push_back(std::stoi(lines[static_cast<std::size_t>(k)]));
        ++observed[Key(a)];
    }
    Check(observed);
}

TEST_P(UniformLawTest, ShuffleDrawer) {
    TXoshiroRandom random(2025);
    TShuffleDrawer drawer;
    std::map<std::string, int> observed;
    for (int t = 0; t < Trials; ++t) {
        drawer.Start(GetParam().Count);
        std::vector<int> a;
        for (int k = 0; k < GetParam().Drawn; ++k)
            a.push_back(drawer.Next(random));
        ++observed[Key(a)];
    }
    Check(observed);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, UniformLawTest,
    ::testing::Values(TLawCase{"AllFourPlacesOfFour", 4, 4}, TLawCase{"FirstTwoOfFour", 4, 2},
                      TLawCase{"FirstFourOfSix", 6, 4}, TLawCase{"FirstOfNineteen", 19, 1}),
    [](const ::testing::TestParamInfo<TLawCase>& param) { return param.param.Title; });

} // namespace
