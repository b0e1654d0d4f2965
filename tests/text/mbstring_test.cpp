/*
 * Table-driven checks of string functions that see a text as characters of one or two bytes rather
 * than as plain bytes. The tables use characters whose second byte equals a backslash, an at sign,
 * a CR or a lead byte, so a search that compared bytes alone would give a different answer. Index
 * arguments count from 1, while the search for several patterns reports byte offsets from 0. The
 * cutting functions take an owned string or a view, and both are driven through the same text to
 * see that piece and remainder agree.
 */
#include "text/mbstring.h"

#include "platform/cp932.h"
#include "platform/exception.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Characters whose bytes collide with what the primitives look for.
const std::string A = Sjis("あ");      // 0x82 0xA0
const std::string So = Sjis("ソ");     // 0x83 0x5C: trail byte is the backslash
const std::string Wide = Sjis("　");   // 0x81 0x40: the full-width space
const std::string WideEq = Sjis("＝"); // 0x81 0x81: trail byte is itself a lead byte
const std::string LeadCr = "\x81\r";   // a CR swallowed as a trail byte
const std::string Lead = "\x81";       // a lone lead byte at the end of a text

// The tables below depend on these exact bytes. If Sjis mapped a character differently, their
// cases would no longer collide with a backslash, an at sign or a lead byte, and could pass
// without testing anything.
TEST(MbStringTest, ProbeCharactersHaveTheBytesTheTestsRelyOn) {
    EXPECT_EQ(So, "\x83\x5C");
    EXPECT_EQ(Wide, "\x81\x40");
    EXPECT_EQ(WideEq, "\x81\x81");
}

// The index is a byte position from 1. A byte is a trail byte when an odd run of lead bytes stands
// directly before it: in 81 81 41, byte 2 has one before it and is a trail byte, byte 3 has two
// and starts a character. A lead byte with nothing after it still counts as a start.
TEST(MbStringTest, IsTrailByteFollowsTheParityOfLeadBytes) {
    const struct {
        std::string text;
        int index;
        bool trail;
    } cases[] = {
        {Wide + Wide, 1, false}, {Wide + Wide, 2, true},      {Wide + Wide, 3, false},
        {Wide + Wide, 4, true},  {WideEq + "A", 2, true},     {WideEq + "A", 3, false},
        {Lead, 1, false},        {WideEq + WideEq, 3, false}, {WideEq + Lead, 3, false},
        {"a" + So, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " of " << c.text.size());
        EXPECT_EQ(IsTrailByte(c.text, c.index), c.trail);
    }
}

// The valid range is 1 to the byte count, so an empty text has no valid index at all. Both int
// limits are tried because arithmetic on the index before the range check could overflow.
TEST(MbStringTest, IsTrailByteRejectsIndexesOutsideTheText) {
    const struct {
        std::string text;
        int index;
    } cases[] = {{Wide + Wide, 0}, {Wide + Wide, 5}, {"", 1},        {"", 0},
                 {"ab", INT_MIN},  {"ab", -1},       {"ab", INT_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        try {
            IsTrailByte(c.text, c.index);
            // Reached when the call returns normally; without it, a missing exception would let
            // the case pass.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Illegal Index");
        }
    }
}

// A lead byte cut off at the end counts as one character, so 81 81 81 81 81 has length 3.
TEST(MbStringTest, CharLengthCountsCharacters) {
    const struct {
        std::string text;
        int length;
    } cases[] = {{"", 0},           {"a" + A + "b", 3}, {Lead, 1},
                 {WideEq + "A", 2}, {"ab" + Lead, 3},   {WideEq + WideEq + Lead, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(CharLength(c.text), c.length) << c.text;
    }
}

// The result is a character index from 1, and 0 means not found or an empty pattern. A match has
// to begin at a character start but may end inside a character: 82 is found as the first half of
// the second character in "a" + A. In 81 81 41 the bytes 81 41 do occur, but they begin at a trail
// byte, so the answer is 0.
TEST(MbStringTest, CharPosAnswersACharacterIndexAndNeverMatchesATrailByte) {
    const struct {
        std::string pattern;
        std::string text;
        int pos;
    } cases[] = {
        {"=", "a=b", 2},      {"b", "", 0},         {A, "a" + A + "b", 2},
        {"\x40", Wide, 0},    {"\\", So + "\\", 2}, {"\x40", Wide + "\x40", 2},
        {"\x82", "a" + A, 2}, {"abc", "ab", 0},     {"", "abc", 0},
        {"b", "abab", 2},     {"\x81", WideEq, 1},  {"\x81\x41", WideEq + "A", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharPos(c.pattern, c.text), c.pos) << c.pattern << " in " << c.text;
    }
}

// The range runs from index to index + count - 1 and is then clipped to the text, so positions
// before the first character use up count: index 0 with count 3 covers 0, 1 and 2 and yields "ab"
// from "abc". INT_MAX for both values must not overflow when they are added.
TEST(MbStringTest, CharCopySelectsWholeCharactersInsideTheText) {
    const struct {
        std::string text;
        int index;
        int count;
        std::string copy;
    } cases[] = {
        {"a" + A + "b", 2, 1, A},  {"abc", 1, 0, ""},
        {"abc", 0, 2, "a"},        {"abc", 4, 1, ""},
        {"abc", 2, 99, "bc"},      {"abc", 0, 3, "ab"},
        {"abc", 2, -1, ""},        {"abc", INT_MIN, INT_MAX, ""},
        {"abc", 2, INT_MAX, "bc"}, {"abc", INT_MAX, INT_MAX, ""},
        {"abc", INT_MIN, 3, ""},   {So + "\\", 2, 1, "\\"},
        {"ab" + Lead, 3, 1, Lead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << ", " << c.count);
        EXPECT_EQ(CharCopy(c.text, c.index, c.count), c.copy);
    }
}

// An index below 1 inserts at the front and one past the end appends, so no index is an error.
// With 81 81 41 and index 2 the piece goes in at byte offset 2, between the two characters.
TEST(MbStringTest, CharInsertPutsThePieceBeforeTheIndexedCharacter) {
    const struct {
        std::string text;
        int index;
        std::string result;
    } cases[] = {
        {"ab", 9, "abx"},       {"ab", 0, "xab"},
        {A + "b", 2, A + "xb"}, {"", 1, "x"},
        {"ab", 3, "abx"},       {"ab", INT_MIN, "xab"},
        {"ab", INT_MAX, "abx"}, {WideEq + "A", 2, WideEq + "xA"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        CharInsert("x", text, c.index);
        EXPECT_EQ(text, c.result) << c.index;
    }
}

// A start before the text is moved to the first character and count stays whole, unlike in
// CharCopy: index 0 with count 1 still removes the "a" of "abc". A count of zero or less changes
// nothing, and one reaching past the end removes the rest.
TEST(MbStringTest, CharDeleteRemovesCharactersClippedToTheText) {
    const struct {
        std::string text;
        int index;
        int count;
        std::string result;
    } cases[] = {
        {"abc", 2, 5, "a"},          {"abc", 4, 1, "abc"},
        {"abc", 0, 1, "bc"},         {"a" + A + "b", 2, 1, "ab"},
        {"abc", 2, 0, "abc"},        {"abc", 2, -3, "abc"},
        {"abc", INT_MIN, 1, "bc"},   {"abc", 2, INT_MAX, "a"},
        {"abc", INT_MAX, 1, "abc"},  {"", 1, 1, ""},
        {WideEq + So, 2, 1, WideEq},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        CharDelete(text, c.index, c.count);
        EXPECT_EQ(text, c.result) << c.index << ", " << c.count;
    }
}

// Cuts until the text is empty, through both overloads, and checks that they agree.
std::vector<std::string> CutAllTokens(const std::string& text, std::string_view separators) {
    std::vector<std::string> tokens;
    std::string owned = text;
    std::string_view view = text;
    // The loop ends only if each call shortens the text. An empty token is no sign of the end,
    // since adjacent separators produce one, so the condition tests the remainder instead.
    while (!owned.empty()) {
        tokens.push_back(CutToken(owned, separators));
        EXPECT_EQ(CutToken(view, separators), tokens.back());
        EXPECT_EQ(view, owned);
    }
    EXPECT_TRUE(view.empty());
    return tokens;
}

// The separators are a set of single bytes, not a string: with CR and LF given, "a\r\nb" is cut
// twice and leaves an empty token between. A separator at the very end adds no empty token,
// because nothing remains to be cut. A lead byte can itself be a separator, and its trail byte
// then stays behind as the start of the rest.
TEST(MbStringTest, CutTokenSplitsAtSeparatorBytesOutsideDoubleByteCharacters) {
    using Tokens = std::vector<std::string>;
    const struct {
        std::string text;
        std::string separators;
        Tokens tokens;
    } cases[] = {
        {"a,b,,c", ",", {"a", "b", "", "c"}},
        {",a", ",", {"", "a"}},
        {"a,", ",", {"a"}},
        {"abc", ",", {"abc"}},
        {"a,b", "", {"a,b"}},
        {So + "\\a", "\\", {So, "a"}},
        {"a:b c", " :", {"a", "b", "c"}},
        {"a\r\nb", "\r\n", {"a", "", "b"}},
        {"a" + WideEq + "b", "=", {"a" + WideEq + "b"}},
        {"a" + Wide + "b",
         "\x81",
         {"a", "\x40"
               "b"}},
        {A + "\t" + A, "\t", {A, A}},
        {"ab" + Lead, "\x81", {"ab"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CutAllTokens(c.text, c.separators), c.tokens);
    }
}

TEST(MbStringTest, CutTokenOnAnEmptyTextGivesAnEmptyToken) {
    std::string owned;
    std::string_view view;
    EXPECT_EQ(CutToken(owned, ","), "");
    EXPECT_EQ(CutToken(view, ","), "");
    EXPECT_TRUE(owned.empty());
    EXPECT_TRUE(view.empty());
}

// In 81 81 40 the last two bytes look like a full-width space, but the first two form a character
// and 40 is an at sign, so nothing is trimmed. Tabs, CR and LF are kept, and they also stop the
// trimming of spaces that lie behind them.
TEST(MbStringTest, TrimRemovesOnlyHalfAndFullWidthSpacesAtCharacterBoundaries) {
    const struct {
        std::string text;
        std::string left;
        std::string right;
        std::string both;
    } cases[] = {
        {Wide + " ab " + Wide, "ab " + Wide, Wide + " ab", "ab"},
        {"\tab", "\tab", "\tab", "\tab"},
        {"\x81\x81\x40", "\x81\x81\x40", "\x81\x81\x40", "\x81\x81\x40"},
        {"", "", "", ""},
        {" " + Wide + " ", "", "", ""},
        {"a\r\n ", "a\r\n ", "a\r\n", "a\r\n"},
        {So + " ", So + " ", So, So},
        {"ab" + Lead, "ab" + Lead, "ab" + Lead, "ab" + Lead},
        {"\x40 a", "\x40 a", "\x40 a", "\x40 a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string left = c.text;
        TrimLeftSpaces(left);
        EXPECT_EQ(left, c.left);
        std::string right = c.text;
        TrimRightSpaces(right);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(TrimSpaces(c.text), c.both);
    }
}

// The line ends at a CR, and what lies between that CR and the next LF is lost: "ab\rcd\r\nef"
// gives "ab" and "ef". With no LF left, the whole remainder goes. An LF without a CR before it
// stays in the line, and a CR that is a trail byte does not end one.
TEST(MbStringTest, CutLineTakesTheLineAndDropsUpToTheNextLineFeed) {
    using Lines = std::vector<std::string>;
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"ab\r\ncd", {"ab", "cd"}},
        {"ab\ncd\r\nef", {"ab\ncd", "ef"}},
        {"ab\rcd\r\nef", {"ab", "ef"}},
        {"ab\rcd", {"ab"}},
        {"ab", {"ab"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"\r\n\r\na", {"", "", "a"}},
        {LeadCr + "x\r\ny", {LeadCr + "x", "y"}},
        {"\x81\n\r\nz", {"\x81\n", "z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Lines lines;
        std::string owned = c.text;
        std::string_view view = c.text;
        while (!owned.empty()) {
            lines.push_back(CutLine(owned));
            EXPECT_EQ(CutLine(view), lines.back());
            EXPECT_EQ(view, owned);
        }
        EXPECT_TRUE(view.empty());
        EXPECT_EQ(lines, c.lines);
    }
}

// A pair counts only if its CR starts a character. In 81 0D 0A the CR belongs to the character
// before it and the ending stays, while in 81 81 0D 0A the second 81 is already a trail byte, so
// the pair is removed. Pairs inside the text are kept.
TEST(MbStringTest, StripLineBreaksRemovesOnlyWholeCrLfPairsAtTheEnds) {
    const struct {
        std::string text;
        std::string leading;
        std::string trailing;
        std::string both;
    } cases[] = {
        {"\r\n\r\nab\r\ncd\r\n\r\n", "ab\r\ncd\r\n\r\n", "\r\n\r\nab\r\ncd", "ab\r\ncd"},
        {"\r\n", "", "", ""},
        {"\r\n\r\n", "", "", ""},
        {"\nab\n", "\nab\n", "\nab\n", "\nab\n"},
        {"ab\r\n\n", "ab\r\n\n", "ab\r\n\n", "ab\r\n\n"},
        {"\r\rab", "\r\rab", "\r\rab", "\r\rab"},
        {"\n\r\n", "\n\r\n", "\n", "\n"},
        {"\r\r\n", "\r\r\n", "\r", "\r"},
        {"ab" + LeadCr + "\n", "ab" + LeadCr + "\n", "ab" + LeadCr + "\n", "ab" + LeadCr + "\n"},
        {"ab" + WideEq + "\r\n", "ab" + WideEq + "\r\n", "ab" + WideEq, "ab" + WideEq},
        {LeadCr + "\n\r\n", LeadCr + "\n\r\n", LeadCr + "\n", LeadCr + "\n"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StripLeadingLineBreaks(c.text), c.leading);
        EXPECT_EQ(StripTrailingLineBreaks(c.text), c.trailing);
        EXPECT_EQ(StripLineBreaks(c.text), c.both);
        const std::string_view view = StripLineBreaksView(c.text);
        EXPECT_EQ(view, c.both);
        // The view must point into the caller's text rather than at a copy; an empty view may
        // point anywhere.
        EXPECT_TRUE(view.empty() || (view.data() >= c.text.data() &&
                                     view.data() + view.size() <= c.text.data() + c.text.size()));
    }
}

// Tags of several blocks are looked for together; each must land where CharPos would put it.
TEST(MbStringTest, FindEachOnCharBoundarySkipsTrailBytesForEveryPattern) {
    // Results are byte offsets from 0, in the order of the patterns, with npos for a pattern that
    // is empty or not found. In the first case "<a" also occurs at offset 1, but that byte is the
    // trail of 81, so the search has to go on to offset 5.
    constexpr std::size_t none = std::string::npos;
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string_view> patterns;
        std::vector<std::size_t> found;
    } cases[] = {
        {"one first byte, the first candidate a trail byte", "\x81<a<b<a", {"<a", "<b"}, {5, 3}},
        {"first bytes differ, odd and even runs of lead bytes",
         "\x81\x81\x81"
         "ab\x81"
         "a",
         {"a", "b",
          "\x81"
          "a",
          ""},
         {none, 4, 2, none}},
        {"a candidate behind one that was a trail byte", "\x81\x81<", {"\x81<", "<"}, {none, 2}},
        {"runs of lead bytes between candidates", "\x81<\x81\x81<\x81<<", {"<"}, {4}},
        {"the same pattern twice", "xa", {"a", "a"}, {1, 1}},
        {"a full-width character holding the pattern's bytes",
         WideEq + "=" + WideEq,
         {"\x81="},
         {none}},
        {"nothing asked", "abc", {}, {}},
        {"empty text", "", {"a", "<b"}, {none, none}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindEachOnCharBoundary(c.text, c.patterns), c.found);
    }
}

} // namespace
