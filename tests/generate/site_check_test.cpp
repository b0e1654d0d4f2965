#include "generate/site_check.h"

#include "docs/set_file.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/folder_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

struct TCheckCase {
    const char* Name;
    // CP932 bytes.
    std::string SiteList;
    // "line:E" or "line:W" per finding, in order, with "@column" where the finding has one;
    // line 0 is the templates.
    std::vector<std::string> Expected;
    int Links = 1;
    std::string PageTemplate = "<p>{$Links}</p>";
    std::string LinkTemplate = "<a href=\"{$URL}\">{$Name}</a>";
    bool Memory = false;
};

const std::string Abc = "A,http://a.jp/,,{$RunningFolder}A\r\nB,http://b.jp/,,{$RunningFolder}B\r\n"
                        "C,http://c.jp/,,{$RunningFolder}C\r\n";

// Japanese sites as the window saves them: kanji, kana, half-width kana, the NEC and IBM
// extensions both ways, a user-defined character, and "ソ" and "表", whose trail byte is "\".
const std::string Japanese =
    Sjis("日本語のサイト,http://日本.jp/,ひらがなとカタカナ、ｶﾀｶﾅ,{$RunningFolder}日本\r\n"
         "①Ⅰ㈱ⅰ,http://a.jp/,ＡＢＣ全角・記号〜,{$RunningFolder}ソフト表\r\n") +
    "\xFA\x40\xED\x40\xF0\x40,http://b.jp/," + Sjis("説明") + ",{$RunningFolder}B\r\n";

void PrintTo(const TCheckCase& c, std::ostream* os) {
    *os << c.Name;
}

// The findings in the form of the expected ones; a column is told where the expected finding at
// the same place names one.
// A folder ending in half a character: on Windows, whose names are UTF-16, no such folder can
// be made, and the check says so too.
#ifdef _WIN32
const std::vector<std::string> HalfCharacterFolder = {"4:E@34", "4:E"};
#else
const std::vector<std::string> HalfCharacterFolder = {"4:E@34"};
#endif
// A space before the placeholder makes the folder relative, and on Windows its first name ends
// in the drive's colon, which no name can hold: no folder can be made.
#ifdef _WIN32
const std::vector<std::string> LeadingSpaceFolder = {"4:E@17"};
#else
const std::vector<std::string> LeadingSpaceFolder = {"4:W@17", "4:W@17"};
#endif
// Names that differ in letter case only are one folder on Windows and two here.
#ifdef _WIN32
const std::vector<std::string> FolderInOtherCase = {"2:E"};
#else
const std::vector<std::string> FolderInOtherCase = {};
#endif

std::string Summary(const std::vector<TCheckFinding>& findings,
                    const std::vector<std::string>& expected = {}) {
    std::string text;
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const TCheckFinding& f = findings[i];
        // Appended piece by piece: GCC 12 warns falsely on a literal plus a temporary string.
        text += std::to_string(f.Line);
        text += f.Severity == TCheckSeverity::Error ? ":E" : ":W";
        if (i < expected.size() && expected[i].find('@') != std::string::npos) {
            text += '@';
            text += std::to_string(f.Column);
        }
        text += " ";
    }
    return text;
}

std::string Report(const std::vector<TCheckFinding>& findings) {
    std::string report;
    for (const TCheckFinding& f : findings)
        report += std::to_string(f.Line) + ":" + std::to_string(f.Column) + " " +
                  Cp932ToUtf8(f.Message) + "\n";
    return report;
}

class SiteCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        FRoot =
            fs::temp_directory_path() / ("quastor-check-" + std::to_string(std::random_device{}()));
        fs::create_directories(FRoot / "A");
        std::ofstream(FRoot / "file.txt") << "x";
    }
    void TearDown() override { fs::remove_all(FRoot); }

    std::vector<TCheckFinding> Check(const TCheckCase& c) const {
        const std::string running = FRoot.string() + "/";
        TCheckInput input;
        input.SiteList = c.SiteList;
        input.LinkTemplate = c.LinkTemplate;
        input.PageTemplate = c.PageTemplate;
        input.LinksPerPage = c.Links;
        input.MemoryMode = c.Memory;
        input.RunningFolder = running;
        return CheckSiteList(input);
    }
    fs::path FRoot;
};

class SiteCheckTableTest : public SiteCheckTest,
                           public ::testing::WithParamInterface<TCheckCase> {};

TEST_P(SiteCheckTableTest, ReportsLinesAndSeverities) {
    const TCheckCase& c = GetParam();
    std::string expected;
    for (const std::string& e : c.Expected)
        expected += e + " ";
    const std::vector<TCheckFinding> findings = Check(c);
    EXPECT_EQ(Summary(findings, c.Expected), expected) << Report(findings);
    // Nothing is created by checking.
    EXPECT_FALSE(fs::exists(FRoot / "B"));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SiteCheckTableTest,
    ::testing::Values(
        TCheckCase{"CleanList", Abc, {}},
        TCheckCase{"CleanWithoutFinalLineBreak", Abc.substr(0, Abc.size() - 2), {}},
        TCheckCase{"CleanJapaneseList", Japanese, {}},
        // A blank line is a site without a folder, which a run skips; in memory mode nothing
        // is skipped, and only the empty links it puts into other pages are told.
        TCheckCase{
            "BlankLine", "A,a,,{$RunningFolder}A\r\n\r\nB,b,,{$RunningFolder}B\r\n", {"2:E"}},
        TCheckCase{"LeadingBlankLine", "\r\n" + Abc, {"1:E"}},
        TCheckCase{"TrailingBlankLine", Abc + "\r\n", {"4:E"}},
        TCheckCase{"BlankLineInMemoryMode",
                   Abc + "\r\n",
                   {"4:W"},
                   1,
                   "<p>{$Links}</p>",
                   "<a href=\"{$URL}\">{$Name}</a>",
                   true},
        TCheckCase{"NoUrl", "A,,,{$RunningFolder}A\r\n" + Abc.substr(Abc.find("B,")), {"1:W@3"}},
        TCheckCase{"NoName", Abc + ",http://d.jp/,,{$RunningFolder}D\r\n", {"4:W@1"}},
        TCheckCase{"NameOnly", Abc + "D\r\n", {"4:W", "4:E"}},
        TCheckCase{"EmptyFolder", Abc + "D,http://d.jp/,,\r\n", {"4:E"}},
        TCheckCase{"EmptyFolderInMemoryMode",
                   Abc + "D,http://d.jp/,,\r\n",
                   {},
                   1,
                   "{$Links}",
                   "{$URL}",
                   true},
        TCheckCase{
            "FolderBehindAFile", Abc + "D,http://d.jp/,,{$RunningFolder}file.txt/D\r\n", {"4:E"}},
        TCheckCase{"FileAsFolder", Abc + "D,http://d.jp/,,{$RunningFolder}file.txt\r\n", {"4:E"}},
        TCheckCase{"SameFolderTwice", Abc + "D,http://d.jp/,,{$RunningFolder}B/\r\n", {"4:E"}},
        TCheckCase{"SameFilesThroughRepeatedDelimiters",
                   "A,a,,{$RunningFolder}out/a\r\nB,b,,{$RunningFolder}out//a\r\n",
                   {"2:E@6"}},
        TCheckCase{"SameFilesThroughDotParts",
                   "A,a,,{$RunningFolder}out/a\r\nB,b,,{$RunningFolder}./out/./a/.\r\n",
                   {"2:E"}},
        TCheckCase{"FolderInOtherCase",
                   "A,a,,{$RunningFolder}out/Site\r\nB,b,,{$RunningFolder}OUT/site\r\n",
                   FolderInOtherCase},
        // The run makes out/x on its way, and out/x/.. is out.
        TCheckCase{"DotDotOverAMissingFolderIsTheSameFolder",
                   "A,a,,{$RunningFolder}out/a\r\nB,b,,{$RunningFolder}out/x/../a\r\n",
                   {"2:E"}},
        TCheckCase{"FolderWithLeadingSpace", Abc + "D,http://d.jp/,, {$RunningFolder}D\r\n",
                   LeadingSpaceFolder},
        TCheckCase{"FolderWithTrailingFullWidthSpace",
                   Abc + "D,http://d.jp/,,{$RunningFolder}D" + Sjis("　") + "\r\n",
                   {"4:W@17"}},
        TCheckCase{"RelativeFolder", Abc + "D,http://d.jp/,,out/d\r\n", {"4:W@17"}},
        TCheckCase{"RelativeFolderInMemoryMode",
                   Abc + "D,http://d.jp/,,out/d\r\n",
                   {},
                   1,
                   "{$Links}",
                   "{$URL}",
                   true},
        TCheckCase{"LeadByteSwallowsTheComma",
                   Abc + "D\x81,http://d.jp/,,{$RunningFolder}D\r\n",
                   {"4:E@2", "4:W", "4:E"}},
        TCheckCase{"ByteNoCharacterStartsWith",
                   Abc + "D\x80,http://d.jp/,,{$RunningFolder}D\r\n",
                   {"4:E@2"}},
        TCheckCase{"UnassignedPair", "\x85\x40," + Abc.substr(2), {"1:E@1"}},
        TCheckCase{"LeadByteAtTheEnd", Abc + "D,http://d.jp/,,{$RunningFolder}D\x81",
                   HalfCharacterFolder},
        TCheckCase{"NulByte",
                   "A,a,,{$RunningFolder}A\r\nB" + std::string(1, '\0') +
                       ",b,,{$RunningFolder}B\r\n",
                   {"2:E@2"}},
        TCheckCase{"Utf8List",
                   "A,http://a.jp/,,{$RunningFolder}A\r\nB,http://b.jp/,説明,{$RunningFolder}B\r\n"
                   "サイト,http://c.jp/,,{$RunningFolder}C\r\n",
                   {"2:E@16"}},
        TCheckCase{"Utf8ListWithByteOrderMark", "\xEF\xBB\xBF" + Abc, {"1:E@1"}},
        TCheckCase{"PageTemplateWithoutLinks", Abc, {"0:E"}, 1, "<p></p>"},
        TCheckCase{"LinkTemplateWithoutUrl", Abc, {"0:W"}, 1, "{$links}", "{$Name}"},
        // An empty page template is one finding, not also the missing placeholder's.
        TCheckCase{"EmptyPageTemplate", Abc, {"0:E"}, 1, " \r\n", "{$URL}"},
        TCheckCase{"EmptyLinkTemplate", Abc, {"0:W"}, 1, "{$Links}", "\r\n"},
        TCheckCase{"EmptyLinkTemplateWithoutLinksAnyway", Abc, {"0:E"}, 1, "<p></p>", ""},
        TCheckCase{"PlaceholdersInAnyLetterCase", Abc, {}, 1, "{$LINKS}", "{$url}"},
        TCheckCase{
            "SameUrlAfterNormalising", Abc + "D,HTTP://C.JP:80,,{$RunningFolder}D\r\n", {"4:W"}},
        TCheckCase{"SameNameIgnoringCase",
                   Sjis("ＡＢ,http://x.jp/,,{$RunningFolder}X\r\nａｂ,http://y.jp/,,"
                        "{$RunningFolder}Y\r\nc,http://z.jp/,,{$RunningFolder}Z\r\n"),
                   {"2:W"}},
        TCheckCase{"FewerOtherSitesThanLinks", Abc, {"1:W", "2:W", "3:W"}, 3},
        // A lead byte takes the CR after it: the line goes on to the next break.
        TCheckCase{"LeadByteSwallowsTheLineBreak",
                   Abc + "D,http://d.jp/,,{$RunningFolder}D\x81\r\n,http://a.jp/,,"
                         "{$RunningFolder}X\r\n",
                   HalfCharacterFolder},
        TCheckCase{"BytesBetweenCrAndLfGoWithTheBreak",
                   "A,http://a.jp/,,{$RunningFolder}A\r\x80,junk\nB,http://b.jp/,,"
                   "{$RunningFolder}B\r\n",
                   {}},
        // Sites below one parent are looked at through what is remembered of it.
        TCheckCase{"SitesBehindOneFile",
                   Abc + "D,http://d.jp/,,{$RunningFolder}file.txt/D\r\nE,http://e.jp/,,"
                         "{$RunningFolder}file.txt/E\r\nF,http://f.jp/,,{$RunningFolder}"
                         "file.txt/sub/F\r\nG,http://g.jp/,,{$RunningFolder}file.txt/sub/G\r\n",
                   {"4:E", "5:E", "6:E", "7:E"}},
        TCheckCase{"LineTypedTwice",
                   Abc + "a,HTTP://A.JP/,,{$RunningFolder}A\r\n",
                   {"4:E", "4:W", "4:W"}}),
    [](const ::testing::TestParamInfo<TCheckCase>& param) {
        return std::string(param.param.Name);
    });

TEST_F(SiteCheckTest, ClashNamesTheEarlierLine) {
    TCheckCase c{"", Abc + "D,http://b.jp,,{$RunningFolder}./A/\r\n", {}};
    const std::vector<TCheckFinding> findings = Check(c);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(Cp932ToUtf8(findings[0].Message),
              "1 行目 と同じ書き出しフォルダのため、そのページを上書きします: " + FRoot.string() +
                  "/./A/");
    EXPECT_EQ(Cp932ToUtf8(findings[1].Message), "2 行目 と同じ URL です: http://b.jp");
    EXPECT_EQ(findings[1].Line, 4);
}

TEST_F(SiteCheckTest, ShortOfSitesTellsHowManyLinksStayEmpty) {
    TCheckCase c{"", "A,a,,{$RunningFolder}A\r\nB,b,,{$RunningFolder}A/b\r\n", {}, 4};
    const std::vector<TCheckFinding> findings = Check(c);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(Cp932ToUtf8(findings[0].Message),
              "ほかのサイトが 1 行しかないため、3 本のリンクが空になります");
}

TEST_F(SiteCheckTest, FindingsSayWhatTheRunWouldMeet) {
    TCheckCase c{
        "", "A,a,,out/a\r\nB,b,,{$RunningFolder}B\x80\r\n\r\nC,c,,{$RunningFolder}C\r\n", {}};
    const std::vector<TCheckFinding> findings = Check(c);
    ASSERT_EQ(findings.size(), 3u) << Report(findings);
    EXPECT_EQ(Cp932ToUtf8(findings[0].Message),
              "書き出しフォルダが相対パスのため、ページは実行時のフォルダの下に書き出されます: " +
                  Cp932ToUtf8(CurrentFolder()) + "out" + PathDelim + "a");
    EXPECT_EQ(Cp932ToUtf8(findings[1].Message),
              "CP932 の文字にならないバイト (0x80) があります: 後ろのコンマや文字が崩れて読まれ"
              "ます");
    EXPECT_EQ(Cp932ToUtf8(findings[2].Message),
              "空行です: ほかのサイトのページに中身の空のリンク (<a href=\"\"></a> など) が入ります"
              " (この行自体は書き出しフォルダがないため飛ばされます)");
}

// Repeats are told among many lines as among a few, whichever other lines share some bits of
// their hashes.
TEST_F(SiteCheckTest, RepeatsAreFoundAmongManyLines) {
    std::string list;
    for (int i = 0; i < 20000; ++i) {
        const std::string n = std::to_string(i);
        list += "S" + n + ",http://s" + n + ".jp/,,{$RunningFolder}s" + n + "\r\n";
    }
    list += "X,http://s1.jp/,,{$RunningFolder}x\r\n";
    list += "s5000,http://y.jp/,,{$RunningFolder}y\r\n";
    list += "Z,http://z.jp/,,{$RunningFolder}s12345/\r\n";
    const std::vector<TCheckFinding> findings = Check(TCheckCase{"", list, {}});
    ASSERT_EQ(Summary(findings), "20001:W 20002:W 20003:E ") << Report(findings);
    EXPECT_TRUE(Cp932ToUtf8(findings[0].Message).starts_with("2 行目 と同じ URL"));
    EXPECT_TRUE(Cp932ToUtf8(findings[1].Message).starts_with("5001 行目 と同じサイト名"));
    EXPECT_TRUE(Cp932ToUtf8(findings[2].Message).starts_with("12346 行目 と同じ書き出し"));
}

// A running folder spelled with parts its key drops leads to the same folders as its plain
// spelling.
TEST_F(SiteCheckTest, RunningFolderOfAnySpellingClashesWithItsPlainSpelling) {
    const std::string root = Utf8ToCp932(FRoot.string());
    for (const std::string& running : {root + "/./", root + "//", root + "/"}) {
        const std::string list = "A,a,,{$RunningFolder}A\r\nB,b,,{$RunningFolder}out\r\nC,c,," +
                                 root + "/A\r\nD,d,," + root + "/./out/\r\n";
        TCheckInput input;
        input.SiteList = list;
        input.LinkTemplate = "{$URL}";
        input.PageTemplate = "{$Links}";
        input.LinksPerPage = 1;
        input.RunningFolder = running;
        const std::vector<TCheckFinding> findings = CheckSiteList(input);
        EXPECT_EQ(Summary(findings), "3:E 4:E ") << running << "\n" << Report(findings);
    }
}

// Every site list the examples and the earlier tests hold, and lines of every character the code
// page has, pass without a word about their bytes.
TEST_F(SiteCheckTest, NoFindingOnRealCp932Lists) {
    TSetFile example;
    ASSERT_TRUE(ReadSetFile(QUASTOR_SOURCE_DIR "/examples/sites.vqk", example));
    std::string everyCharacter;
    int line = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            if (!IsLeadByte(pair[0]) || Cp932CharLength(pair, 0) != 2)
                continue;
            // The character, half-width kana and the character again, numbered: full-width
            // letters of two cases would otherwise make twin names.
            const std::string n = std::to_string(++line);
            everyCharacter += pair + "\xB6\xC0" + pair + n + ",http://x" + n +
                              ".jp/,,{$RunningFolder}s" + n + "\r\n";
        }
    }
    ASSERT_GT(line, 9000);
    for (const std::string& list : {example.SiteList, Japanese, everyCharacter}) {
        TCheckCase c{"", list, {}};
        const std::vector<TCheckFinding> findings = Check(c);
        EXPECT_EQ(Summary(findings), "") << Report(findings);
    }
}

} // namespace
