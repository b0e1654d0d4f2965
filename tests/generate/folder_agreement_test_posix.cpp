// What the check says of a list's folders and what a run does with them agree, and any number
// of writers writes what one writer does, however the list reaches a folder. POSIX only: the
// lists reach folders through symbolic links, and a relative folder through the current one.

#include "generate/engine.h"
#include "generate/link_store.h"
#include "generate/site_check.h"
#include "platform/cp932.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TRunOutcome {
    std::map<std::string, std::string> Files;
    std::vector<std::string> Log;
    TGenerateCounts Counts;
};

// root/out/made exists, root/out-link leads to out, root/made-link to out/made; root/file is a
// plain file. The current folder is root, so that a relative folder lands there too.
class FolderAgreementTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Temp.Path() / "out" / "made");
        fs::create_directory_symlink(Temp.Path() / "out", Temp.Path() / "out-link");
        fs::create_directory_symlink(Temp.Path() / "out" / "made", Temp.Path() / "made-link");
        std::ofstream(Temp.Path() / "file") << "x";
        KeptCurrent = fs::current_path();
        fs::current_path(Temp.Path());
    }
    void TearDown() override { fs::current_path(KeptCurrent); }

    std::vector<TCheckFinding> Check(const std::string& list, int pages) const {
        TCheckInput input;
        input.SiteList = list;
        input.LinkTemplate = "{$URL}";
        input.PageTemplate = "{$Links}";
        input.LinksPerPage = 1;
        input.RunningFolder = Root;
        input.PagesPerSite = pages;
        return CheckSiteList(input);
    }

    TRunOutcome Run(const std::string& list, int jobs, int pages) const {
        TGenerateInput input;
        input.SiteList = list;
        input.LinkTemplate = "<a href=\"{$URL}\">{$Name}</a>\r\n";
        input.PageTemplate = "{$Links}";
        input.LinksPerPage = 3;
        input.PagesPerSite = pages;
        input.RunningFolder = Root;
        input.Jobs = jobs;
        TXoshiroRandom random(7);
        TLinkStore store;
        TRunOutcome outcome;
        GenerateLinkPages(
            input, random, store,
            [&](const std::string& message) { outcome.Log.push_back(message); }, &outcome.Counts);
        // Every page under the root once, by its real path: links are not followed.
        for (const auto& entry : fs::recursive_directory_iterator(Temp.Path())) {
            if (entry.is_regular_file() && !entry.is_symlink() &&
                entry.path().extension() == ".html") {
                std::ifstream in(entry.path(), std::ios::binary);
                outcome.Files[fs::relative(entry.path(), Temp.Path()).generic_string()] =
                    std::string(std::istreambuf_iterator<char>(in), {});
            }
        }
        return outcome;
    }

    // Takes away what a run made, keeping the planted folders, links and file.
    void Clear() const {
        fs::remove_all(Temp.Path() / "out");
        fs::create_directories(Temp.Path() / "out" / "made");
        for (const auto& entry : fs::directory_iterator(Temp.Path())) {
            const std::string name = entry.path().filename().string();
            if (name != "out" && name != "out-link" && name != "made-link" && name != "file")
                fs::remove_all(entry.path());
        }
    }

    static std::string Severities(const std::vector<TCheckFinding>& findings) {
        std::string text;
        for (const TCheckFinding& f : findings) {
            text += std::to_string(f.Line);
            text += f.Severity == TCheckSeverity::Error ? ":E " : ":W ";
        }
        return text;
    }

    TTempFolder Temp;
    const std::string Root = Temp.Name();
    fs::path KeptCurrent;
};

std::string Line(int i, const std::string& folder) {
    const std::string n = std::to_string(i);
    return "S" + n + ",http://s" + n + ".example.jp/,," + folder + "\r\n";
}

// A first site's folder, missing (made by the run) or made already, against another site's
// spelling of it or of another folder. The run list takes turns between the two spellings over
// many sites, so that writers racing over one folder would show.
TEST_F(FolderAgreementTest, SpellingsOfAFolderAreOneFolderToTheCheckAndTheWriters) {
    const struct {
        const char* First;
        const char* Second;
        // The check's findings of the two-line list.
        const char* Findings;
    } cases[] = {
        {"{$RunningFolder}out/a", "out/a", "2:W 2:E "},
        {"{$RunningFolder}out/a", "{$RunningFolder}out//a/", "2:E "},
        {"{$RunningFolder}out/a", "{$RunningFolder}out/./a/.", "2:E "},
        {"{$RunningFolder}out/a", "{$RunningFolder}out/x/../a", "2:E "},
        {"{$RunningFolder}out/a", "{$RunningFolder}out-link/a", "2:E "},
        {"{$RunningFolder}out/made", "{$RunningFolder}made-link", "2:E "},
        {"{$RunningFolder}out/made", "{$RunningFolder}made-link/../made", "2:E "},
        {"{$RunningFolder}out/made", "./out-link//made/", "2:W 2:E "},
        // Other folders: letter case tells names apart on this file system.
        {"{$RunningFolder}out/a", "{$RunningFolder}out/A", ""},
        {"{$RunningFolder}out/a", "{$RunningFolder}out-link/../a", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.First) + " ~ " + c.Second);
        EXPECT_EQ(Severities(Check(Line(1, c.First) + Line(2, c.Second), 2)), c.Findings);
        std::string list;
        for (int i = 0; i < 120; ++i)
            list += Line(i, i % 2 == 0 ? c.First : c.Second);
        for (const int pages : {1, 2}) {
            SCOPED_TRACE(pages);
            Clear();
            const TRunOutcome one = Run(list, 1, pages);
            ASSERT_EQ(one.Counts.PagesWritten, 120 * pages);
            // Two folders hold a page each; one folder only the last site's.
            ASSERT_EQ(one.Files.size(), std::string(c.Findings).empty() ? 2u * pages : pages);
            for (const int jobs : {2, 4}) {
                SCOPED_TRACE(jobs);
                Clear();
                const TRunOutcome many = Run(list, jobs, pages);
                EXPECT_EQ(many.Files, one.Files);
                EXPECT_EQ(many.Log, one.Log);
            }
        }
    }
}

// Each list beside what the run does with it: the check calls it an error exactly where the run
// fails a page, skips a site, or writes one site's pages over another's.
TEST_F(FolderAgreementTest, TheCheckCallsAnErrorWhatTheRunFailsSkipsOrOverwrites) {
    const struct {
        const char* Name;
        std::string List;
        // Planted before both: a folder or a link where a page goes.
        const char* PlantedFolder;
        const char* PlantedLink;
        const char* Findings;
        int Written, Failed, Skipped;
    } cases[] = {
        {"clean", Line(1, "{$RunningFolder}out/p") + Line(2, "{$RunningFolder}out/q"), nullptr,
         nullptr, "", 4, 0, 0},
        {"folder under a file",
         Line(1, "{$RunningFolder}file/sub") + Line(2, "{$RunningFolder}out/q"), nullptr, nullptr,
         "1:E ", 2, 0, 1},
        {"folder that is a file", Line(1, "{$RunningFolder}file") + Line(2, "out/q"), nullptr,
         nullptr, "1:E 2:W ", 2, 0, 1},
        {"page path that is a folder",
         Line(1, "{$RunningFolder}out/made") + Line(2, "{$RunningFolder}out/q"),
         "out/made/link2.html", nullptr, "1:E ", 3, 1, 0},
        {"page path that is a link",
         Line(1, "{$RunningFolder}out/made") + Line(2, "{$RunningFolder}out/q"), nullptr,
         "out/made/link1.html", "1:E ", 3, 1, 0},
        {"page path that is a link, reached by a link",
         Line(1, "{$RunningFolder}made-link") + Line(2, "{$RunningFolder}out/q"), nullptr,
         "out/made/link2.html", "1:E ", 3, 1, 0},
        {"two spellings of one folder",
         Line(1, "{$RunningFolder}out/made") + Line(2, "{$RunningFolder}made-link/"), nullptr,
         nullptr, "2:E ", 4, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Clear();
        if (c.PlantedFolder != nullptr)
            fs::create_directories(Temp.Path() / c.PlantedFolder);
        if (c.PlantedLink != nullptr)
            fs::create_symlink(Temp.Path() / "file", Temp.Path() / c.PlantedLink);
        EXPECT_EQ(Severities(Check(c.List, 2)), c.Findings);
        for (const int jobs : {1, 2}) {
            SCOPED_TRACE(jobs);
            const TRunOutcome run = Run(c.List, jobs, 2);
            EXPECT_EQ(run.Counts.PagesWritten, c.Written);
            EXPECT_EQ(run.Counts.PagesFailed, c.Failed);
            EXPECT_EQ(run.Counts.SitesSkipped, c.Skipped);
            const bool overwrote = run.Files.size() < static_cast<std::size_t>(c.Written);
            const bool errorFound = Severities(Check(c.List, 2)).find(":E") != std::string::npos;
            EXPECT_EQ(errorFound,
                      overwrote || run.Counts.PagesFailed > 0 || run.Counts.SitesSkipped > 0);
        }
        // A planted link is never written through.
        EXPECT_EQ(std::ifstream(Temp.Path() / "file").get(), 'x');
    }
}

} // namespace
