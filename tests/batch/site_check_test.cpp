/*
 * Runs CheckSiteList over small site lists and pins which line each finding names, whether it is
 * an error or a warning, and, in the last two tests, its exact wording. Some findings depend on
 * what is on the disk, so every test starts from a fresh root that holds a folder A and a plain
 * file. Check turns a case into the input, and Summary flattens the findings to a string such as
 * "4:E 4:W " that the table test compares, order included.
 */
#include "batch/site_check.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// Cases are filled in by position, so the order of the fields matters: a case that sets a template
// must give Links first. The defaults ask for one link and hold every placeholder the check looks
// for, so a case that gives just a list gets no findings about templates.
struct TCheckCase {
    const char* Name;
    std::string SiteList;
    // "line:E" or "line:W" per finding, in order; line 0 is the templates.
    std::vector<std::string> Expected;
    int Links = 1;
    std::string PageTemplate = "<p>{$Links}</p>";
    std::string LinkTemplate = "<a href=\"{$URL}\">{$Name}</a>";
    bool Memory = false;
};

const std::string Abc = "A,http://a.jp/,,{$RunningFolder}A\r\nB,http://b.jp/,,{$RunningFolder}B\r\n"
                        "C,http://c.jp/,,{$RunningFolder}C\r\n";

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const TCheckCase& c, std::ostream* os) {
    *os << c.Name;
}

// Every entry ends in a space, the last one too, and the expected text has to be joined the same
// way.
std::string Summary(const std::vector<TCheckFinding>& findings) {
    std::string text;
    for (const TCheckFinding& f : findings)
        text += std::to_string(f.Line) + (f.Severity == TCheckSeverity::Error ? ":E " : ":W ");
    return text;
}

class SiteCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps test processes running at the same time out of each other's
        // folders.
        FRoot =
            fs::temp_directory_path() / ("quastor-check-" + std::to_string(std::random_device{}()));
        // This also creates the root itself, which must exist before the file can be written into
        // it.
        fs::create_directories(FRoot / "A");
        std::ofstream(FRoot / "file.txt") << "x";
    }
    void TearDown() override { fs::remove_all(FRoot); }

    std::vector<TCheckFinding> Check(const TCheckCase& c) const {
        // The lists write {$RunningFolder}A with no separator, so the slash has to come from here.
        // Without it the path would name a sibling of the root instead of a folder inside it.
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

// The parameter is added in a subclass so that the TEST_F tests can use SiteCheckTest without one.
class SiteCheckTableTest : public SiteCheckTest,
                           public ::testing::WithParamInterface<TCheckCase> {};

TEST_P(SiteCheckTableTest, ReportsLinesAndSeverities) {
    const TCheckCase& c = GetParam();
    std::string expected;
    for (const std::string& e : c.Expected)
        expected += e + " ";
    const std::vector<TCheckFinding> findings = Check(c);
    // The summary leaves out the messages, so the full findings are collected to be shown when the
    // comparison fails.
    std::string report;
    for (const TCheckFinding& f : findings)
        report += Cp932ToUtf8(FormatFinding(f)) + "\n";
    EXPECT_EQ(Summary(findings), expected) << report;
    // Nothing is created by checking.
    EXPECT_FALSE(fs::exists(FRoot / "B"));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SiteCheckTableTest,
    ::testing::Values(
        TCheckCase{"CleanList", Abc, {}},
        TCheckCase{"CleanWithoutFinalLineBreak", Abc.substr(0, Abc.size() - 2), {}},
        TCheckCase{
            "BlankLine", "A,a,,{$RunningFolder}A\r\n\r\nB,b,,{$RunningFolder}B\r\n", {"2:E"}},
        TCheckCase{"NoUrl", "A,,,{$RunningFolder}A\r\n" + Abc.substr(Abc.find("B,")), {"1:E"}},
        TCheckCase{"NameOnly", Abc + "D\r\n", {"4:E", "4:E"}},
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
        TCheckCase{"PageTemplateWithoutLinks", Abc, {"0:E"}, 1, "<p></p>"},
        TCheckCase{"LinkTemplateWithoutUrl", Abc, {"0:W"}, 1, "{$links}", "{$Name}"},
        TCheckCase{"PlaceholdersInAnyLetterCase", Abc, {}, 1, "{$LINKS}", "{$url}"},
        TCheckCase{
            "SameUrlAfterNormalising", Abc + "D,HTTP://C.JP:80,,{$RunningFolder}D\r\n", {"4:W"}},
        TCheckCase{"SameNameIgnoringCase",
                   Sjis("ＡＢ,http://x.jp/,,{$RunningFolder}X\r\nａｂ,http://y.jp/,,"
                        "{$RunningFolder}Y\r\nc,http://z.jp/,,{$RunningFolder}Z\r\n"),
                   {"2:W"}},
        TCheckCase{"FewerOtherSitesThanLinks", Abc, {"1:W", "2:W", "3:W"}, 3},
        TCheckCase{"LineTypedTwice",
                   Abc + "a,HTTP://A.JP/,,{$RunningFolder}A\r\n",
                   {"4:E", "4:W", "4:W"}}),
    [](const ::testing::TestParamInfo<TCheckCase>& param) {
        // The result becomes part of the test's name, so case names must be unique and made of
        // letters, digits or underscores.
        return std::string(param.param.Name);
    });

TEST_F(SiteCheckTest, ClashNamesTheEarlierLine) {
    TCheckCase c{"", Abc + "D,http://b.jp,,{$RunningFolder}A\r\n", {}};
    const std::vector<TCheckFinding> findings = Check(c);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(Cp932ToUtf8(FormatFinding(findings[0])),
              "4 行目: エラー: 1 行目 と同じ書き出しフォルダのため、そのページを上書きします: " +
                  FRoot.string() + "/A");
    EXPECT_EQ(Cp932ToUtf8(FormatFinding(findings[1])),
              "4 行目: 警告: 2 行目 と同じ URL です: http://b.jp");
}

TEST_F(SiteCheckTest, ShortOfSitesTellsHowManyLinksStayEmpty) {
    // Two sites leave each with one other, so 4 links minus 1 gives the 3 empty ones in the
    // message. Folder A/b lies inside A, which is not a clash: the two findings are the same
    // warning, once per line.
    TCheckCase c{"", "A,a,,{$RunningFolder}A\r\nB,b,,{$RunningFolder}A/b\r\n", {}, 4};
    const std::vector<TCheckFinding> findings = Check(c);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(Cp932ToUtf8(FormatFinding(findings[0])),
              "1 行目: 警告: ほかのサイトが 1 行しかないため、3 本のリンクが空になります");
}

} // namespace
