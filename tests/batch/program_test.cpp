// The built program, run as a schedule runs it: arguments in, pages, output and exit code out.

#include "docs/set_file.h"
#include "docs/template_file.h"
#include "platform/cp932.h"
#include "program_fixture.h"
#include "text/escape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Both runs with seed 42 must agree byte for byte although they write to different folders. Files
// keys each page by its path below the folder, and the link template prints only URL and name, so
// the folder's own name never enters the comparison.
TEST_F(BatchProgramTest, SameSeedGivesTheSameBytesAnotherSeedDoesNot) {
    const std::string set = WriteSet("sites.vqk", Set(Sites(8)));
    for (const char* folder : {"one", "two", "other"})
        fs::create_directories(Folder(folder));
    // The option is given once as two arguments and once joined with "=". Both spellings must
    // reach the generator as the same seed.
    EXPECT_EQ(Run({"--seed", "42", "--running-folder", Folder("one"), set}).Exit, 0);
    EXPECT_EQ(Run({"--seed=42", "--running-folder", Folder("two"), set}).Exit, 0);
    EXPECT_EQ(Run({"--seed", "43", "--running-folder", Folder("other"), set}).Exit, 0);

    const auto one = Files(Folder("one"));
    // 8 sites with the 2 pages that Set asks for give 16 files. The map is sorted by path, so its
    // first key is page 1 of site 1.
    ASSERT_EQ(one.size(), 16u);
    EXPECT_EQ(one.begin()->first, "s1/page1.html");
    EXPECT_EQ(one, Files(Folder("two")));
    const auto other = Files(Folder("other"));
    // Equal counts first: otherwise a run that had merely lost pages would pass as "different".
    ASSERT_EQ(other.size(), one.size());
    EXPECT_NE(one, other);
    // The pages are CP932 with CR LF, as the window writes them.
    const std::string& page = one.at("s1/page1.html");
    EXPECT_EQ(page.substr(0, 5), "<p>\r\n");
    EXPECT_NE(page.find(Sjis("\">サイト")), std::string::npos) << page;
    // The "<" closes the name, so in a longer list サイト10 would not be mistaken for サイト1.
    EXPECT_EQ(page.find(Sjis("\">サイト1<")), std::string::npos) << "a site links to itself";
}

// The run with one job sets the standard, and the runs with 2 and 4 jobs must match it. The log is
// compared as it stands, not sorted, so the order of its lines must not depend on which job
// finishes first.
TEST_F(BatchProgramTest, AnyNumberOfJobsWritesTheSameBytesAndLog) {
    const std::string set = WriteSet("sites.vqk", Set(Sites(40)));
    std::map<std::string, std::string> pages;
    std::string log;
    for (const char* jobs : {"1", "2", "4"}) {
        SCOPED_TRACE(jobs);
        // The same folder is used for each pass because its path is part of every log line. It is
        // emptied first, or pages left by the pass before would hide ones this pass failed to
        // write.
        fs::remove_all(Folder("out"));
        fs::create_directories(Folder("out"));
        const auto result = Run({"-v", "--seed", "7", "--pages", "3", "--jobs", jobs,
                                 "--running-folder", Folder("out"), set});
        ASSERT_EQ(result.Exit, 0);
        // The summary's last line holds the time the run took, and every log line the clock
        // time it was written at: a run may cross a second, so only what follows is compared.
        const std::string lines =
            std::regex_replace(result.Out.substr(0, result.Out.rfind('\n', result.Out.size() - 2)),
                               std::regex("^\\[[^\\]]*\\] : ", std::regex::multiline), "");
        // Only the first pass finds this map empty. The assertion on 120 pages ends the test if
        // that pass wrote nothing, so a later pass cannot become the standard by accident.
        if (pages.empty()) {
            pages = Files(Folder("out"));
            log = lines;
            // 40 sites with 3 pages each: --pages wins over the 2 in the set file.
            ASSERT_EQ(pages.size(), 120u);
            // 120 log lines hold 119 line breaks here, since the cut before the summary takes away
            // the break after the last log line as well.
            ASSERT_EQ(std::count(log.begin(), log.end(), '\n'), 119) << log;
            // Shows that the pattern removed the clock time from every line. A time left in would
            // make the comparison fail now and then, when a run crosses a second.
            ASSERT_EQ(log.find("] : "), std::string::npos) << log;
            continue;
        }
        EXPECT_EQ(Files(Folder("out")), pages);
        EXPECT_EQ(lines, log);
    }
}

TEST_F(BatchProgramTest, ASeedGivesTheSamePagesOnEveryMachine) {
    // Known pages for seed 1: the generator and its bounded draw are ours, so no standard
    // library may change them.
    const std::string list = WriteList(
        "list.txt", "A,a,,{$RunningFolder}A\r\nB,b,,{$RunningFolder}B\r\nC,c,,{$RunningFolder}C\r\n"
                    "D,d,,{$RunningFolder}D\r\nE,e,,{$RunningFolder}E\r\n");
    // The bare template prints the name alone, so the order of the links can be read straight from
    // the page. The output folder is not made beforehand: the run has to create it.
    ASSERT_EQ(Run({"--seed", "1", "--links", "2", "--pages", "2", "--link-template", "Bare",
                   "--running-folder", Folder("out"), list})
                  .Exit,
              0);
    std::string pages;
    for (const auto& [name, bytes] : Files(Folder("out"))) {
        // In "A/link1.html" character 0 is the site and character 6 the page number, which gives
        // "A1:".
        pages += name.substr(0, 1) + name.substr(6, 1) + ":";
        // The page's own markup is in small letters, so the capitals A to E can only come from
        // link names.
        for (const char c : bytes)
            if (c >= 'A' && c <= 'E')
                pages += c;
        pages += " ";
    }
    // "A1:DB" means that page 1 of A links to D and then to B. No page names its own site or the
    // same site twice, but two pages of one site may draw the same links, as A1 and A2 do. A
    // change to the generator, or to how many draws are made and in what order, changes this
    // string.
    EXPECT_EQ(pages, "A1:DB A2:DB B1:DC B2:AD C1:ED C2:EA D1:EA D2:CE E1:AC E2:AB ");
}

TEST_F(BatchProgramTest, VerboseLogLinesAndSummaryAreUtf8OnStandardOutput) {
    const std::string list = WriteList("list.txt", Sites(2));
    // One link for two sites is as many as there are other sites, so no shortage warning is raised
    // and standard error can be expected to be empty.
    const TProgramRun run = Run({"--verbose", "--seed", "5", "--links", "1", "--link-template", "L",
                                 "--running-folder", Folder("out"), list});
    EXPECT_EQ(run.Exit, 0);
    const std::regex expected(
        "\\[\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\] : リンクファイルを書き出しました\\[" +
        Folder("out") +
        "s1/link1\\.html\\]\n"
        "\\[[^\\]]+\\] : リンクファイルを書き出しました\\[" +
        Folder("out") +
        "s2/link1\\.html\\]\n"
        "完了: サイト 2、書き出し 2 ページ、失敗 0 ページ、飛ばしたサイト 0、[0-9.]+ 秒、シード "
        "5\n");
    // The whole output has to match, so one extra line anywhere fails the test. Two sites with one
    // page each make the two log lines and the count of 2 written pages.
    EXPECT_TRUE(std::regex_match(run.Out, expected)) << run.Out;
    // No progress line where nobody watches.
    EXPECT_EQ(run.Err, "");
}

TEST_F(BatchProgramTest, CommandLineOverridesTheSetFile) {
    const std::string set = WriteSet("sites.vqk", Set(Sites(3)));
    // Each option contradicts a value of the set file: 3 links, 2 pages, the stem "page" and the
    // template "l". No seed is given, so the one link of site 1 may be either of the other two
    // sites.
    EXPECT_EQ(Run({"--links", "1", "--pages", "1", "--stem", "頁", "--link-template", "Bare",
                   "--running-folder", Folder("out"), set})
                  .Exit,
              0);
    const auto files = Files(Folder("out"));
    // 3 sites with 1 page each; the set file's own page count would have given 6.
    ASSERT_EQ(files.size(), 3u);
    const std::string page = files.at("s1/頁1.html");
    // One link, with the bare template: just a name.
    EXPECT_TRUE(page == "<p>\r\n" + Sjis("サイト2") + "\r\n</p>\r\n" ||
                page == "<p>\r\n" + Sjis("サイト3") + "\r\n</p>\r\n")
        << page;
}

TEST_F(BatchProgramTest, MemoryModeWritesNothing) {
    const std::string set = WriteSet("sites.vqk", Set(Sites(3)));
    const TProgramRun run = Run({"--memory", "--running-folder", Folder("out"), set});
    EXPECT_EQ(run.Exit, 0);
    // Not even the output folder may be created, so looking for pages alone would be too weak.
    EXPECT_FALSE(fs::exists(Folder("out")));
    // The sites are still counted as handled; only the count of written pages stays at 0.
    EXPECT_NE(run.Out.find("完了: サイト 3、書き出し 0 ページ"), std::string::npos) << run.Out;
}

TEST_F(BatchProgramTest, PlainListWithLfLineBreaksTakesTheFirstTemplates) {
    std::string sites = Sites(3);
    sites.erase(std::remove(sites.begin(), sites.end(), '\r'), sites.end());
    const std::string list = WriteList("list.txt", sites);
    // A plain list carries no settings, so page count, stem and templates are the defaults: one
    // page for each site, called link1.html.
    EXPECT_EQ(Run({"--running-folder", Folder("out"), list}).Exit, 0);
    const auto files = Files(Folder("out"));
    ASSERT_EQ(files.size(), 3u);
    // Without names the first template of each library is taken, as the window shows it.
    EXPECT_EQ(files.at("s1/link1.html").substr(0, 22), "<p>\r\n<a href=\"http://s")
        << files.at("s1/link1.html");
}

TEST_F(BatchProgramTest, PreviewShowsTheFirstPageTheRunWouldWrite) {
    const std::string list = WriteList("list.txt", Sites(5));
    EXPECT_EQ(Run({"--seed", "9", "--links", "2", "--running-folder", Folder("out"), list}).Exit,
              0);
    // The third site is taken because its links depend on more than the first draws after seeding:
    // a preview that simply started drawing at the chosen site could pass for site 1 only.
    std::string written = Files(Folder("out")).at("s3/link1.html");
    // Standard output takes LF alone.
    written.erase(std::remove(written.begin(), written.end(), '\r'), written.end());
    // The site may be given by its name or by its URL, and the URL is found although scheme and
    // host differ in case from the list.
    for (const char* site : {"サイト3", "HTTP://S3.example.jp/"}) {
        const TProgramRun preview = Run({"--seed", "9", "--links", "2", "--running-folder",
                                         Folder("elsewhere"), "--preview", site, list});
        EXPECT_EQ(preview.Exit, 0) << preview.Err;
        EXPECT_EQ(Utf8ToCp932(preview.Out), written);
    }
    // A preview goes to standard output only and leaves the running folder uncreated.
    EXPECT_FALSE(fs::exists(Folder("elsewhere")));
    const TProgramRun unknown = Run({"--preview", "サイト9", list});
    EXPECT_EQ(unknown.Exit, 2);
    EXPECT_EQ(unknown.Out, "");
    EXPECT_NE(unknown.Err.find("サイトが見つかりません: サイト9"), std::string::npos);
}

struct TExitCase {
    const char* Name;
    std::string SiteList;
    // "{list}" stands for the list file itself. The cases are built before SetUp picks the scratch
    // folder, so they cannot hold real paths.
    std::vector<std::string> Args; // before the file; "{out}" is the output folder
    // 0 when the work was done, even with warnings; 1 when the list has errors or a page could not
    // be written, even if --force let the rest go on; 2 when the arguments, or what they name, are
    // refused.
    int Exit;
    const char* Err; // part of standard error, UTF-8; empty: standard error stays empty
};

// GoogleTest finds this by the type's namespace and shows the case's name in a failure, where it
// would otherwise print the raw bytes of the struct.
void PrintTo(const TExitCase& c, std::ostream* os) {
    *os << c.Name;
}

class BatchExitTest : public BatchProgramTest, public ::testing::WithParamInterface<TExitCase> {};

TEST_P(BatchExitTest, EndsWithTheCodeAScheduleExpects) {
    const TExitCase& c = GetParam();
    // Two obstacles for the cases to run into: file.txt is a plain file, so no folder can be made
    // below it, and blocked/link1.html is a folder standing where a page should be written.
    fs::create_directories(FRoot / "out");
    std::ofstream(FRoot / "out" / "file.txt") << "x";
    fs::create_directories(FRoot / "out" / "blocked" / "link1.html");
    const std::string list = WriteList("list.txt", c.SiteList);
    std::vector<std::string> args;
    // Only an argument that is exactly the placeholder is replaced, not one that contains it.
    for (const std::string& arg : c.Args)
        args.push_back(arg == "{out}" ? Folder("out") : arg == "{list}" ? list : arg);
    args.push_back(list);
    // Run puts the test's own --templates in front, so the cases that give another template file
    // rely on the later option winning.
    const TProgramRun run = Run(args);
    EXPECT_EQ(run.Exit, c.Exit) << run.Out << run.Err;
    if (*c.Err == '\0')
        EXPECT_EQ(run.Err, "");
    else
        EXPECT_NE(run.Err.find(c.Err), std::string::npos) << run.Err;
}

// The stem cases guard how names are examined. ソ and 表 both end in byte 0x5C in CP932, the code of
// a backslash, so the search for separators must go by characters and not by bytes. Spaces around
// a stem, full-width ones too, are dropped before "." and ".." are refused, as the messages show
// the bare dots.
INSTANTIATE_TEST_SUITE_P(
    Runs, BatchExitTest,
    ::testing::Values(
        TExitCase{"AllWritten", Sites(5), {"--running-folder", "{out}"}, 0, ""},
        TExitCase{"FolderCannotBeCreated",
                  Sites(2) + "X,http://x.jp/,,{$RunningFolder}file.txt/x\r\n",
                  {"--force", "--running-folder", "{out}"},
                  1,
                  "3 行目 17 バイト目: エラー: フォルダを作成できません"},
        TExitCase{"CheckErrorStopsTheRun",
                  Sites(2) + "X,http://x.jp/,,{$RunningFolder}file.txt/x\r\n",
                  {"--running-folder", "{out}"},
                  1,
                  "エラーがあるため、書き出しを始めませんでした"},
        TExitCase{"WarningsAreToldAndTheRunGoesOn",
                  Sites(2),
                  {"--links", "3", "--running-folder", "{out}"},
                  0,
                  "1 行目: 警告: ほかのサイトが 1 行しかないため"},
        TExitCase{"ForcedBlankLineIsSkipped",
                  Sites(2) + "\r\n",
                  {"--force", "--running-folder", "{out}"},
                  1,
                  "3 行目: エラー: 空行です"},
        TExitCase{"PageCannotBeWritten",
                  Sites(4) + "X,http://x.jp/,,{$RunningFolder}blocked\r\n",
                  {"--force", "--running-folder", "{out}"},
                  1,
                  "blocked/link1.html] 指定されたパスはフォルダーです。\n"},
        TExitCase{"SiteWithoutFolderSkipped",
                  Sites(2) + "X,http://x.jp/\r\n",
                  {"--force", "--running-folder", "{out}"},
                  1,
                  "書き出しフォルダが空のため、このサイトは飛ばされます"},
        TExitCase{"CheckClean",
                  Sites(3),
                  {"--check", "--links", "2", "--running-folder", "{out}"},
                  0,
                  ""},
        TExitCase{"CheckWithError",
                  Sites(2) + "X,http://x.jp/\r\n",
                  {"--check", "--running-folder", "{out}"},
                  1,
                  "3 行目 15 バイト目: エラー: 書き出しフォルダが空"},
        TExitCase{"CheckWithBlankLineOnly",
                  Sites(2) + "\r\n",
                  {"--check", "--running-folder", "{out}"},
                  1,
                  "3 行目: エラー: 空行です"},
        TExitCase{
            "CheckWithWarningOnly", Sites(2), {"--check", "--links", "3"}, 0, "1 行目: 警告: "},
        TExitCase{"UnknownOption", Sites(2), {"--fast"}, 2, "不明なオプションです: --fast"},
        TExitCase{"LinksOutOfRange", Sites(2), {"--links", "1000"}, 2, "1 から 999"},
        TExitCase{"UnknownEncoding",
                  Sites(2),
                  {"--encoding", "latin1"},
                  2,
                  "--encoding には cp932、utf-8、auto のどれかを指定してください: latin1"},
        TExitCase{"StemLeavingTheFolder",
                  Sites(2),
                  {"--running-folder", "{out}", "--stem", "../evil"},
                  2,
                  "書き出しファイル名にフォルダの区切り (/ や \\) は使えません: ../evil"},
        TExitCase{"StemWithBackslash", Sites(2), {"--stem", "a\\b"}, 2, "フォルダの区切り"},
        TExitCase{"StemDot", Sites(2), {"--stem", " . "}, 2, "「.」や「..」にはできません: ."},
        TExitCase{"StemDotDotInFullWidthSpaces",
                  Sites(2),
                  {"--check", "--stem", "　..　"},
                  2,
                  "「.」や「..」にはできません: .."},
        TExitCase{"StemWhoseTrailByteIsABackslash",
                  Sites(5),
                  {"--running-folder", "{out}", "--stem", "ソ表"},
                  0,
                  ""},
        TExitCase{"UnknownLinkTemplate",
                  Sites(2),
                  {"--link-template", "nope"},
                  2,
                  "リンクテンプレートが見つかりません: nope"},
        TExitCase{"UnknownPageTemplate",
                  Sites(2),
                  {"--page-template", "ページ"},
                  2,
                  "ページテンプレートが見つかりません: ページ"},
        TExitCase{"MissingTemplateFile",
                  Sites(2),
                  {"--templates", "/nonexistent/t.tmpl"},
                  2,
                  "テンプレートファイルがありません: /nonexistent/t.tmpl"},
        TExitCase{"TemplateFileWithAnotherKey",
                  Sites(2),
                  {"--templates", "{list}"},
                  2,
                  "テンプレートファイルの形式が不正です"}),
    [](const ::testing::TestParamInfo<TExitCase>& param) { return std::string(param.param.Name); });

TEST_F(BatchProgramTest, MissingOrWrongSetFileIsRefused) {
    // A template file is a keyed file too, but with another key.
    const std::string wrongKey = (FRoot / "wrong.VQK").string();
    // The capital extension checks as well that a set file is recognised whatever the case of its
    // ending: taken for a plain list, it would not give this message.
    fs::copy_file(Templates(), wrongKey);
    const TProgramRun wrong = Run({wrongKey});
    EXPECT_EQ(wrong.Exit, 2);
    EXPECT_NE(wrong.Err.find("ファイル形式が異なります: " + wrongKey), std::string::npos)
        << wrong.Err;
    const TProgramRun missing = Run({(FRoot / "none.vqk").string()});
    EXPECT_EQ(missing.Exit, 2);
    EXPECT_NE(missing.Err.find("ファイルがありません"), std::string::npos) << missing.Err;
}

TEST_F(BatchProgramTest, SetFileNamingAnUnknownTemplateIsRefused) {
    TSetFile set = Set(Sites(2));
    // The link template of Set does exist, so the page template is the only name that can fail. It
    // is stored in CP932 and has to come back as UTF-8 in the message.
    set.PageTempName = Sjis("消えたページ");
    const TProgramRun run = Run({WriteSet("s.vqk", set)});
    EXPECT_EQ(run.Exit, 2);
    EXPECT_NE(run.Err.find("ページテンプレートが見つかりません: 消えたページ"), std::string::npos)
        << run.Err;
}

struct TReportCase {
    const char* Name;
    std::string SiteList;
    std::vector<std::string> Args;
    // "line:E" / "line:W" in report order, 0 for the templates.
    std::string Expected;
};

void PrintTo(const TReportCase& c, std::ostream* os) {
    *os << c.Name;
}

class BatchCheckTest : public BatchProgramTest,
                       public ::testing::WithParamInterface<TReportCase> {};

// Boils the findings on standard error down to a short string such as "3:E 4:W ", so that a case
// states line, severity and order without depending on the wording.
TEST_P(BatchCheckTest, ReportsLineNumbersAndSeverities) {
    const TReportCase& c = GetParam();
    fs::create_directories(FRoot / "out");
    std::ofstream(FRoot / "out" / "file.txt") << "x";
    // The case's own arguments come after these, so a case can replace --links 1 by a later
    // --links.
    std::vector<std::string> args{"--check", "--running-folder", Folder("out"), "--links", "1"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    args.push_back(WriteList("list.txt", c.SiteList));
    const TProgramRun run = Run(args);
    std::string found;
    int errors = 0;
    // Group 1 is the line number and group 2 its severity; a finding about the templates has no
    // line and fills group 3 alone. A group that took no part compares as empty text, so both
    // severities can be tested without asking which form matched.
    const std::regex line(
        "(\\d+) 行目(?: \\d+ バイト目)?: (エラー|警告): .*|テンプレート: (エラー|警告): .*");
    // Findings are errors and warnings, on standard error; the count line is the summary.
    std::istringstream out(run.Err);
    for (std::string text; std::getline(out, text);) {
        std::smatch m;
        if (!std::regex_match(text, m, line))
            continue;
        const bool error = m[2] == "エラー" || m[3] == "エラー";
        errors += error;
        // Each finding ends with a space, the last one too, which is why the expected strings do
        // as well.
        found += (m[1].matched ? m[1].str() : "0") + (error ? ":E " : ":W ");
    }
    EXPECT_EQ(found, c.Expected) << run.Err;
    EXPECT_TRUE(
        std::regex_match(run.Out, std::regex("チェック結果: エラー \\d+ 件、警告 \\d+ 件\n")))
        << run.Out;
    // Warnings alone leave the exit code at 0; a single error makes it 1.
    EXPECT_EQ(run.Exit, errors > 0 ? 1 : 0);
    // The one file is file.txt, put there above.
    EXPECT_EQ(Files(Folder("out")).size(), 1u) << "the check wrote something";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BatchCheckTest,
    ::testing::Values(
        TReportCase{"Clean", Sites(4), {}, ""},
        TReportCase{"BlankAndNoUrl", Sites(2) + "\r\nX,,,{$RunningFolder}x\r\n", {}, "3:E 4:W "},
        TReportCase{"SameFilesSpelledApart",
                    Sites(1) + "X,http://x.jp/,,{$RunningFolder}s1//\r\n"
                               "Y,http://y.jp/,,{$RunningFolder}./s1\r\n",
                    {},
                    "2:E 3:E "},
        TReportCase{"NotCp932AndZeroByte",
                    Sites(1) + "X\x81,http://x.jp/,,{$RunningFolder}x\r\nY" + std::string(1, '\0') +
                        ",http://y.jp/,,{$RunningFolder}y\r\n",
                    {},
                    "2:E 2:W 2:E 3:E "},
        TReportCase{"Utf8ListReadAsCp932", Utf8Sites(3), {"--encoding", "cp932"}, "1:E "},
        TReportCase{"Utf8ListConverted", Utf8Sites(3), {}, ""},
        TReportCase{"Folders",
                    Sites(2) + "X,http://x.jp/,,\r\nY,http://y.jp/,,{$RunningFolder}file.txt/y\r\n"
                               "Z,http://z.jp/,,{$RunningFolder}s1/\r\n",
                    {},
                    "3:E 4:E 5:E "},
        TReportCase{"Duplicates",
                    Sites(2) + Sjis("サイト1,HTTP://S2.EXAMPLE.JP:80,,{$RunningFolder}s3\r\n"),
                    {},
                    "3:W 3:W "},
        TReportCase{"ShortOfSites", Sites(3), {"--links", "3"}, "1:W 2:W 3:W "},
        TReportCase{"Templates",
                    Sites(3),
                    {"--link-template", "Bare", "--page-template", "NoLinks"},
                    "0:E 0:W "}),
    [](const ::testing::TestParamInfo<TReportCase>& param) {
        // This becomes the last part of the test's name, so it must be unique within the suite and
        // made of letters, digits and underscores.
        return std::string(param.param.Name);
    });

TEST_F(BatchProgramTest, RunningFolderDefaultsToTheProgramsFolder) {
    // Both sites share folder x, which forces an error that spells out the resolved path. In
    // "B,b,,{$RunningFolder}x" the folder starts at byte 6. Only a check is run, so nothing is
    // written next to the program.
    const std::string list =
        WriteList("list.txt", "A,a,,{$RunningFolder}x\r\nB,b,,{$RunningFolder}x\r\n");
    const TProgramRun run = Run({"--check", list});
    const std::string programFolder = fs::path(QUASTOR_BATCH_PROGRAM).parent_path().string();
    EXPECT_NE(run.Err.find("2 行目 6 バイト目: エラー: 1 行目 "
                           "と同じ書き出しフォルダのため、そのページを上書きします: " +
                           programFolder + "/x"),
              std::string::npos)
        << run.Err;
}

// Columns of a terminal: East Asian wide and full-width characters take two.
std::size_t DisplayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The first byte tells how many bytes the character has. The text must be valid UTF-8 and
        // start on a whole character, as no other byte is checked.
        const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the first byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4
        // bytes. 表 is E8 A1 A8: 8, then 0x221, then 0x8868, which falls in a wide range and counts
        // 2.
        char32_t c = length == 1 ? b : b & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        // The range from 0xFF00 stops at 0xFF60, just before the half-width kana, which take one
        // column.
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                          (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

TEST_F(BatchProgramTest, HelpFitsEightyColumns) {
    // Tries the measure itself first: two letters at 1 and seven Japanese characters at 2 make 16.
    EXPECT_EQ(DisplayWidth("ab表ソ、「」（）"), 16u);
    // RunProgram is called directly, without the fixture's --templates, so the help has to work
    // with no other argument.
    const TProgramRun help = RunProgram({"-h"}, FRoot);
    EXPECT_EQ(help.Exit, 0);
    std::istringstream lines(help.Out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_LE(DisplayWidth(line), 80u) << line;
    // Empty output would pass the width check without a single comparison; this rules that out.
    EXPECT_GT(count, 30);
}

TEST_F(BatchProgramTest, VersionAndHelp) {
    // The version macro has to be a string literal, since it is joined to its neighbours at
    // compile time.
    EXPECT_EQ(RunProgram({"--version"}, FRoot).Out, "quastor-batch " QUASTOR_VERSION "\n");
    EXPECT_EQ(RunProgram({"-V"}, FRoot).Out, "quastor-batch " QUASTOR_VERSION "\n");
    const TProgramRun help = RunProgram({"--help"}, FRoot);
    EXPECT_EQ(help.Exit, 0);
    // An option counts only at the start of its own help line, after two spaces and either a short
    // form such as "-h, " or four spaces in its place. The space or line break behind it keeps a
    // longer option from standing in for a shorter one.
    for (const char* option :
         {"--templates", "--link-template", "--page-template", "--links", "--pages", "--stem",
          "--memory", "--running-folder", "--seed", "--check", "--force", "--encoding", "--preview",
          "--quiet", "--verbose", "--summary", "--sync", "--help", "--version"})
        EXPECT_TRUE(std::regex_search(
            help.Out, std::regex(std::string("\n  (-[a-zA-Z], |    )") + option + "[ \n]")))
            << option;
}

} // namespace
