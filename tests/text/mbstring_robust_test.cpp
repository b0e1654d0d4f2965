/*
 * Feeds random texts, many with broken characters, to the CP932 string functions and compares the
 * answers with slow, plain versions written here. The common yardstick is CharStarts, which tells
 * for each byte whether a character begins there. The fixture supplies texts and numbers from one
 * generator with a fixed seed, and each test gets a new fixture, so a reported round can be
 * repeated. Adding or reordering a draw changes all later inputs of that test.
 */
#include "text/mbstring.h"

#include "platform/cp932.h"
#include "platform/exception.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>

namespace {

// Random texts, indexes and counts fed to every primitive: nothing may crash, and what the
// primitives answer must hang together with the plain character walk.
class MbStringRobustTest : public testing::Test {
protected:
    // The first of every ten texts is asked for with 2000 in place of 40, so long inputs are
    // covered without slowing down each round.
    std::string NextText() { return RandomText(FRng, FRound++ % 10 == 0 ? 2000 : 40); }

    // Indexes and counts at the edges of int and of the text, and some in between.
    int NextNumber(int length) {
        const int edges[] = {INT_MIN,    INT_MIN + 1, -1,         0,           1,      2,
                             length - 1, length,      length + 1, INT_MAX - 1, INT_MAX};
        // The upper bound is inclusive, so the pick can be one past the last edge. With 11 edges
        // that is one draw in twelve, and it goes on to the range around the text below.
        std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(edges)));
        const int i = pick(FRng);
        if (i < static_cast<int>(std::size(edges))) {
            return edges[i];
        }
        return std::uniform_int_distribution<int>(-3, length + 3)(FRng);
    }

    static constexpr int Rounds = 3000;
    std::mt19937 FRng{20240601};
    int FRound = 0;
};

// Characters selected by positions first .. last, clipped to 1 .. length.
int Selected(long long first, long long last, int length) {
    // Works in long long, as the ends may lie beyond int. Positions -1 to 3 in a text of 5 give 3
    // - 1 + 1 = 3 characters, and a range that lies outside or runs backwards gives 0.
    return static_cast<int>(
        std::max(0LL, std::min<long long>(last, length) - std::max<long long>(first, 1) + 1));
}

TEST_F(MbStringRobustTest, IndexPrimitivesAgreeWithTheCharacterWalk) {
    for (int round = 0; round < Rounds; ++round) {
        const std::string text = NextText();
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << text.size() << " bytes");
        const std::vector<bool> starts = CharStarts(text);
        const int length = static_cast<int>(std::count(starts.begin(), starts.end(), true));
        ASSERT_EQ(CharLength(text), length);
        for (std::size_t i = 0; i < text.size(); ++i) {
            // IsTrailByte counts bytes from 1 while StartsCharacter takes an offset from 0, so the
            // same byte is i + 1 for one and i for the other.
            ASSERT_EQ(IsTrailByte(text, static_cast<int>(i + 1)), !starts[i]) << i;
            ASSERT_EQ(StartsCharacter(text, i), starts[i]) << i;
        }
        // A lead byte at the very end still waits for its follower, so the end of such a text does
        // not count as the start of a character. For an empty text it does.
        const bool halfAtEnd = !text.empty() && starts.back() && IsLeadByte(text.back());
        ASSERT_EQ(StartsCharacter(text, text.size()), !halfAtEnd);
        // Valid positions run from 1 to the size in bytes. For an empty text there are none, and
        // size + 1 is then 1.
        for (int outside : {INT_MIN, -1, 0, static_cast<int>(text.size()) + 1, INT_MAX}) {
            EXPECT_THROW(IsTrailByte(text, outside), Exception) << outside;
        }
        EXPECT_EQ(CharCopy(text, 1, length), text);

        const int index = NextNumber(length);
        const int count = NextNumber(length);
        const std::string copy = CharCopy(text, index, count);
        // Widened before adding, since index and count can both be near INT_MAX. CharCopy counts
        // from the index as given: index -1 with count 3 covers -1 to 1 and yields one character.
        const long long last = static_cast<long long>(index) + count - 1;
        EXPECT_EQ(CharLength(copy), Selected(index, last, length));
        if (!copy.empty()) {
            // The same characters may also occur earlier, so the position found can be smaller
            // than the index, but never larger.
            const int pos = CharPos(copy, text);
            EXPECT_GE(pos, 1);
            EXPECT_LE(pos, std::max(index, 1));
        }

        std::string deleted = text;
        CharDelete(deleted, index, count);
        // CharDelete first raises the index to 1 and then counts, unlike CharCopy: index -1 with
        // count 3 removes characters 1 to 3.
        const long long first = std::max(index, 1);
        const int removed = count > 0 ? Selected(first, first + count - 1, length) : 0;
        EXPECT_EQ(CharLength(deleted), length - removed);
        // What remains must be the part before the range joined to the part behind it, where
        // INT_MAX stands for up to the end.
        EXPECT_EQ(deleted, removed == 0
                               ? text
                               : CharCopy(text, 1, static_cast<int>(first) - 1) +
                                     CharCopy(text, static_cast<int>(first) + removed, INT_MAX));

        // A piece appended after a lone lead byte would become that byte's follower.
        const bool endsInLoneLead = !text.empty() && starts.back() && IsLeadByte(text.back());
        if (!endsInLoneLead || index <= length) {
            std::string inserted = text;
            CharInsert("xy", inserted, index);
            EXPECT_EQ(CharLength(inserted), length + 2);
            // CharInsert moves an index outside the text to its nearest end, so the same clamp
            // finds the piece again: index 9 in a text of 5 characters puts it at 6.
            CharDelete(inserted, std::clamp(index, 1, length + 1), 2);
            EXPECT_EQ(inserted, text);
        }
    }
}

TEST_F(MbStringRobustTest, CharPosFindsTheFirstMatchAtACharacterStart) {
    for (int round = 0; round < Rounds; ++round) {
        const std::string text = NextText();
        const std::string pattern = RandomText(FRng, 2);
        // Zero is the answer for no match and also for an empty pattern. Otherwise the result is a
        // character position counted from 1, not a byte offset.
        int expected = 0;
        int charIndex = 0;
        const std::vector<bool> starts = CharStarts(text);
        for (std::size_t i = 0; i < text.size() && expected == 0; ++i) {
            charIndex += starts[i] ? 1 : 0;
            // Only the beginning of a match has to be a character start. A pattern that ends in a
            // lone lead byte therefore also matches where that byte has a follower in the text.
            if (starts[i] && !pattern.empty() && text.compare(i, pattern.size(), pattern) == 0) {
                expected = charIndex;
            }
        }
        ASSERT_EQ(CharPos(pattern, text), expected) << "round " << round;
    }
}

TEST_F(MbStringRobustTest, FindEachOnCharBoundaryFindsEachFirstMatchAtACharacterStart) {
    for (int round = 0; round < Rounds; ++round) {
        const std::string text = NextText();
        const std::vector<bool> starts = CharStarts(text);
        // Half the rounds give every pattern the same first byte, as block tags have: the
        // backslash, which is also the trail byte of many characters.
        const std::string prefix = round % 2 == 0 ? "\\" : "";
        std::vector<std::string> owned;
        // One to four patterns by turns. Those with the prefix are never empty, while those
        // without it may be.
        for (int i = 0; i < 1 + round % 4; ++i) {
            owned.push_back(std::string(prefix).append(RandomText(FRng, 2)));
        }
        // The views point into the strings, so they are made only after the last push_back, which
        // could have moved the strings.
        const std::vector<std::string_view> patterns(owned.begin(), owned.end());
        std::vector<std::size_t> expected;
        for (const std::string& pattern : owned) {
            // Results stand in the order of the patterns, one for each, and npos marks a pattern
            // that is empty or not found.
            std::size_t first = std::string::npos;
            for (std::size_t i = 0; i < text.size() && !pattern.empty(); ++i) {
                if (starts[i] && text.compare(i, pattern.size(), pattern) == 0) {
                    first = i;
                    break;
                }
            }
            expected.push_back(first);
        }
        ASSERT_EQ(FindEachOnCharBoundary(text, patterns), expected) << "round " << round;
    }
}

TEST_F(MbStringRobustTest, CutPiecesRejoinToTheText) {
    for (int round = 0; round < Rounds; ++round) {
        const std::string text = NextText();
        const std::string separators = RandomText(FRng, 3);
        SCOPED_TRACE(testing::Message() << "round " << round);
        std::string owned = text;
        std::string_view view = text;
        std::string joined;
        // Ends because each turn uses up the token and its separator, so the text shrinks even
        // when the token is empty.
        while (!owned.empty()) {
            const std::string_view previous = view;
            const std::string token = CutToken(owned, separators);
            // The overload for views must cut exactly like the one for strings: same token, same
            // rest.
            ASSERT_EQ(CutToken(view, separators), token);
            ASSERT_EQ(view, owned);
            ASSERT_TRUE(previous.starts_with(token));
            // The walk of a prefix has the same character starts as the walk of the whole.
            const std::vector<bool> starts = CharStarts(previous.substr(0, token.size() + 1));
            for (std::size_t i = 0; i < token.size(); ++i) {
                // A separator value inside a token is allowed only as the second byte of a
                // character.
                ASSERT_FALSE(starts[i] && separators.find(token[i]) != std::string::npos);
            }
            joined += token;
            if (token.size() < previous.size()) {
                // A shorter token means a separator stopped it: that byte must start a character,
                // and exactly this one byte is dropped from the rest. It is added back to joined,
                // so the pieces give the whole text again.
                ASSERT_TRUE(starts[token.size()]);
                ASSERT_NE(separators.find(previous[token.size()]), std::string::npos);
                ASSERT_EQ(view, previous.substr(token.size() + 1));
                joined += previous[token.size()];
            } else {
                ASSERT_TRUE(view.empty());
            }
        }
        EXPECT_EQ(joined, text);
    }
}

// What CutLine leaves: everything after the first LF that starts a character behind the line's
// CR, or nothing.
std::string_view RestAfterLine(std::string_view text, std::size_t lineSize) {
    // The line reached the end without meeting a CR, so nothing is left.
    if (lineSize >= text.size()) {
        return {};
    }
    // The walk starts afresh behind the CR. For "a\rb\nc" the line is a, the bytes behind it are
    // "b\nc" and the rest is c, so b is lost.
    const std::string_view afterCr = text.substr(lineSize + 1);
    const std::vector<bool> starts = CharStarts(afterCr);
    for (std::size_t i = 0; i < afterCr.size(); ++i) {
        if (starts[i] && afterCr[i] == '\n') {
            return afterCr.substr(i + 1);
        }
    }
    return {};
}

TEST_F(MbStringRobustTest, CutLineCutsAtTheFirstCarriageReturnOfTheWalk) {
    for (int round = 0; round < Rounds; ++round) {
        const std::string text = NextText();
        SCOPED_TRACE(testing::Message() << "round " << round);
        std::string owned = text;
        std::string_view view = text;
        while (!owned.empty()) {
            const std::string_view previous = view;
            // The pieces are not joined again as in the token test, because CutLine throws away
            // what stands between the CR and the LF.
            const std::string line = CutLine(owned);
            ASSERT_EQ(CutLine(view), line);
            ASSERT_EQ(view, owned);
            ASSERT_TRUE(previous.starts_with(line));
            const std::vector<bool> starts = CharStarts(previous.substr(0, line.size() + 1));
            for (std::size_t i = 0; i < line.size(); ++i) {
                ASSERT_FALSE(starts[i] && line[i] == '\r');
            }
            if (line.size() < previous.size()) {
                // A line that stops early must stop at a CR that is a character of its own, not
                // the follower of a lead byte.
                ASSERT_TRUE(starts[line.size()] && previous[line.size()] == '\r');
            }
            ASSERT_EQ(view, RestAfterLine(previous, line.size()));
        }
    }
}

// The trimming spelt out: spaces off the front, then whole space characters off the end.
std::string TrimByWalking(std::string_view text) {
    const std::string_view wide = "\x81\x40";
    // The front needs no look at the character starts: the text begins with a whole character, and
    // taking whole ones off keeps it so.
    while (text.starts_with(' ') || text.starts_with(wide)) {
        text.remove_prefix(text.starts_with(' ') ? 1 : 2);
    }
    // Computed after the front is trimmed, so the offsets fit what is left. Cutting at the end
    // does not change the earlier entries.
    const std::vector<bool> starts = CharStarts(text);
    while (true) {
        if (text.ends_with(' ') && starts[text.size() - 1]) {
            text.remove_suffix(1);
        } else if (text.ends_with(wide) && starts[text.size() - 2]) {
            text.remove_suffix(2);
        } else {
            return std::string(text);
        }
    }
}

// The stripping spelt out: pairs off the front, then pairs off the end whose CR starts a
// character.
std::string StripByWalking(std::string_view text) {
    while (text.starts_with("\r\n")) {
        text.remove_prefix(2);
    }
    const std::vector<bool> starts = CharStarts(text);
    // In 0x81 CR LF the lead byte takes the CR as its follower, so this is no pair and stays.
    while (text.ends_with("\r\n") && starts[text.size() - 2]) {
        text.remove_suffix(2);
    }
    return std::string(text);
}

TEST_F(MbStringRobustTest, TrimAndStripRemoveOnlyWholeCharactersAtTheEnds) {
    for (int round = 0; round < Rounds; ++round) {
        const std::string text = NextText();
        SCOPED_TRACE(testing::Message() << "round " << round);
        const std::string trimmed = TrimSpaces(text);
        EXPECT_EQ(trimmed, TrimByWalking(text));
        // Trimming in place, first left and then right, must agree with the single call.
        std::string stepwise = text;
        TrimLeftSpaces(stepwise);
        TrimRightSpaces(stepwise);
        EXPECT_EQ(stepwise, trimmed);

        EXPECT_EQ(StripLineBreaks(text), StripByWalking(text));
        // Ties the combined function to its two halves, with the leading pairs taken off first.
        EXPECT_EQ(StripLineBreaks(text), StripTrailingLineBreaks(StripLeadingLineBreaks(text)));
    }
}

} // namespace
