/*
 * A value is scrambled by writing its bytes as hexadecimal digits, doing the same to those digits,
 * and replacing each digit by a symbol from an alphabet that turns one step per symbol; a leading
 * "_" marks the result. Unscrambling runs the stages backwards. The tests check each stage alone,
 * then whole round trips, then input that cannot be read. ScrambleText reports an alphabet that is
 * too short through an empty optional, which ScrambleValue turns into an error box and an empty
 * text.
 */
#include "platform/cp932.h"
#include "settings/scramble_value.h"
#include "settings/scrambler.h"
#include "ui/test_responder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Sixteen different symbols, one for each hexadecimal digit; the longer alphabet below has 26.
// Neither contains "_", which is what lets that sign serve as a mark.
constexpr std::string_view Alphabet = "Kq3Xm9Tz7RbW2vHe";
constexpr std::string_view LongAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// value() throws when there is no result, so this helper and the next need an alphabet of at least
// sixteen symbols.
std::string Scramble(std::string_view value, std::string_view alphabet = Alphabet) {
    return ScrambleText(value, alphabet, smScramble).value();
}

std::string Unscramble(std::string_view value, std::string_view alphabet = Alphabet) {
    return ScrambleText(value, alphabet, smUnscramble).value();
}

// Gives 257 bytes: "a", then each byte value from 0 to 255 once, including zero bytes and bytes
// that form no valid character.
std::string EveryByteAfterFirst() {
    std::string bytes = "a";
    for (int b = 0; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    return bytes;
}

TEST(ScramblerTest, HexStagesFollowTheWorkedExample) {
    EXPECT_EQ(HexEncode("abc"), "616263");
    // The second stage encodes the digits as characters: "6" is 0x36 and "1" is 0x31, so 61
    // becomes 3631. One byte thus ends up as four digits.
    EXPECT_EQ(HexEncode(HexEncode("abc")), "363136323633");
    EXPECT_EQ(HexEncode(Sjis("あ")), "82A0") << "bytes, not characters";
    EXPECT_EQ(HexDecode("363136323633"), "616263");
    EXPECT_EQ(HexDecode("616263"), "abc");
    EXPECT_EQ(HexDecode("6a6B"), "jk") << "either letter case";
}

TEST(ScramblerTest, HexDecodeKeepsWhatItCannotRead) {
    const struct {
        std::string Text;
        std::string Decoded;
    } cases[] = {
        {"4G41", "4A"},                   // the unreadable pair leaves its first character
        {"414", std::string("A\x04", 2)}, // a last lone digit is a number of its own
        {"G", "G"},                       // a last lone non-digit stays
        {Sjis("あ") + "41", Sjis("あ") + std::string("\x01", 1)}, // a double-byte character is one
        {"", ""},
    };
    // In the double-byte case the character and the "4" form an unreadable pair that leaves the
    // character; the "1" is then a lone digit and becomes byte 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(HexDecode(c.Text), c.Decoded);
    }
}

TEST(ScramblerTest, TheAlphabetTurnsOneStepPerSymbol) {
    // With sixteen symbols, digit d at position i (from 0) gives symbol (d + i) mod 16. Four zeros
    // thus give 0, 1, 2, 3, and F wraps round to 0 at the second step.
    EXPECT_EQ(AlphabetEncode("0000", "0123456789ABCDEF"), "0123");
    EXPECT_EQ(AlphabetEncode("FFFF", "0123456789ABCDEF"), "F012");
    EXPECT_EQ(AlphabetDecode("F012", "0123456789ABCDEF"), "FFFF");
    // A longer alphabet keeps its first 17 symbols from the first turn on.
    EXPECT_EQ(AlphabetEncode("FFFF", LongAlphabet), "PQAB");
    // F is number 15, first P. After one turn the kept symbols run from B to Q and then A, which
    // puts Q at 15; the next turns bring A and B there.
    EXPECT_EQ(AlphabetDecode("PQAB", LongAlphabet), "FFFF");
    // Symbols past the sixteenth stand for numbers of two digits, and strangers for -1.
    EXPECT_EQ(AlphabetDecode("Q", LongAlphabet), "10");
    EXPECT_EQ(AlphabetDecode("Z", LongAlphabet), "19");
    // The number -1 is written as a 32-bit value, which gives eight digits instead of one.
    EXPECT_EQ(AlphabetDecode("!", LongAlphabet), "FFFFFFFF");
}

TEST(ScramblerTest, AbcGivesThirteenSymbolsFromTheAlphabet) {
    const std::string scrambled = Scramble("abc");
    // One mark plus four symbols for each of the three bytes: 1 + 3 * 4 = 13.
    ASSERT_EQ(scrambled.size(), 13u);
    EXPECT_EQ(scrambled.front(), '_');
    for (const char symbol : scrambled.substr(1)) {
        EXPECT_NE(Alphabet.find(symbol), std::string_view::npos) << symbol;
    }
    EXPECT_EQ(Unscramble(scrambled), "abc");
    EXPECT_EQ(Scramble("abc"), scrambled) << "the same value gives the same text";
    EXPECT_NE(Scramble("abc", LongAlphabet), scrambled) << "another alphabet, another text";
}

TEST(ScramblerTest, EveryValueNotBeginningWithUnderscoreComesBack) {
    // None of these begins with "_", because smToggle reads a leading "_" as the sign of a
    // scrambled text and would go the wrong way.
    const std::vector<std::string> values{"a",
                                          "abc",
                                          Sjis("日本語のテキスト"),
                                          "\t",
                                          "\r\n",
                                          "\r",
                                          "\n",
                                          "a\tb\r\nc\nd\re",
                                          std::string("x\0y", 3),
                                          EveryByteAfterFirst(),
                                          Sjis("ソ\\表"),
                                          "a_b"};
    for (const std::string_view alphabet : {Alphabet, LongAlphabet}) {
        for (const std::string& value : values) {
            SCOPED_TRACE(::testing::Message() << alphabet << " / " << HexEncode(value));
            const std::string scrambled = Scramble(value, alphabet);
            EXPECT_EQ(scrambled.size(), 1 + 4 * value.size());
            EXPECT_EQ(Unscramble(scrambled, alphabet), value);
            // Toggling picks the direction from the text itself: the scrambled form goes back to
            // the value, and the value goes to the scrambled form.
            EXPECT_EQ(ScrambleText(scrambled, alphabet, smToggle), value);
            EXPECT_EQ(ScrambleText(value, alphabet, smToggle), scrambled);
            // Without the leading "_" the symbols alone still decode, as no symbol is "_".
            EXPECT_EQ(Unscramble(scrambled.substr(1), alphabet), value);
        }
    }
}

// Here the direction is named explicitly. Toggling is left out, as it would take these plain
// values for scrambled ones.
TEST(ScramblerTest, ValuesBeginningWithUnderscoreComeBackFromScrambleAndUnscramble) {
    for (const std::string& value : std::vector<std::string>{"_", "_abc", "__x", Sjis("_表")}) {
        SCOPED_TRACE(value);
        const std::string scrambled = Scramble(value);
        EXPECT_EQ(scrambled.size(), 1 + 4 * value.size()) << "the underscore is scrambled too";
        EXPECT_EQ(Unscramble(scrambled), value);
    }
}

TEST(ScramblerTest, EqualDigitsInARowGetDifferentSymbols) {
    // "3" is 0x33, which the two hexadecimal stages turn into the digits 3333.
    const std::string scrambled = Scramble("3");
    ASSERT_EQ(scrambled.size(), 5u);
    // Starts after the mark and compares the three neighbouring pairs among the four symbols.
    for (std::size_t i = 1; i + 1 < scrambled.size(); ++i) {
        EXPECT_NE(scrambled[i], scrambled[i + 1]) << i;
    }
}

TEST(ScramblerTest, EmptyValuesAndUnknownModesGiveTheEmptyText) {
    // The empty value is dealt with before the alphabet is examined, so even a five-symbol
    // alphabet gives a result rather than none.
    for (const TScrambleMode mode : {smToggle, smScramble, smUnscramble}) {
        EXPECT_EQ(ScrambleText("", "short", mode), "") << "no complaint about the alphabet";
    }
    EXPECT_EQ(ScrambleText("abc", Alphabet, static_cast<TScrambleMode>(3)), "");
    // Fifteen symbols are one too few. The missing result keeps this failure apart from a valid
    // empty text.
    EXPECT_EQ(ScrambleText("abc", "0123456789ABCDE", smScramble), std::nullopt);
}

TEST(ScramblerTest, TextsOutsideTheAlphabetUnscrambleToSomethingElse) {
    // Unreadable symbols lose information, so scrambling the outcome cannot restore the text. For
    // "!" the eight digits shrink to four bytes and then two, and scrambling two bytes gives nine
    // characters, not one.
    for (const std::string& text : std::vector<std::string>{"_!!", "_Kq3", Sjis("_あいう"), "!"}) {
        SCOPED_TRACE(text);
        const std::string plain = Unscramble(text);
        EXPECT_NE(Scramble(plain), text);
    }
    // A symbol the alphabet lacks stands for FFFFFFFF; the pairs F and F decode to 0xFF bytes
    // which the second stage cannot read and keeps one of.
    EXPECT_EQ(Unscramble("!"), "\xFF\xFF");
}

class ScrambleValueTest : public ::testing::Test {
protected:
    void SetUp() override { InstallTestResponder(&Responder); }
    // Removes the pointer before Responder is destroyed together with the fixture.
    void TearDown() override { InstallTestResponder(nullptr); }
    TTestResponder Responder;
};

TEST_F(ScrambleValueTest, AShortAlphabetShowsTheErrorAndGivesTheEmptyText) {
    for (const TScrambleMode mode : {smToggle, smScramble, smUnscramble}) {
        // Cleared for each mode, so that the count of one below belongs to the current call alone.
        Responder.ClearQuestions();
        EXPECT_EQ(ScrambleValue("abc", "0123456789ABCDE", mode), "");
        ASSERT_EQ(Responder.Questions().size(), 1u);
        EXPECT_EQ(Responder.Questions()[0].Kind, TQuestionKind::ErrorBox);
        EXPECT_EQ(Responder.Questions()[0].Text, "ZTPasswordError!!!");
    }
}

TEST_F(ScrambleValueTest, AnEmptyValueAsksNothingEvenWithAShortAlphabet) {
    // Both the value and the alphabet are empty; the value is looked at first, so no error box
    // appears.
    EXPECT_EQ(ScrambleValue("", "", smScramble), "");
    EXPECT_TRUE(Responder.Questions().empty());
}

TEST_F(ScrambleValueTest, AFullAlphabetScramblesWithoutAQuestion) {
    const std::string scrambled = ScrambleValue(Sjis("パスワード"), Alphabet, smScramble);
    EXPECT_EQ(ScrambleValue(scrambled, Alphabet, smUnscramble), Sjis("パスワード"));
    EXPECT_TRUE(Responder.Questions().empty());
}

} // namespace
