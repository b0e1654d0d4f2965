// Stems whose pages Windows cannot name are refused before a run: a forbidden character, a page
// named like a device, a page's name past 255 characters.

#include "generate/output_stem.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputStemWindows, StemsWhosePagesWindowsCannotNameAreRefused) {
    const std::string character = "書き出しファイル名に Windows でファイル名に使えない文字 "
                                  "(: * ? \" < > | や制御文字) は使えません: ";
    const auto device = [](const std::string& page, const std::string& stem) {
        return "書き出しファイル名では、ページのファイル名 (" + page +
               ") が Windows のデバイス名になります: " + stem;
    };
    const std::string tooLong =
        "書き出しファイル名が長すぎて、ページのファイル名が 255 文字を超えます: ";
    const std::string longest(247, 'x');
    const struct {
        std::string Stem;
        std::string Problem;
    } cases[] = {
        {"a*b", character + "a*b"},
        {"x?", character + "x?"},
        {"a|b", character + "a|b"},
        {"a\"b", character + "a\"b"},
        {"a<b", character + "a<b"},
        {"a>b", character + "a>b"},
        {"a:b", character + "a:b"},
        {" a\tb ", character + "a\tb"},
        // "com" and "lpt" name no device, but their pages 1 to 9 do.
        {"com", device("com1.html", "com")},
        {"LPT", device("LPT1.html", "LPT")},
        // The part before the first dot is what names a device, on every page.
        {"con.x", device("con.x1.html", "con.x")},
        {"nul .x", device("nul .x1.html", "nul .x")},
        {"aux.", device("aux.1.html", "aux.")},
        {longest + "x", tooLong + longest + "x"},
        {longest, ""},
        {"com1", ""},
        {"comx", ""},
        {"console", ""},
        {"link", ""},
        // "ポ" ends in the byte of "|".
        {"ポ", ""},
        // Trimmed to nothing: the pages are link1.html and on.
        {"　", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp932ToUtf8(OutputStemProblem(Sjis(c.Stem))), c.Problem) << c.Stem;
}

} // namespace
