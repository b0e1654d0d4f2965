#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::string RoundTrip(const std::string& bytes) {
    return Utf8ToCp932(Cp932ToUtf8(bytes));
}

std::string Hex(const std::string& s) {
    std::string out;
    char buf[4];
    for (unsigned char c : s) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    return out;
}

TEST(Cp932, LeadBytesAreExactlyTheTwoRanges) {
    for (int b = 0; b < 256; ++b) {
        const bool expected = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(b)), expected) << b;
    }
}

TEST(Cp932, EveryByteAloneSurvivesTheRoundTrip) {
    for (int b = 0; b < 256; ++b) {
        const std::string s(1, static_cast<char>(b));
        EXPECT_EQ(RoundTrip(s), s) << Hex(s);
    }
}

// Paths of plain ASCII reach the file system without a conversion, which is only right while
// every ASCII byte is its own UTF-8 form (the backslash and the tilde included).
TEST(Cp932, AsciiIsSpelledAlikeInUtf8) {
    std::string ascii;
    for (int b = 1; b < 0x80; ++b)
        ascii += static_cast<char>(b);
    EXPECT_EQ(Hex(Cp932ToUtf8(ascii)), Hex(ascii));
}

TEST(Cp932, EveryLeadByteWithEveryFollowerSurvives) {
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(static_cast<unsigned char>(lead)))
            continue;
        for (int trail = 0; trail < 256; ++trail) {
            const std::string s{static_cast<char>(lead), static_cast<char>(trail)};
            ASSERT_EQ(RoundTrip(s), s) << Hex(s);
            // Also inside a text, where a wrong boundary would shift what follows.
            const std::string framed = "a" + s + "b";
            ASSERT_EQ(RoundTrip(framed), framed) << Hex(framed);
        }
    }
}

TEST(Cp932, TruncatedLeadByteAtTheEndSurvives) {
    for (const std::string s : {"\x81", "abc\x83", "\x83\x5C\xE0"})
        EXPECT_EQ(RoundTrip(s), s) << Hex(s);
}

TEST(Cp932, RandomByteStringsSurvive) {
    std::mt19937 rng(932);
    for (int round = 0; round < 2000; ++round) {
        std::string s(rng() % 64, '\0');
        for (char& c : s)
            c = static_cast<char>(rng() & 0xFF);
        ASSERT_EQ(RoundTrip(s), s) << Hex(s);
    }
}

// The UTF-16 units as UTF-8, for the units of the Basic Multilingual Plane that are all a
// CP932 text decodes to.
std::string Utf8OfUnits(const std::u16string& units) {
    std::string out;
    for (const char16_t u : units) {
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | u >> 6);
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | u >> 12);
            out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::u16string Utf16(const std::string& cp932, TLineBreaks breaks = TLineBreaks::Keep) {
    std::u16string units(cp932.size(), u'\0');
    units.resize(Cp932ToUtf16(cp932, units.data(), breaks));
    return units;
}

// The editors take texts in UTF-16 straight from the bytes: the same characters, raw bytes
// kept the same way, as the UTF-8 form.
TEST(Cp932, Utf16FormIsTheUtf8FormsCharacters) {
    std::vector<std::string> texts;
    for (int b = 0; b < 256; ++b)
        texts.emplace_back(1, static_cast<char>(b));
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        std::string all;
        for (int trail = 0; trail < 256; ++trail)
            all.append("a").append(1, static_cast<char>(lead)).append(1, static_cast<char>(trail));
        texts.push_back(all + static_cast<char>(lead));
    }
    std::mt19937 rng(16);
    for (int round = 0; round < 500; ++round) {
        std::string s(rng() % 64, '\0');
        for (char& c : s)
            c = static_cast<char>(rng() & 0xFF);
        texts.push_back(s);
    }
    for (const std::string& text : texts)
        ASSERT_EQ(Hex(Utf8OfUnits(Utf16(text))), Hex(Cp932ToUtf8(text))) << Hex(text);
}

TEST(Cp932, Utf16FormMakesEveryLineBreakOneLineFeed) {
    const struct {
        std::string Bytes;
        std::u16string Lines;
    } cases[] = {
        {"a\r\nb", u"a\nb"},
        {"a\rb\nc\r", u"a\nb\nc\n"},
        {"\r\r\n\n", u"\n\n\n"},
        // A lead byte before a break takes no break as its trail byte.
        {"\x82\r\n\x82\xA0\r", u"\uF782\n\u3042\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16(c.Bytes, TLineBreaks::AsLineFeeds), c.Lines) << Hex(c.Bytes);
        EXPECT_EQ(Utf8OfUnits(Utf16(c.Bytes)), Cp932ToUtf8(c.Bytes)) << Hex(c.Bytes);
    }
}

TEST(Cp932, KnownCharactersMapToTheirUnicodeForms) {
    struct Case {
        std::string cp932;
        std::string utf8;
    };
    const Case cases[] = {
        {"\x83\x5C", "ソ"}, {"\x81\x81", "＝"}, {"\x81\x40", "　"}, {"\x82\xA0", "あ"},
        {"\x5C", "\\"},     {"\x7E", "~"},      {"\xB1", "ｱ"},      {"\x93\xFA\x96\x7B", "日本"},
        {"\x87\x40", "①"},  {"abc", "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << Hex(c.cp932);
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
    }
}

TEST(Cp932, CharactersWithoutACp932FormBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp932("a😀b"), "a?b");
    EXPECT_EQ(Utf8ToCp932("\xC3"), "?");         // truncated UTF-8
    EXPECT_EQ(Utf8ToCp932("\xED\xA0\x80"), "?"); // an encoded surrogate
    EXPECT_EQ(Utf8ToCp932("〜"), "\x81\x60");    // the wave dash input methods type
}

TEST(Cp932, SjisTurnsLiteralsIntoCp932) {
    EXPECT_EQ(Sjis("リンク集を作成しますか？"),
              "\x83\x8A\x83\x93\x83\x4E\x8F\x57\x82\xF0\x8D\xEC\x90\xAC\x82\xB5\x82\xDC\x82\xB7"
              "\x82\xA9\x81\x48");
}

} // namespace

namespace {

TEST(Cp932Validity, CharactersAreWhatTheCodePageAssigns) {
    const struct {
        std::string Text;
        std::size_t FirstBad;
    } cases[] = {
        {"", std::string::npos},
        {std::string("a\0b", 3), std::string::npos},
        {Sjis("日本語ｶﾀｶﾅ、①Ⅰ㈱"), std::string::npos},
        // Both forms of the IBM extensions, a user-defined character, "ソ" with its "\".
        {"\xFA\x40\xED\x40\xF0\x40\x83\x5C", std::string::npos},
        {"abcdefghij\x80", 10},
        {"a\xA0", 1},
        {"\xFD", 0},
        {"\x82\xA0\x81", 2},   // a lead byte at the end
        {"\x82\xA0\x81,x", 2}, // a lead byte before a comma
        {"\x85\x40", 0},       // a row the code page leaves empty
        {"\xEF\xBB\xBF"
         "abc",
         0}, // the UTF-8 byte-order mark
        {"\x81\x81\x40\x81", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindNonCp932(c.Text), c.FirstBad) << testing::PrintToString(c.Text);
    EXPECT_EQ(FindNonCp932("\x80xyz\x80", 1), 4u);
    EXPECT_EQ(Cp932CharLength("\x88\x9F", 0), 2);
    EXPECT_EQ(Cp932CharLength("\xB1", 0), 1);
    EXPECT_EQ(Cp932CharLength("\x88", 0), 0);
}

TEST(Cp932Validity, UnmappedCharactersAreToldWhere) {
    std::vector<std::size_t> unmapped;
    EXPECT_EQ(Utf8ToCp932("a😀日é\xFF", unmapped), "a?\x93\xFA??");
    EXPECT_EQ(unmapped, (std::vector<std::size_t>{1, 4, 5}));
}

} // namespace
