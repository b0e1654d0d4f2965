#include "batch/console.h"

#include "../text/random_text.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(ConsoleTextTest, Utf8WithLfAlone) {
    // "ソ" is 83 5C, "表" 95 5C: their second bytes are the ASCII backslash.
    const struct {
        std::string Cp932;
        std::string Utf8;
    } cases[] = {
        {"", ""},
        {Sjis("書き出しました[a/b]\r\n"), "書き出しました[a/b]\n"},
        {Sjis("できませんでした\r\n\r\n[x]"), "できませんでした\n\n[x]"},
        // Lone CRs and LFs stay as they are.
        {"a\rb\nc\r", "a\rb\nc\r"},
        {"\r\r\n", "\r\n"},
        // A trail byte below 0x80 belongs to its character, not to an ASCII run.
        {Sjis("ソ\\表") + "x", "ソ\\表x"},
        // Bytes that are no character keep their lossless form.
        {"a\x81", Cp932ToUtf8("a\x81")},
        {"\x83\r\n", Cp932ToUtf8("\x83") + "\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToConsoleText(c.Cp932), c.Utf8) << c.Utf8;
}

TEST(ConsoleTextTest, AgreesWithConvertingTheWholeText) {
    std::mt19937 rng(13);
    for (int round = 0; round < 5000; ++round) {
        const std::string text = RandomText(rng, 40);
        std::string whole = Cp932ToUtf8(text);
        // CR LF to LF afterwards: in UTF-8 a CR is never part of another character.
        for (std::size_t at = 0; (at = whole.find("\r\n", at)) != std::string::npos;)
            whole.erase(at, 1);
        ASSERT_EQ(ToConsoleText(text), whole) << testing::PrintToString(text);
    }
}

} // namespace
