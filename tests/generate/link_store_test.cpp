#include "generate/fold_hash.h"
#include "generate/link_store.h"

#include "platform/casefold.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(FoldedHash, TextsEqualIgnoringCaseHashEqual) {
    // Both ends of every folding range, and a lead byte left alone at the end.
    const std::pair<std::string, std::string> pairs[] = {
        {"Abc", "aBC"},
        {"\x82\x60\x82\x79", "\x82\x81\x82\x9A"},
        {"\x83\x9F\x83\xB6", "\x83\xBF\x83\xD6"},
        {"\x84\x40\x84\x4E\x84\x4F\x84\x60", "\x84\x70\x84\x7E\x84\x80\x84\x91"},
        {"x\x81", "X\x81"},
        {"", ""},
    };
    for (const auto& [a, b] : pairs) {
        ASSERT_TRUE(SameTextIgnoreCase(a, b)) << a;
        EXPECT_EQ(FoldedHash(a), FoldedHash(b)) << a;
    }
    // Kana and widths never fold, so these differ (and the hash tells them apart).
    EXPECT_NE(FoldedHash("A"), FoldedHash("\x82\x60"));
    EXPECT_NE(FoldedHash("\x83\x41"), FoldedHash("\x82\xA0"));
}

TEST(FoldedHash, AgreesWithTheComparisonOnRandomTwins) {
    const std::string letters[][2] = {{"a", "A"},
                                      {"z", "Z"},
                                      {"\x82\x60", "\x82\x81"},
                                      {"\x83\x9F", "\x83\xBF"},
                                      {"\x84\x4F", "\x84\x80"},
                                      {"\x84\x40", "\x84\x70"},
                                      {"=", "="},
                                      {"\x83\x5C", "\x83\x5C"}};
    std::mt19937 rng(5);
    std::uniform_int_distribution<std::size_t> letter(0, std::size(letters) - 1);
    std::uniform_int_distribution<int> side(0, 1);
    for (int run = 0; run < 2000; ++run) {
        std::string a;
        std::string b;
        for (int k = run % 9; k > 0; --k) {
            const auto& pair = letters[letter(rng)];
            a += pair[side(rng)];
            b += pair[side(rng)];
        }
        ASSERT_TRUE(SameTextIgnoreCase(a, b));
        EXPECT_EQ(FoldedHash(a), FoldedHash(b)) << a;
    }
}

// The writer against successive SetValue calls on a real list, over names that collide in every
// way the list can tell: letter case, "=" inside the name, empty names, a name ending in half a
// character (whose separator the list then reads as a trail byte), values with CR LF pairs.
TEST(LinkStoreWriter, EqualsSuccessiveSetValueCalls) {
    const std::string names[] = {"u", "U", "a=b", "A", "", "x\x81", "X\x81", "=", "v"};
    const std::string values[] = {"p", "q=r", "\r\n", "s\r\r\nt", "=", "w\x81", "\x81\r\n\n"};
    std::mt19937 rng(17);
    std::uniform_int_distribution<std::size_t> name(0, std::size(names) - 1);
    std::uniform_int_distribution<std::size_t> value(0, std::size(values) - 1);
    for (int run = 0; run < 500; ++run) {
        const int calls = run % 12;
        TLightStrings expected("=");
        TLightStrings store("=");
        store.Add("left over from the last run");
        // Announcing too few values must not matter either.
        TLinkStoreWriter writer(store, run % 2 == 0 ? static_cast<std::size_t>(calls) : 1u);
        EXPECT_EQ(store.Count(), 0);
        for (int call = 0; call < calls; ++call) {
            const std::string& n = names[name(rng)];
            const std::string& v = values[value(rng)];
            expected.SetValue(n, v);
            writer.SetValue(n, v);
        }
        writer.Finish();
        ASSERT_EQ(store.GetText(), expected.GetText()) << "run " << run;
        EXPECT_EQ(store.Capacity(), expected.Capacity());
    }
}

} // namespace
