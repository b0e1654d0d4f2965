#include "text/escape.h"

#include "random_text.h"
#include "text/mbstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

struct TCodecCase {
    std::string text;
    std::string result;
    std::string markerTemplate = {};
    int number = 0;
};

TEST(EscapeLineBreaksTest, WritesMarkersForPairsAndTabsAndDropsOuterPairs) {
    const TCodecCase cases[] = {
        {"ab\r\ncd", "ab##CRLF##cd"},
        {"a\tb", "a##TAB##b"},
        {"\r\nab\r\n\r\ncd\r\n", "ab##CRLF####CRLF##cd"},
        {"ab\ncd", "ab\ncd"},
        {"\r\n", ""},
        {"\t\r\n", "##TAB##"},
        {"\tCRLF##", "##TAB##CRLF##"},
        {"a\r\nb\tc", "a##CRLF2##b##TAB2##c", "", 2},
        {"a\r\nb\tc", "a##CRLF-1##b##TAB-1##c", "", -1},
        {"a\r\nb\r\nc", "a[7]b[7]c", "[{$cnt}]", 7},
        {"a\r\nb", "a<>b", "<{$Cnt}>", 0},
        {"\x81\r\n\t", "\x81\r\n##TAB##"},
        {"\x81\x81\r\n", "\x81\x81"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EscapeLineBreaks(c.text, c.markerTemplate, c.number), c.result);
    }
}

TEST(UnescapeLineBreaksTest, TurnsMarkersBackCaseSensitively) {
    const TCodecCase cases[] = {
        {"ab##CRLF####CRLF##cd", "ab\r\n\r\ncd"},
        {"##CRLF##ab##CRLF##", "ab"},
        {"ab##crlf##cd", "ab##crlf##cd"},
        {"a###TAB##b", "a#\tb"},
        // The CRLF step runs first and takes the tail of the TAB marker with it.
        {"##TAB##CRLF##", "##TAB"},
        {"##CRLF##\tx##TAB##", "\tx\t"},
        {"a##CRLF2##b##TAB2##c##CRLF##", "a\r\nb\tc##CRLF##", "", 2},
        {"a[7]b[7]c", "a\r\nb\r\nc", "[{$cnt}]", 7},
        {"##TAB##\r\n##TAB##", "\t\r\n\t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UnescapeLineBreaks(c.text, c.markerTemplate, c.number), c.result);
    }
}

// The one-pass form used for stored pages gives the bytes of the stepwise one, after whatever
// the buffer already held.
TEST(EscapeLineBreaksTest, OnePassEqualsTheSteps) {
    std::mt19937 rng(7);
    for (int round = 0; round < 5000; ++round) {
        const std::string text = RandomText(rng, round % 10 == 0 ? 1000 : 40);
        std::string out = "kept=";
        AppendEscapedLineBreaks(out, text);
        ASSERT_EQ(out, "kept=" + EscapeLineBreaks(text)) << testing::PrintToString(text);
    }
    for (const std::string text : {"", "\r\n", "\r\n\r\n", "\x81\r\n", "\x81\x81\r\n", "a\x81\t\t",
                                   "\r\na\r\n\tb\r\n\r\n"}) {
        std::string out;
        AppendEscapedLineBreaks(out, text);
        EXPECT_EQ(out, EscapeLineBreaks(text)) << testing::PrintToString(text);
    }
}

// Without '#' in the text no marker can be faked, so the round trip gives back the text without
// its outer CR LF pairs, whatever else it holds.
TEST(EscapeLineBreaksTest, RoundTripKeepsEverythingButOuterPairs) {
    std::mt19937 rng(42);
    for (int round = 0; round < 3000; ++round) {
        std::string text = RandomText(rng, round % 10 == 0 ? 1000 : 40);
        std::replace(text.begin(), text.end(), '#', 'x');
        const std::string escaped = EscapeLineBreaks(text);
        SCOPED_TRACE(testing::Message() << "round " << round);
        EXPECT_EQ(UnescapeLineBreaks(escaped), StripLineBreaks(text));
        EXPECT_EQ(CharPos("\r\n", escaped), 0);
        EXPECT_EQ(CharPos("\t", escaped), 0);
        EXPECT_EQ(UnescapeLineBreaks(EscapeLineBreaks(text, "<{$CNT}>", 31), "<{$CNT}>", 31),
                  StripLineBreaks(text));
    }
}

} // namespace
