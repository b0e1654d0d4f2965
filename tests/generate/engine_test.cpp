/*
 * Drives GenerateLinkPages through a fixture and checks the pages it makes. A test sets the site
 * list, templates, counts and mode as fields; Run copies them into the input, seeds the random
 * source and collects log lines, counts and progress through callbacks. Results are then read from
 * the files in a temporary folder and from Store, which keeps first pages by URL with their line
 * breaks escaped. Equal seeds must give equal pages, so tests either compare two runs of one seed
 * or go through many seeds to meet different orders.
 */
#include "generate/engine.h"

#include "docs/text_files.h"
#include "generate/link_store.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "test_support.h"
#include "text/escape.h"
#include "text/light_strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Written out step by step: GCC 12 warns falsely on a literal plus a temporary string.
std::string Numbered(const char* prefix, int i) {
    std::string text(prefix);
    text += std::to_string(i);
    return text;
}

class EngineTest : public ::testing::Test {
protected:
    // Log, Counts and Progress start afresh here, but Stop keeps its value, so a test that stopped
    // one run must clear the flag before the next. Store is not cleared here either: emptying it
    // is left to the engine, which the test on leaving out first pages relies on.
    void Run(std::uint64_t seed = 1) {
        TGenerateInput input;
        input.SiteList = SiteList;
        input.LinkTemplate = LinkTemplate;
        input.PageTemplate = PageTemplate;
        input.OutputStem = Stem;
        input.LinksPerPage = Links;
        input.PagesPerSite = Pages;
        input.MemoryMode = MemoryMode;
        input.KeepFirstPages = KeepFirstPages;
        input.RunningFolder = FRunningFolder;
        // The engine gets the address of the flag, so the log callback can raise it in the middle
        // of a run.
        input.Stop = &Stop;
        input.Jobs = Jobs;
        TXoshiroRandom random(seed);
        Log.clear();
        Counts = {};
        Progress.clear();
        GenerateLinkPages(
            input, random, Store,
            [this](const std::string& message) {
                Log.push_back(message);
                // Stands in for a stop button pressed while this page was being written.
                if (static_cast<int>(Log.size()) == StopAfterLines)
                    Stop = true;
            },
            &Counts, [this](int done, int total) { Progress.emplace_back(done, total); });
    }

    const std::string& Root() const { return FRunningFolder; }
    std::string Page(const std::string& url) const {
        return UnescapeLineBreaks(Store.GetValue(url));
    }
    std::string File(const std::string& relative) const {
        std::ifstream in(Temp.Path() / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The links of a page, each a line.
    static std::multiset<std::string> LinksOf(std::string page) {
        // With a break added, the last link ends like the others and the loop needs no special
        // case. The multiset ignores order but keeps repeats, so two "[]" count as two.
        page += "\r\n";
        std::multiset<std::string> links;
        for (std::size_t end = page.find("\r\n"); end != std::string::npos;
             end = page.find("\r\n")) {
            links.insert(page.substr(0, end));
            page.erase(0, end + 2);
        }
        return links;
    }
    // Folders are listed along with files: a site folder with three pages gives four names.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(Temp.Path()))
            names.push_back(fs::relative(entry.path(), Temp.Path()).generic_string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A path in the log, spelled with the system's delimiter throughout, however the list
    // spells its folder ("/" in these lists).
    std::string PagePath(const std::string& relative) const {
        // The parts are joined with nothing between them, so the running folder's name has to end
        // in a delimiter. The site lists rely on the same when they write {$RunningFolder}A.
        std::string path = Root() + relative;
        UseNativeDelimiters(path);
        return path;
    }
    std::string Written(const std::string& relative) const {
        return Sjis("リンクファイルを書き出しました[") + PagePath(relative) + "]";
    }

    TTempFolder Temp;
    // Taken from Temp, which must therefore stay declared above it: members are initialised in
    // order of declaration.
    const std::string FRunningFolder = Temp.Name();
    TLinkStore Store;
    std::vector<std::string> Log;
    TGenerateCounts Counts;
    std::atomic<bool> Stop = false;
    // The flag goes up when the log reaches exactly this many lines. The default of -1 can never
    // be reached.
    int StopAfterLines = -1;
    std::vector<std::pair<int, int>> Progress;
    std::string SiteList;
    std::string LinkTemplate = "[{$Name}]";
    std::string PageTemplate = "{$Links}";
    std::string Stem = "p";
    int Links = 1;
    int Pages = 1;
    bool MemoryMode = false;
    bool KeepFirstPages = true;
    // One per core unless a test says otherwise.
    int Jobs = 0;
};

// The fields of a line are the name, the URL, the text for {$Exp} and the output folder.
const std::string ThreeSites =
    "A,a,,{$RunningFolder}A\r\nB,b,,{$RunningFolder}B\r\nC,c,,{$RunningFolder}C";

// With one link per page each site links to either other site, the first line of the list as
// well, never to itself; page 1 is the one stored.
TEST_F(EngineTest, ThreeSitesWithOneLinkLinkEitherOtherSite) {
    SiteList = ThreeSites;
    Pages = 2;
    const std::map<std::string, std::set<std::string>> others = {
        {"a", {"[B]", "[C]"}}, {"b", {"[A]", "[C]"}}, {"c", {"[A]", "[B]"}}};
    std::map<std::string, std::set<std::string>> seen;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        // Odd seeds write files and even seeds use memory mode, so both are held to the same set
        // of allowed links.
        MemoryMode = seed % 2 == 0;
        Run(seed);
        for (const auto& [url, links] : others) {
            const std::string page = Page(url);
            EXPECT_TRUE(links.count(page)) << url << " links " << page;
            seen[url].insert(page);
            if (!MemoryMode) {
                std::string folder = url;
                folder[0] = static_cast<char>(std::toupper(folder[0]));
                // The file ends in a line break that the stored page lacks.
                EXPECT_EQ(File(folder + "/p1.html"), page + "\r\n");
                // Page 2 is drawn on its own and may link to the other site, so it is checked
                // against the allowed set. Its first three characters are the link, as in "[B]".
                EXPECT_TRUE(links.count(File(folder + "/p2.html").substr(0, 3))) << url;
            }
        }
    }
    // Over the twenty seeds each site must have met both of its partners. The seeds are fixed, so
    // the outcome does not vary from run to run.
    EXPECT_EQ(seen, others);
}

TEST_F(EngineTest, PagesHoldEveryOtherSiteOnceThenEmptyLinks) {
    for (int i = 0; i < 6; ++i)
        SiteList.append("s")
            .append(std::to_string(i))
            .append(",u")
            .append(std::to_string(i))
            .append(",,\r\n");
    MemoryMode = true;
    Links = 7;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        Run(seed);
        for (int i = 0; i < 6; ++i) {
            // The added break closes the last link too, so cutting seven links off the front must
            // leave exactly nothing.
            std::string page = Page(Numbered("u", i)) + "\r\n";
            std::set<std::string> names;
            for (int k = 0; k < 7; ++k) {
                const std::size_t end = page.find("\r\n");
                const std::string link = page.substr(0, end);
                page.erase(0, end + 2);
                // Six sites leave five partners for each, so links 0 to 4 are real and the last
                // two of the seven are padding with an empty name.
                if (k >= 5) {
                    EXPECT_EQ(link, "[]");
                    continue;
                }
                // Skips "[s" and reads the number; in "[s4]" the conversion stops at the bracket.
                const int j = std::stoi(link.substr(2));
                EXPECT_NE(j, i) << "self link";
                EXPECT_TRUE(names.insert(link).second) << "repeated " << link;
            }
            EXPECT_EQ(page, "");
        }
    }
}

TEST_F(EngineTest, OneSiteGetsOnlyEmptyLinks) {
    SiteList = "A,a,e,";
    LinkTemplate = "<{$Name}|{$URL}|{$Exp}>";
    Links = 3;
    MemoryMode = true;
    Run();
    // With no other site to link to, the placeholders are replaced by nothing while the rest of
    // the link template stays.
    EXPECT_EQ(Page("a"), "<||>\r\n<||>\r\n<||>");
}

TEST_F(EngineTest, MemoryModeTouchesNoFileAndLogsNothing) {
    // Neither folder exists. Memory mode must not create them or complain about them.
    SiteList = "A,a,,{$RunningFolder}missing/A\r\nB,b,,{$RunningFolder}missing/B\r\n";
    MemoryMode = true;
    Pages = 5;
    Run();
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(Log.empty());
    // With two sites the partner is certain, so the whole store can be compared. Asking for five
    // pages still yields one entry per site.
    EXPECT_EQ(Store.GetText(), "a=[B]\r\nb=[A]\r\n");
}

TEST_F(EngineTest, FileModeWritesNumberedPagesInOrderAndStoresPageOne) {
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        SiteList.append("s")
            .append(n)
            .append(",u")
            .append(n)
            .append(",,{$RunningFolder}f")
            .append(n)
            .append("\r\n");
    }
    // Eight sites leave seven partners, so each page holds them all and two pages can differ in
    // order alone.
    Links = 7;
    Pages = 3;
    Run();
    std::vector<std::string> expectedLog;
    bool pagesDiffer = false;
    ASSERT_EQ(Store.Count(), 8);
    for (int i = 0; i < 8; ++i) {
        const std::string folder = Numbered("f", i) + "/";
        for (int page = 1; page <= 3; ++page)
            expectedLog.push_back(Written(folder + Numbered("p", page) + ".html"));
        // The file's closing line break leaves no mark when escaped, which is why the two texts
        // can be equal.
        EXPECT_EQ(Store.GetValue(Numbered("u", i)), EscapeLineBreaks(File(folder + "p1.html")));
        // One site may draw the same order twice by chance, so a difference at any of the eight
        // sites is enough.
        pagesDiffer = pagesDiffer || File(folder + "p1.html") != File(folder + "p2.html");
    }
    // Jobs is left at its default here, so several threads may be writing; the lines must still
    // come in the order of the list and its pages.
    EXPECT_EQ(Log, expectedLog);
    EXPECT_TRUE(pagesDiffer);
    EXPECT_EQ(Files().size(), 8u * 4u);
}

TEST_F(EngineTest, FailedWriteIsLoggedAndPageOneStoredAnyway) {
    SiteList = "A,a,,{$RunningFolder}A\r\nB,b,,{$RunningFolder}B";
    Pages = 2;
    // A folder standing where the page should go makes the write fail for any user, root included.
    fs::create_directories(Temp.Path() / "A" / "p1.html");
    Run();
    EXPECT_EQ(Log, (std::vector<std::string>{
                       Sjis("リンクファイルの書き出しに失敗しました[") + PagePath("A/p1.html") +
                           "]" + Sjis(" 指定されたパスはフォルダーです。"),
                       Written("A/p2.html"), Written("B/p1.html"), Written("B/p2.html")}));
    // The store is filled from the page as built, so a failed write does not keep it out.
    EXPECT_EQ(Page("a"), "[B]");
    EXPECT_EQ(File("A/p2.html"), "[B]\r\n");
}

// A link planted at a page's path must not make a run write a file the list never named.
TEST_F(EngineTest, APageWhosePathIsALinkFailsWithItsReasonAndTheLinkedFileStays) {
#ifdef _WIN32
    GTEST_SKIP() << "wine makes no symbolic links; the Windows writer's refusal of a reparse "
                    "point is tested with the platform layer";
#endif
    const fs::path outside = Temp.Path() / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "victim.txt") << "precious";
    fs::create_directories(Temp.Path() / "A");
    // The first link leads to a file that exists and the second to one that does not, so neither
    // overwriting nor creating through a link may happen.
    fs::create_symlink(outside / "victim.txt", Temp.Path() / "A" / "p1.html");
    fs::create_symlink(outside / "planted.txt", Temp.Path() / "A" / "p2.html");
    // The folder of B is a link to a real folder: folders are followed as the list names them.
    fs::create_directories(Temp.Path() / "real-B");
    fs::create_directory_symlink(Temp.Path() / "real-B", Temp.Path() / "B");
    SiteList = "A,a,,{$RunningFolder}A\r\nB,b,,{$RunningFolder}B";
    Pages = 2;
    Run();
    const std::string why =
        Sjis(" ページのパスがシンボリックリンクのため、リンク先には書き出しませんでした");
    EXPECT_EQ(Log, (std::vector<std::string>{Sjis("リンクファイルの書き出しに失敗しました[") +
                                                 PagePath("A/p1.html") + "]" + why,
                                             Sjis("リンクファイルの書き出しに失敗しました[") +
                                                 PagePath("A/p2.html") + "]" + why,
                                             Written("B/p1.html"), Written("B/p2.html")}));
    EXPECT_EQ(Counts.PagesFailed, 2);
    EXPECT_EQ(File("outside/victim.txt"), "precious");
    EXPECT_FALSE(fs::exists(outside / "planted.txt"));
    // Page 2 of B arrived in the real folder, which shows that the linked folder was followed.
    EXPECT_EQ(File("real-B/p2.html"), "[A]\r\n");
}

// A run that writes its own pages sees a stop at once; with writer threads the builder may be a
// few pages ahead of the log (see below).
TEST_F(EngineTest, AStopEndsTheRunAfterThePageBeingWritten) {
    SiteList = "A,a,,{$RunningFolder}A\r\nB,b,,{$RunningFolder}B\r\nC,c,,{$RunningFolder}C";
    Pages = 3;
    // One job keeps building and writing in step, so the exact number of pages after a stop can be
    // expected.
    Jobs = 1;
    const struct {
        int StopAfterLines;
        int Sites;
        int Written;
    } cases[] = {{2, 1, 2}, {3, 1, 3}, {4, 2, 4}, {9, 3, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.StopAfterLines);
        // Pages of the previous case would otherwise be counted by Files below.
        fs::remove_all(Temp.Path() / "A");
        fs::remove_all(Temp.Path() / "B");
        fs::remove_all(Temp.Path() / "C");
        Stop = false;
        StopAfterLines = c.StopAfterLines;
        Run();
        // In the last case the flag goes up with the ninth and final page. Nothing was left
        // undone, so the run does not count as stopped.
        EXPECT_EQ(Counts.Stopped, c.Written < 9);
        EXPECT_EQ(Counts.Sites, c.Sites);
        EXPECT_EQ(Counts.PagesWritten, c.Written);
        EXPECT_EQ(static_cast<int>(Log.size()), c.Written);
        EXPECT_EQ(static_cast<int>(Files().size()), c.Written + c.Sites) << "pages and folders";
    }
    // A flag raised before the run keeps even the first site from being begun.
    Stop = true;
    StopAfterLines = -1;
    Run();
    EXPECT_TRUE(Counts.Stopped);
    EXPECT_EQ(Counts.Sites, 0);
    EXPECT_TRUE(Log.empty());
}

TEST_F(EngineTest, FoldersAreCreatedWithParentsOrTheSiteIsSkipped) {
    std::ofstream(Temp.Path() / "file.txt") << "x";
    // B's folder would have to lie below file.txt, which is a plain file, so it cannot be created.
    // C's folder already ends in a delimiter and must not get a second one.
    SiteList = "A,a,,{$RunningFolder}deep/er/A\r\nB,b,,{$RunningFolder}file.txt/B\r\n"
               "C,c,,{$RunningFolder}C/";
    Run();
    // A folder is shown with the system's delimiter, one added where it has none at its end.
    EXPECT_EQ(Log, (std::vector<std::string>{
                       Written("deep/er/A/p1.html"),
                       Sjis("フォルダを作成できませんでした[") + PagePath("file.txt/B/") + "]" +
                           Sjis(" パスの途中にフォルダーではないファイルがあります。"),
                       Written("C/p1.html")}));
    // B's candidates stay; only its own pages are missing.
    ASSERT_EQ(Store.Count(), 2);
    EXPECT_EQ(Store.At(0).substr(0, 2), "a=");
    EXPECT_EQ(Store.At(1).substr(0, 2), "c=");
}

TEST_F(EngineTest, CountsAndProgressFollowWhatTheRunDid) {
    std::ofstream(Temp.Path() / "file.txt") << "x";
    SiteList = "A,a,,{$RunningFolder}A\r\nB,b,,{$RunningFolder}file.txt/B\r\nX,x,,\r\n"
               "C,c,,{$RunningFolder}C";
    Pages = 2;
    fs::create_directories(Temp.Path() / "C" / "p2.html");
    Run();
    // All four sites count, skipped ones too. A writes two pages; B has an impossible folder and X
    // an empty one, which makes two skipped; C writes page 1 and fails on page 2, where a folder
    // is in the way. That gives three written and one failed.
    EXPECT_EQ(Counts.Sites, 4);
    EXPECT_EQ(Counts.PagesWritten, 3);
    EXPECT_EQ(Counts.PagesFailed, 1);
    EXPECT_EQ(Counts.SitesSkipped, 2);
    // Progress is reported once per site, whether it was written, skipped or partly failed.
    EXPECT_EQ(Progress, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));

    MemoryMode = true;
    Run();
    EXPECT_EQ(Counts.Sites, 4);
    // Memory mode writes no page and skips no site, so X with its empty folder is handled like the
    // rest.
    EXPECT_EQ(Counts.PagesWritten + Counts.PagesFailed + Counts.SitesSkipped, 0);
    EXPECT_EQ(Progress.size(), 4u);
}

TEST_F(EngineTest, FirstPagesCanBeLeftOutOfTheStoreWithoutChangingThePages) {
    SiteList = ThreeSites;
    Links = 2;
    Pages = 2;
    Run(7);
    const std::string kept = File("A/p1.html") + File("B/p2.html") + File("C/p1.html");
    const std::vector<std::string> keptLog = Log;
    KeepFirstPages = false;
    Run(7);
    // The earlier run had filled the store, so zero shows that a run empties it even when it keeps
    // nothing itself.
    EXPECT_EQ(Store.Count(), 0);
    // Same seed, same pages: leaving out the store must not change how random numbers are drawn.
    EXPECT_EQ(File("A/p1.html") + File("B/p2.html") + File("C/p1.html"), kept);
    EXPECT_EQ(Log, keptLog);
    // Memory mode makes nothing but the first pages, so it keeps them regardless.
    MemoryMode = true;
    Run(7);
    EXPECT_EQ(Store.Count(), 3);
}

TEST_F(EngineTest, BlankLinesAndEmptyFoldersAreSkippedInFileMode) {
    // The second line is blank and the third has an empty folder. Both are reported by line
    // number, counted from 1, in their place among the written pages.
    SiteList = "A,a,,{$RunningFolder}A\r\n\r\nX,x,,\r\nB,b,,{$RunningFolder}B\r\n";
    Links = 3;
    Run();
    const std::string skipped = Sjis("書き出しフォルダが空のため書き出しませんでした[");
    EXPECT_EQ(Log, (std::vector<std::string>{Written("A/p1.html"), skipped + "2" + Sjis("行目]"),
                                             skipped + "3" + Sjis("行目]"), Written("B/p1.html")}));
    EXPECT_EQ(Files(), (std::vector<std::string>{"A", "A/p1.html", "B", "B/p1.html"}));
    EXPECT_EQ(Store.Count(), 2);
    // The blank line is still a candidate of the others.
    EXPECT_EQ(LinksOf(Page("a")), (std::multiset<std::string>{"[]", "[X]", "[B]"}));
}

TEST_F(EngineTest, BlankLinesInMemoryModeLinkOnlyToNonBlankLines) {
    SiteList = "A,a,,\r\n\r\nB,b,,\r\n\r\n";
    MemoryMode = true;
    Links = 3;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        Run(seed);
        // Both blank lines share the entry named "" and neither links to a blank line.
        const std::string blank = Page("");
        // Blank lines are equal and so exclude each other, which leaves A and B in either order.
        // The "[]" at the end is padding and comes after the real links.
        EXPECT_TRUE(blank == "[B]\r\n[A]\r\n[]" || blank == "[A]\r\n[B]\r\n[]") << blank;
        // For A both blank lines are candidates, so the two empty links here are drawn and may
        // stand anywhere.
        EXPECT_EQ(LinksOf(Page("a")), (std::multiset<std::string>{"[]", "[]", "[B]"}));
    }
}

TEST_F(EngineTest, LinesEqualIgnoringCaseExcludeEachOther) {
    SiteList = "A,u,,\r\na,U,,\r\nB,b,,";
    MemoryMode = true;
    Links = 3;
    Run();
    // u and U share one entry, which the later site fills and names.
    ASSERT_EQ(Store.Count(), 2);
    // B is the one partner left, because the line that differs just in case is excluded; two
    // padded links follow.
    EXPECT_EQ(Store.At(0), "U=[B]##CRLF##[]##CRLF##[]");
    EXPECT_EQ(LinksOf(Page("b")), (std::multiset<std::string>{"[a]", "[A]", "[]"}));
    EXPECT_EQ(Store.At(1).substr(0, 2), "b=");
}

TEST_F(EngineTest, StoreKeepsOnePageForEveryWholeUrl) {
    SiteList = "X,Url,,{$RunningFolder}X\r\nE,a=b,,{$RunningFolder}E\r\n"
               "Y,URL,,{$RunningFolder}Y\r\nF,A,,{$RunningFolder}F\r\n"
               "G,a=b,,{$RunningFolder}G\r\nH,,,{$RunningFolder}H\r\nI,,,{$RunningFolder}I\r\n"
               "J,a=c,,{$RunningFolder}J\r\nK,http://q.jp/?a=b&c=d,,{$RunningFolder}K";
    Links = 6;
    Run(5);
    TLightStrings expected("=");
    // The expected store is built by setting the pages one by one in list order. The engine's
    // store must match it in text and also in capacity.
    TPlainPageStore pages(expected);
    for (const auto& [folder, url] :
         std::vector<std::pair<std::string, std::string>>{{"X", "Url"},
                                                          {"E", "a=b"},
                                                          {"Y", "URL"},
                                                          {"F", "A"},
                                                          {"G", "a=b"},
                                                          {"H", ""},
                                                          {"I", ""},
                                                          {"J", "a=c"},
                                                          {"K", "http://q.jp/?a=b&c=d"}})
        pages.Set(url, EscapeLineBreaks(File(folder + "/p1.html")));
    EXPECT_EQ(Store.GetText(), expected.GetText());
    EXPECT_EQ(Store.Capacity(), expected.Capacity());
    // Each URL with "=" keeps a line of its own and is found whole; the later site's page wins.
    ASSERT_EQ(Store.Count(), 6);
    const auto shown = [this](const std::string& file) {
        // Escaping and unescaping takes off the file's closing break, which a stored page does not
        // have.
        return UnescapeLineBreaks(EscapeLineBreaks(File(file)));
    };
    EXPECT_EQ(Store.At(1).substr(0, 4), "a=b=");
    // Lookup ignores case, and of the two sites with this URL the later, G, has its page kept.
    EXPECT_EQ(StoredFirstPage(Store, "A=B"), shown("G/p1.html"));
    EXPECT_EQ(StoredFirstPage(Store, "a=c"), shown("J/p1.html"));
    EXPECT_EQ(StoredFirstPage(Store, "http://q.jp/?a=b&c=d"), shown("K/p1.html"));
    // "A" keeps a line of its own and finds it, though the line of "a=b" comes first and
    // begins with "A" and the separator too.
    EXPECT_EQ(Store.At(2), "A=" + EscapeLineBreaks(File("F/p1.html")));
    EXPECT_EQ(StoredFirstPage(Store, "a"), shown("F/p1.html"));
    EXPECT_EQ(StoredFirstPage(Store, "url"), shown("Y/p1.html"));
    // A stored URL merely begins with this one, and that is not a match.
    EXPECT_EQ(StoredFirstPage(Store, "http://q.jp/"), "");
}

// A URL that is another URL up to an "=" finds its own page, in whichever order they come.
TEST_F(EngineTest, StoreFindsUrlsThatExtendEachOther) {
    // The digits pick the three URLs below and give their order in the list, so the shortest comes
    // first, last and in the middle.
    for (const char* order : {"123", "321", "213"}) {
        SiteList.clear();
        for (const char* at = order; *at != 0; ++at) {
            const std::string n(1, *at);
            const std::string url = *at == '1'   ? "http://x.jp/?p"
                                    : *at == '2' ? "http://x.jp/?p=2"
                                                 : "http://x.jp/?p=2=3";
            SiteList += n + "," + url + ",," + "{$RunningFolder}" + n + "\r\n";
        }
        Links = 2;
        Run(1);
        SCOPED_TRACE(order);
        const auto shown = [this](const std::string& file) {
            return UnescapeLineBreaks(EscapeLineBreaks(File(file)));
        };
        EXPECT_EQ(StoredFirstPage(Store, "http://x.jp/?p"), shown("1/p1.html"));
        EXPECT_EQ(StoredFirstPage(Store, "http://x.jp/?p=2"), shown("2/p1.html"));
        EXPECT_EQ(StoredFirstPage(Store, "http://x.jp/?p=2=3"), shown("3/p1.html"));
        // A URL that goes further than any stored one finds nothing, though a stored one is its
        // beginning.
        EXPECT_EQ(StoredFirstPage(Store, "http://x.jp/?p=2=3=4"), "");
    }
}

TEST_F(EngineTest, StemIsTrimmedAndDefaultsToLink) {
    SiteList = "A,a,,{$RunningFolder}A\r\nB,b,,{$RunningFolder}B";
    // The full-width space is trimmed like the plain one, but a space inside the stem stays. A
    // stem with nothing left becomes "link", and the page number follows directly.
    for (const auto& [stem, file] :
         std::vector<std::pair<std::string, std::string>>{{" " + Sjis("　") + " ", "A/link1.html"},
                                                          {"", "A/link1.html"},
                                                          {Sjis("　") + "x y ", "A/x y1.html"}}) {
        Stem = stem;
        Run();
        EXPECT_EQ(Log.front(), Written(file)) << stem;
    }
}

TEST_F(EngineTest, ZeroLinksOrZeroPages) {
    SiteList = "A,a,,{$RunningFolder}A\r\nB,b,,{$RunningFolder}new/B";
    PageTemplate = "<{$Links}>";
    Links = 0;
    Run();
    EXPECT_EQ(File("A/p1.html"), "<>\r\n");
    EXPECT_EQ(Page("b"), "<>");
    // A negative number of links is treated as zero.
    Links = -3;
    Run();
    EXPECT_EQ(File("new/B/p1.html"), "<>\r\n");
    // Removed so that the folder found at the end must have been made by the run with zero pages.
    // That run still prepares the folders but logs and stores nothing.
    fs::remove_all(Temp.Path() / "new");
    Links = 2;
    Pages = 0;
    Run();
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(Store.Count(), 0);
    EXPECT_TRUE(fs::is_directory(Temp.Path() / "new" / "B"));
    EXPECT_TRUE(fs::is_empty(Temp.Path() / "new" / "B"));
}

TEST_F(EngineTest, LinkTemplateEndingInALineBreakLeavesEmptyLinesBetweenLinks) {
    SiteList = ThreeSites;
    LinkTemplate = "[{$Name}]\r\n";
    Links = 2;
    Run();
    const std::string page = File("A/p1.html");
    // A link is followed by the template's own break and then by one more, the last link included,
    // so the file ends in two.
    EXPECT_TRUE(page == "[C]\r\n\r\n[B]\r\n\r\n" || page == "[B]\r\n\r\n[C]\r\n\r\n") << page;
}

TEST_F(EngineTest, PlaceholdersAreReplacedOneAfterTheOther) {
    SiteList = "N{$URL},u1,e1\r\nM,u2,{$Name}";
    LinkTemplate = "{$name}|{$url}|{$EXP}";
    PageTemplate = "{$links}-{$LINKS}";
    MemoryMode = true;
    Run();
    // The name is replaced first and {$Exp} last, so the {$Name} that M's third field brings in
    // comes too late and stays. Placeholders match whatever their case. Both {$links} are filled,
    // and the break after the link comes before the "-".
    EXPECT_EQ(Page("u1"), "M|u2|{$Name}\r\n-M|u2|{$Name}");
    // Here the name itself brings in {$URL} before URLs are replaced, so "N{$URL}" turns into
    // "Nu1".
    EXPECT_EQ(Page("u2"), "Nu1|u1|e1\r\n-Nu1|u1|e1");
}

} // namespace
