/*
 * Checks text replacement in two ways: a table fixes the rules for matching, letter case and
 * overlap, and random byte strings are compared with a slow reference walk. The random part covers
 * exact matching only, since the walk compares bytes as they are.
 */
#include "text/replace.h"

#include "platform/cp932.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Matches do not overlap and inserted text is not searched again: "aaa" with "aa" becomes "ba",
// and a replacement holding the pattern does not grow further. An empty pattern leaves the text
// unchanged. Ignoring case also covers full-width and Greek letters, but half-width and full-width
// kana stay different.
TEST(ReplaceAllTest, ReplacesEveryOccurrenceLeftToRightWithoutRescanning) {
    const std::string So = Sjis("ソ");   // 0x83 0x5C
    const std::string Wide = Sjis("　"); // 0x81 0x40
    const struct {
        std::string text;
        std::string pattern;
        std::string replacement;
        bool ignoreCase;
        std::string result;
    } cases[] = {
        {"a{$Name}b{$name}", "{$Name}", "X", true, "aXbX"},
        {"a{$Name}b{$name}", "{$Name}", "X", false, "aXb{$name}"},
        {"{$A}", "{$A}", "{$A}{$A}", false, "{$A}{$A}"},
        {"{$a}{$A}", "{$A}", "{$a}", true, "{$a}{$a}"},
        {"aaa", "aa", "b", false, "ba"},
        {"abc", "", "X", true, "abc"},
        {"", "a", "X", false, ""},
        {"ab", "abc", "X", false, "ab"},
        {"a,b,c", ",", "", false, "abc"},
        {So + "\\n", "\\", "/", false, So + "/n"},
        {So + "\\n", "\\", "/", true, So + "/n"},
        {Wide + "@", "@", "X", false, Wide + "X"},
        {"{$Exp}", "{$EXP}", Sjis("説明"), true, Sjis("説明")},
        {Sjis("ａＢ-ａｂ"), Sjis("Ａｂ"), "X", true, "X-X"},
        {Sjis("ｱア"), Sjis("ア"), "X", true, Sjis("ｱ") + "X"},
        {Sjis("αΑ"), Sjis("α"), "X", true, "XX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.pattern);
        EXPECT_EQ(ReplaceAll(c.text, c.pattern, c.replacement, c.ignoreCase), c.result);
    }
}

// The replacement spelt out as the walk it is: at every character start, an occurrence is
// replaced and skipped, anything else is copied one character at a time.
std::string ReplaceByWalking(std::string_view text, std::string_view pattern,
                             std::string_view replacement) {
    std::string result;
    std::size_t i = 0;
    while (i < text.size()) {
        // The pattern must not be empty, or it would match here without moving i and the loop
        // would not end.
        if (text.substr(i).starts_with(pattern)) {
            result += replacement;
            i += pattern.size();
        } else {
            const std::size_t size = IsLeadByte(text[i]) ? 2 : 1;
            // A lone lead byte at the end asks for two bytes, and substr shortens that to the one
            // left.
            result += text.substr(i, size);
            i += size;
        }
    }
    return result;
}

TEST(ReplaceAllTest, MatchesTheCharacterWalkOnRandomTexts) {
    std::mt19937 rng(7);
    // The fixed seed repeats the same rounds on a given standard library; every tenth round allows
    // up to 1000 bytes.
    for (int round = 0; round < 3000; ++round) {
        const std::string text = RandomText(rng, round % 10 == 0 ? 1000 : 40);
        std::string pattern = RandomText(rng, 3);
        if (pattern.empty()) {
            pattern.push_back('\\');
        }
        const std::string replacement = RandomText(rng, 4);
        ASSERT_EQ(ReplaceAll(text, pattern, replacement, false),
                  ReplaceByWalking(text, pattern, replacement))
            << "round " << round;
    }
}

} // namespace
