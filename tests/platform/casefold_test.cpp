#include "platform/casefold.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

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

} // namespace
