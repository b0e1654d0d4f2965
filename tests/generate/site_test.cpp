/*
 * Checks both directions of a site line's folder: ParseSiteLine cuts a line into fields and puts
 * the running folder in place of its placeholder, and DisplayFolder turns such a folder back into
 * the placeholder form. A table of lines covers the cutting, a second one the display, and the
 * last test runs a parsed folder through both. Texts are compared as CP932 bytes, since a comma or
 * brace may be the second half of a character.
 */
#include "generate/site.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace {

// Ends in the delimiter because expansion adds none: "{$RunningFolder}out" becomes "/r/" plus
// "out", "/r/out".
constexpr std::string_view Running = "/r/";

struct TParseCase {
    const char* Title;
    std::string Line;
    std::string Name;
    std::string URL;
    std::string Exp;
    std::string Folder;
    // What follows the fourth comma, uncut: "a,b,c,d,e,f" leaves "e,f". With fewer commas it is
    // empty.
    std::string Rest;
};

// A failing case is reported by its title, not as a dump of the structure's bytes.
void PrintTo(const TParseCase& c, std::ostream* out) {
    *out << c.Title;
}

class ParseSiteLineTest : public ::testing::TestWithParam<TParseCase> {};

TEST_P(ParseSiteLineTest, CutsFourFieldsAndKeepsTheRest) {
    const TParseCase& c = GetParam();
    // Filled beforehand, so a case with an empty Rest also proves that the old text is
    // overwritten.
    std::string rest = "untouched";
    const TZTTombolaRec site = ParseSiteLine(c.Line, Running, &rest);
    EXPECT_EQ(site.Name, c.Name);
    EXPECT_EQ(site.URL, c.URL);
    EXPECT_EQ(site.Exp, c.Exp);
    EXPECT_EQ(site.Folder, c.Folder);
    EXPECT_EQ(rest, c.Rest);
    // Without a place for the rest the fields come out the same.
    const TZTTombolaRec again = ParseSiteLine(c.Line, Running);
    EXPECT_EQ(again.Folder, c.Folder);
    EXPECT_EQ(again.Name, c.Name);
}

// Titles become test names through the lambda at the end, so each must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseSiteLineTest,
    ::testing::Values(
        TParseCase{"TwoFields", "a,b", "a", "b", "", "", ""},
        TParseCase{"Blank", "", "", "", "", "", ""},
        TParseCase{"OnlyCommas", ",,,,", "", "", "", "", ""},
        TParseCase{"RestAfterFourthComma", "a,b,c,d,e,f", "a", "b", "c", "d", "e,f"},
        TParseCase{"SpacesStay", " a ,b", " a ", "b", "", "", ""},
        TParseCase{"PlaceholderExpands", "A,U,D,{$RunningFolder}out,x", "A", "U", "D", "/r/out",
                   "x"},
        TParseCase{"AnyLetterCase", "a,b,c,{$runningfolder}x{$RUNNINGFOLDER}", "a", "b", "c",
                   "/r/x/r/", ""},
        TParseCase{"OnlyTheFolderExpands", "{$RunningFolder},{$RunningFolder},{$RunningFolder},d",
                   "{$RunningFolder}", "{$RunningFolder}", "{$RunningFolder}", "d", ""},
        // 0x81 takes the comma after it as its trail byte, so that comma does not cut.
        TParseCase{"CommaAsTrailByte", "\x81,b,c", "\x81,b", "c", "", "", ""},
        // Nor does a placeholder start on a trail byte.
        TParseCase{"PlaceholderAfterLeadByte", "a,b,c,\x81{$RunningFolder}", "a", "b", "c",
                   "\x81{$RunningFolder}", ""},
        TParseCase{"DoubleByteFields", Sjis("ソ,表,説明,{$RunningFolder}出力"), Sjis("ソ"),
                   Sjis("表"), Sjis("説明"), "/r/" + Sjis("出力"), ""}),
    [](const ::testing::TestParamInfo<TParseCase>& param) { return param.param.Title; });

TEST(ParseSiteLine, InsertedFolderIsNotSearchedAgain) {
    // The running folder holds the placeholder itself; searching the inserted text again would
    // expand it a second time.
    const TZTTombolaRec site =
        ParseSiteLine("a,b,c,{$RunningFolder}x", "{$RunningFolder}/", nullptr);
    EXPECT_EQ(site.Folder, "{$RunningFolder}/x");
    EXPECT_EQ(ParseSiteLine("a,b,c,{$RunningFolder}x", "").Folder, "x");
}

struct TDisplayCase {
    std::string Folder;
    std::string RunningFolder;
    std::string Shown;
};

TEST(DisplayFolder, PutsThePlaceholderBack) {
    // A match may lie anywhere and ignores letter case, full-width letters included. In "/r/r/"
    // the first match uses up the middle slash, so "r/" stays. An empty running folder changes
    // nothing.
    const TDisplayCase cases[] = {
        {"/r/out", "/r/", "{$RunningFolder}out"},
        {"/R/out", "/r/", "{$RunningFolder}out"},
        {"/x/r/", "/r/", "/x{$RunningFolder}"},
        {"/r/r/", "/r/", "{$RunningFolder}r/"},
        {Sjis("／Ａ／out"), Sjis("／ａ／"), "{$RunningFolder}out"},
        {"", "/r/", ""},
        {"/r/out", "", "/r/out"},
        {"/q/out", "/r/", "/q/out"},
    };
    for (const TDisplayCase& c : cases)
        EXPECT_EQ(DisplayFolder(c.Folder, c.RunningFolder), c.Shown) << c.Folder;
}

TEST(DisplayFolder, FullPathAndPlaceholderLookTheSame) {
    // Both spellings parse to "/r/out", so the display can't tell which one was typed.
    const std::string typed = ParseSiteLine("a,b,c,/r/out", Running).Folder;
    const std::string placeholder = ParseSiteLine("a,b,c,{$RunningFolder}out", Running).Folder;
    EXPECT_EQ(typed, placeholder);
    EXPECT_EQ(DisplayFolder(typed, Running), "{$RunningFolder}out");
}

} // namespace
