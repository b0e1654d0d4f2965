/*
 * Checks how input bytes are recognised as UTF-8 or CP932 and turned into CP932 text. One test
 * collects a large body of CP932 text, from the literals of the test sources, example files and
 * generated lines, and demands that automatic detection leaves it untouched. The others fix the
 * results for chosen inputs, including the lines where characters were lost, and the bounds of
 * valid UTF-8. Validity alone does not decide: some CP932 texts are valid UTF-8 as well and must
 * still be kept as they are.
 */
#include "text/utf8_input.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR LF pairs as they are stored. A file that cannot be opened gives an empty
// string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The string literals of a source file that hold more than ASCII: the Japanese texts of the
// tests, as the code writes them before Sjis turns them into CP932.
std::vector<std::string> JapaneseLiterals(const std::string& source) {
    std::vector<std::string> literals;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source.compare(i, 2, "//") == 0) {
            // Comments are skipped so that a quote mark inside one does not open a literal. The
            // loop's own increment then steps past the line feed.
            i = source.find('\n', i);
            if (i == std::string::npos)
                break;
            continue;
        }
        if (source[i] == '\'') {
            // A character literal ('"' among them) is stepped over whole.
            const std::size_t close = source.find('\'', i + (source[i + 1] == '\\' ? 3 : 2));
            // The search for the closing quote starts behind the content: at i + 2 for a plain
            // character, at i + 3 after a backslash, so that an escaped quote is not taken for the
            // end.
            i = close == std::string::npos ? source.size() : close;
            continue;
        }
        if (source[i] != '"')
            continue;
        std::string literal;
        for (++i; i < source.size() && source[i] != '"' && source[i] != '\n'; ++i) {
            // An escape is copied as written, backslash included, so an escaped quote does not end
            // the literal and "\r\n" stays four characters.
            if (source[i] == '\\')
                literal += source[i++];
            literal += source[i];
        }
        // The cast is needed because char may be signed, and bytes from 0x80 up would then compare
        // as negative.
        if (std::ranges::any_of(literal,
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            literals.push_back(literal);
    }
    return literals;
}

// Lines of kana, kanji and half-width kana, drawn at random from their rows.
std::string GeneratedLines(std::mt19937& rng, int lines) {
    // Both bounds are inclusive. A code above 0xFF is written as two bytes, high byte first, and a
    // smaller one as a single byte.
    struct TRange {
        unsigned First, Last;
    };
    const TRange ranges[] = {{0x829F, 0x82F1}, {0x8340, 0x8396}, {0x889F, 0x9872},
                             {0x989F, 0x9FFC}, {0xE040, 0xEAA4}, {0xA1, 0xDF}};
    std::string text;
    for (int line = 0; line < lines; ++line) {
        // This is the number of draws, 1 to 40. Taking rng() directly with a remainder gives the
        // same texts on every platform, which the standard distributions do not promise.
        const int length = 1 + static_cast<int>(rng() % 40);
        for (int k = 0; k < length; ++k) {
            const TRange& range = ranges[rng() % std::size(ranges)];
            const unsigned code =
                range.First + static_cast<unsigned>(rng() % (range.Last - range.First + 1));
            std::string character;
            if (code > 0xFF)
                character = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            else
                character = {static_cast<char>(code)};
            // Codes between the rows' characters are no characters; they are drawn again.
            if (Cp932CharLength(character, 0) == static_cast<int>(character.size()))
                text += character;
        }
        text += line % 3 == 0 ? "\r\n" : ",";
    }
    return text;
}

TEST(Utf8Input, Cp932TextsAreNeverTakenForUtf8) {
    std::vector<std::string> corpus;
    const fs::path root = QUASTOR_SOURCE_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(root / "tests")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h")
            continue;
        std::string file;
        for (const std::string& literal : JapaneseLiterals(ReadBytes(entry.path()))) {
            corpus.push_back(Sjis(literal));
            // Besides standing alone, the literals of one file are joined into a longer text. A
            // file without such literals adds an empty text, which must not read as UTF-8 either.
            file += corpus.back() + "\r\n";
        }
        corpus.push_back(file);
    }
    // Guards against a scan that found next to nothing, in which case the checks below would pass
    // without proving much.
    ASSERT_GT(corpus.size(), 500u);
    for (const char* example : {"examples/sites.vqk", "examples/vqkTemplate.tmpl"})
        corpus.push_back(ReadBytes(root / example));
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round)
        corpus.push_back(GeneratedLines(rng, 1 + round % 30));
    // Half-width kana that are valid UTF-8 as well ("ﾃｩ" is "é"), and every character the code
    // page has.
    corpus.push_back("\xC3\xA9\xC3\xA9\xCE\xA9\r\n\xC2\xA9");
    std::string everyCharacter;
    // Codes below 0x100 stand for single bytes, so just the low half of the pair is tried; from
    // there on both bytes must form one character.
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        const std::string pair{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        if (code < 0x100) {
            if (Cp932CharLength(pair.substr(1), 0) == 1)
                everyCharacter += pair.substr(1);
        } else if (IsLeadByte(pair[0]) && Cp932CharLength(pair, 0) == 2) {
            everyCharacter += pair;
        }
    }
    corpus.push_back(everyCharacter);

    for (const std::string& text : corpus) {
        // A text that is not proper CP932 would make the following checks meaningless, so the test
        // stops here.
        ASSERT_EQ(FindNonCp932(text), std::string::npos) << Cp932ToUtf8(text);
        EXPECT_FALSE(ReadsAsUtf8(text)) << Cp932ToUtf8(text);
        const TTextInput input = DecodeTextInput(text, TInputEncoding::Auto);
        EXPECT_FALSE(input.Converted);
        EXPECT_EQ(input.Text, text);
    }
}

// One input with the encoding asked for and the expected outcome. LossyLines holds line numbers
// from 1, one entry per line however many characters it lost.
struct TDecodeCase {
    const char* Name;
    std::string Bytes;
    TInputEncoding Encoding;
    std::string Text; // UTF-8 literal turned into CP932 by the test
    bool Converted;
    std::vector<int> LossyLines;
};

// GoogleTest finds this function through the argument's type and prints the name instead of the
// raw bytes of the object.
void PrintTo(const TDecodeCase& c, std::ostream* os) {
    *os << c.Name;
}

class DecodeTextInputTest : public ::testing::TestWithParam<TDecodeCase> {};

TEST_P(DecodeTextInputTest, ConvertsWhatReadsAsUtf8) {
    const TDecodeCase& c = GetParam();
    const TTextInput input = DecodeTextInput(c.Bytes, c.Encoding);
    // Compared as UTF-8 first so that a failure is readable. The byte comparison below is still
    // needed, because CP932 has different codes for some identical characters.
    EXPECT_EQ(Cp932ToUtf8(input.Text), Cp932ToUtf8(Sjis(c.Text)));
    EXPECT_EQ(input.Text, Sjis(c.Text));
    EXPECT_EQ(input.Converted, c.Converted);
    EXPECT_EQ(input.LossyLines, c.LossyLines);
}

// In the lossy case CR LF, LF and CR each end one line, so the lines with lost characters are 2, 4
// and 6. UTF-8 asked for explicitly reports a conversion even for plain ASCII, which automatic
// detection does not. CP932 text read as UTF-8 loses each of its four bytes to a question mark.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeTextInputTest,
    ::testing::Values(
        TDecodeCase{"Utf8",
                    "サイト,http://a.jp/,説明,/srv/ａ\r\n",
                    TInputEncoding::Auto,
                    "サイト,http://a.jp/,説明,/srv/ａ\r\n",
                    true,
                    {}},
        TDecodeCase{"Utf8WithByteOrderMark",
                    "\xEF\xBB\xBF"
                    "a,b\r\nｶﾅ,c",
                    TInputEncoding::Auto,
                    "a,b\r\nｶﾅ,c",
                    true,
                    {}},
        TDecodeCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", TInputEncoding::Auto, "", true, {}},
        TDecodeCase{"LossyLinesByEveryLineBreak",
                    "日本\r\né\nx\rΩ😀\r\n\r\n😀😀",
                    TInputEncoding::Auto,
                    "日本\r\n?\nx\rΩ?\r\n\r\n??",
                    true,
                    {2, 4, 6}},
        TDecodeCase{
            "AsciiStaysAsItIs", "a,b,c,d\r\n", TInputEncoding::Auto, "a,b,c,d\r\n", false, {}},
        TDecodeCase{
            "Utf8ToldOnAsciiIsTheSame", "a,b\r\n", TInputEncoding::Utf8, "a,b\r\n", true, {}},
        TDecodeCase{"Utf8ToldOnCp932LosesItsCharacters",
                    Sjis("\r\n漢字"),
                    TInputEncoding::Utf8,
                    "\r\n????",
                    true,
                    {2}},
        TDecodeCase{
            "Cp932ToldKeepsUtf8Bytes", "説", TInputEncoding::Cp932, Cp932ToUtf8("説"), false, {}},
        TDecodeCase{"InvalidUtf8StaysCp932",
                    "サイト\x81",
                    TInputEncoding::Auto,
                    Cp932ToUtf8("サイト\x81"),
                    false,
                    {}}),
    [](const ::testing::TestParamInfo<TDecodeCase>& param) {
        // Becomes part of the test's name, so names must be unique and made of letters and digits.
        return std::string(param.param.Name);
    });

// U+FFFF and U+10FFFF are the last code points of the three-byte and four-byte forms and both
// count as valid. A bad byte must also be found behind eight good ones.
TEST(Utf8Input, ValidityFollowsTheStandard) {
    for (const char* valid : {"", "a", "é", "日本", "😀", "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF"})
        EXPECT_TRUE(IsValidUtf8(valid)) << valid;
    // Overlong forms, surrogates, beyond U+10FFFF, cut short, a lone continuation byte.
    for (const char* invalid : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                "\xE6\x97", "\x80", "abcdefgh\xFF"})
        EXPECT_FALSE(IsValidUtf8(invalid)) << testing::PrintToString(std::string(invalid));
}

} // namespace
