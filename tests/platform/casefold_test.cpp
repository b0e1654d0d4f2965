#include "platform/casefold.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(CaseFold, SameTextFoldsTheLettersOfTheCodePageOnly) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"http://Example.COM", "HTTP://example.com", true},
        {"ＡＢＣ", "ａｂｃ", true}, // full-width Latin
        {"ΑΒΩ", "αβω", true},       // Greek
        {"АЁЯ", "аёя", true},       // Cyrillic, across the gap in the code page
        {"ＡＢＣ", "ABC", false},   // no width folding
        {"ア", "ｱ", false},         // no kana folding
        {"あ", "ア", false},
        {"abc", "abcd", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameTextIgnoreCase(Sjis(c.a), Sjis(c.b)), c.same) << c.a << " / " << c.b;
        if (c.same) {
            EXPECT_EQ(HashIgnoreCase(Sjis(c.a)), HashIgnoreCase(Sjis(c.b))) << c.a;
        }
    }
}

TEST(CaseFold, TrailBytesNeverMatchOnTheirOwn) {
    const std::string so = "\x83\x5C"; // its trail byte is a backslash
    EXPECT_EQ(FindIgnoreCase(so + "\\", "\\"), 2u);
    EXPECT_EQ(FindOnCharBoundary(so + "\\", "\\"), 2u);
    // "＝" is 0x81 0x81: its trail byte looks like a lead byte.
    const std::string eq = "\x81\x81";
    EXPECT_EQ(FindOnCharBoundary("a" + eq + "A", "\x81"
                                                 "A"),
              std::string::npos);
    EXPECT_EQ(FindIgnoreCase(Sjis("　"), "@"), std::string::npos);
    // A ｍ/Ｍ pair matches whole, never half of it.
    EXPECT_EQ(FindIgnoreCase(Sjis("xＭ"), Sjis("ｍ")), 1u);
}

TEST(CaseFold, FindStartsAtTheGivenOffsetAndRejectsEmptyPatterns) {
    EXPECT_EQ(FindIgnoreCase("{$a}{$A}", "{$a}", 1), 4u);
    EXPECT_EQ(FindIgnoreCase("abc", ""), std::string::npos);
    EXPECT_EQ(FindIgnoreCase("ab", "abc"), std::string::npos);
    EXPECT_EQ(FindOnCharBoundary("aXa", "a", 1), 2u);
}

TEST(HashIgnoreCase, TextsEqualIgnoringCaseHashEqual) {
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
        EXPECT_EQ(HashIgnoreCase(a), HashIgnoreCase(b)) << a;
    }
    // Kana and widths never fold, so these differ (and the hash tells them apart).
    EXPECT_NE(HashIgnoreCase("A"), HashIgnoreCase("\x82\x60"));
    EXPECT_NE(HashIgnoreCase("\x83\x41"), HashIgnoreCase("\x82\xA0"));
}

TEST(HashIgnoreCase, AgreesWithTheComparisonOnRandomTwins) {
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
        EXPECT_EQ(HashIgnoreCase(a), HashIgnoreCase(b)) << a;
    }
}

// The search jumps to the pattern's first byte; held against a walk over every character start
// that compares character by character, on texts where only ASCII letters fold and trail bytes
// look like braces, letters and dollars.
TEST(CaseFold, FindIgnoreCaseEqualsAWalkOverEveryCharacterStart) {
    const std::string alphabet[] = {"{",
                                    "$",
                                    "a",
                                    "A",
                                    "n",
                                    "N",
                                    "}",
                                    "\x81",
                                    "\x83{",
                                    "\x83"
                                    "a",
                                    "\x81\x81",
                                    "x",
                                    "\x81$"};
    std::mt19937 rng(3);
    const auto glue = [&](int most) {
        std::string text;
        for (int i = static_cast<int>(rng() % static_cast<unsigned>(most + 1)); i > 0; --i)
            text += alphabet[rng() % std::size(alphabet)];
        return text;
    };
    const auto fold = [](unsigned char b) {
        return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 0x20) : b;
    };
    // Compares at a character start: a pattern character of one byte needs a text character of
    // one byte, a pair the same pair; a lone lead byte at the pattern's end matches that byte.
    const auto matchesAt = [&](const std::string& text, std::size_t at, const std::string& p) {
        std::size_t i = 0;
        while (i < p.size()) {
            const bool pairInPattern = IsLeadByte(p[i]) && i + 1 < p.size();
            if (at + i >= text.size())
                return false;
            if (IsLeadByte(p[i]) && !pairInPattern)
                return text[at + i] == p[i];
            const bool pairInText = IsLeadByte(text[at + i]) && at + i + 1 < text.size();
            if (pairInPattern != pairInText)
                return false;
            if (pairInPattern) {
                if (text.compare(at + i, 2, p, i, 2) != 0)
                    return false;
                i += 2;
            } else {
                if (fold(static_cast<unsigned char>(text[at + i])) !=
                    fold(static_cast<unsigned char>(p[i])))
                    return false;
                ++i;
            }
        }
        return true;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string text = glue(12);
        const std::string pattern = glue(3);
        const std::size_t from = rng() % 3;
        std::size_t expected = std::string::npos;
        std::size_t start = 0;
        while (start < from)
            start += IsLeadByte(text[start]) ? 2 : 1;
        for (std::size_t i = start; !pattern.empty() && i < text.size();
             i += IsLeadByte(text[i]) ? 2 : 1) {
            if (pattern.size() <= text.size() - i && matchesAt(text, i, pattern)) {
                expected = i;
                break;
            }
        }
        ASSERT_EQ(FindIgnoreCase(text, pattern, start), expected)
            << testing::PrintToString(text) << " " << testing::PrintToString(pattern) << " "
            << start;
    }
}

} // namespace
