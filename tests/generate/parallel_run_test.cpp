// A run whose pages are written by writer threads tells and leaves exactly what a run that
// writes every page itself does: the same files, byte for byte, the same log in the same order,
// the same counts, progress, first pages and synced folders.

#include "generate/engine.h"
#include "generate/link_store.h"

#include "platform/cp932.h"
#include "test_support.h"
#include "text/light_strings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TOutcome {
    std::map<std::string, std::string> Files;
    std::vector<std::string> Log;
    std::vector<std::pair<int, int>> Progress;
    std::vector<std::string> Folders;
    std::string Store;
    int Sites = 0;
    int Written = 0;
    int Failed = 0;
    int Skipped = 0;
    bool Stopped = false;
};

// The pages whose path is a link, which the writers refuse. Wine makes no symbolic links.
#ifdef _WIN32
constexpr int PlantedLinks = 0;
#else
constexpr int PlantedLinks = 1;
#endif

class ParallelRunTest : public ::testing::Test {
protected:
    // 240 sites over folders of their own, some shared by two sites (each spelling it its own
    // way), some that cannot be made (below a plain file) or are empty, and a page whose path
    // is a link.
    void SetUp() override {
        std::ofstream(Temp.Path() / "plain-file") << "x";
        MakeList(true);
        fs::create_directories(Temp.Path() / "s200");
        if (PlantedLinks > 0)
            fs::create_symlink(Temp.Path() / "plain-file", Temp.Path() / "s200" / "p1.html");
    }

    void MakeList(bool shareFolders) {
        SiteList.clear();
        for (int i = 0; i < 240; ++i) {
            const bool shared = shareFolders && i % 7 == 3;
            std::string folder = "{$RunningFolder}s" + std::to_string(i);
            if (shared)
                folder = "{$RunningFolder}" + std::string(i % 2 ? "./s" : "/s") +
                         std::to_string(i - 1) + (i % 2 ? "/" : "");
            if (i == 97 || i == 150)
                folder = "{$RunningFolder}plain-file/s" + std::to_string(i);
            if (i == 120)
                folder.clear();
            SiteList.append(Sjis("サイト")).append(std::to_string(i)).append(",http://s");
            SiteList.append(std::to_string(i))
                .append(".example.jp/,")
                .append(Sjis("説明"))
                .append(",")
                .append(folder)
                .append("\r\n");
        }
    }

    TOutcome Run(int jobs, int pages, int stopAfterLines = -1) {
        TGenerateInput input;
        input.SiteList = SiteList;
        input.LinkTemplate = "<a href=\"{$URL}\">{$Name}</a>\r\n";
        input.PageTemplate = PageTemplate;
        input.OutputStem = "p";
        input.LinksPerPage = 5;
        input.PagesPerSite = pages;
        input.RunningFolder = Root;
        input.Jobs = jobs;
        std::atomic<bool> stop = false;
        input.Stop = &stop;
        TXoshiroRandom random(2026);
        TLinkStore store;
        TOutcome outcome;
        TGenerateCounts counts;
        GenerateLinkPages(
            input, random, store,
            [&](const std::string& message) {
                outcome.Log.push_back(message);
                if (static_cast<int>(outcome.Log.size()) == stopAfterLines)
                    stop = true;
            },
            &counts, [&](int done, int total) { outcome.Progress.emplace_back(done, total); },
            [&](const std::string& folder) { outcome.Folders.push_back(folder); });
        outcome.Store = store.GetText();
        outcome.Sites = counts.Sites;
        outcome.Written = counts.PagesWritten;
        outcome.Failed = counts.PagesFailed;
        outcome.Skipped = counts.SitesSkipped;
        outcome.Stopped = counts.Stopped;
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

    // Removes the pages and folders a run made, keeping the planted file and link.
    void Clear() {
        for (const auto& entry : fs::directory_iterator(Temp.Path())) {
            const std::string name = entry.path().filename().string();
            if (name != "plain-file" && name != "s200")
                fs::remove_all(entry.path());
        }
        if (PlantedLinks == 0)
            fs::remove(Temp.Path() / "s200" / "p1.html");
        fs::remove(Temp.Path() / "s200" / "p2.html");
        fs::remove(Temp.Path() / "s200" / "p3.html");
    }

    TTempFolder Temp;
    const std::string Root = Temp.Name();
    std::string SiteList;
    std::string PageTemplate = Sjis("ページ\r\n{$Links}終わり\r\n");
};

void ExpectSame(const TOutcome& one, const TOutcome& many) {
    EXPECT_EQ(many.Files, one.Files);
    EXPECT_EQ(many.Log, one.Log);
    EXPECT_EQ(many.Progress, one.Progress);
    EXPECT_EQ(many.Folders, one.Folders);
    EXPECT_EQ(many.Store, one.Store);
    EXPECT_EQ(many.Sites, one.Sites);
    EXPECT_EQ(many.Written, one.Written);
    EXPECT_EQ(many.Failed, one.Failed);
    EXPECT_EQ(many.Skipped, one.Skipped);
}

TEST_F(ParallelRunTest, AnyNumberOfWritersGivesTheSamePagesAndLogAsOne) {
    // One page per site: the writers find missing folders; more: the builder does, as it must
    // know before it draws a site's second page.
    for (const int pages : {1, 3}) {
        SCOPED_TRACE(pages);
        Clear();
        const TOutcome one = Run(1, pages);
        ASSERT_EQ(one.Sites, 240);
        ASSERT_EQ(one.Skipped, 3) << "two folders below a file, one empty";
        ASSERT_EQ(one.Failed, PlantedLinks) << "the page that is a link";
        ASSERT_EQ(one.Written, 237 * pages - PlantedLinks);
        ASSERT_EQ(one.Files.at("s0/p1.html").find(Sjis("ページ\r\n<a href=\"http://s")), 0u);
        for (const int jobs : {2, 4}) {
            SCOPED_TRACE(jobs);
            Clear();
            ExpectSame(one, Run(jobs, pages));
        }
        // Over the pages the first run left, as a user's second run goes.
        ExpectSame(one, Run(3, pages));
    }
}

// Pages of a quarter megabyte: the builder waits for the writers long before it has as many pages
// on their way as it would take of small ones.
TEST_F(ParallelRunTest, LargePagesComeOutTheSame) {
    PageTemplate = std::string(256 << 10, 'x') + "\r\n{$Links}";
    const TOutcome one = Run(1, 1);
    ASSERT_EQ(one.Written, 237 - PlantedLinks);
    Clear();
    ExpectSame(one, Run(2, 1));
}

TEST_F(ParallelRunTest, AStoppedRunLeavesOnlyWholePagesAndTellsWhatItWrote) {
    // Every page has one writer in the list, so a page of a stopped run is the whole run's.
    MakeList(false);
    const TOutcome whole = Run(1, 3);
    Clear();
    const TOutcome stopped = Run(2, 3, 10);
    EXPECT_TRUE(stopped.Stopped);
    EXPECT_LT(stopped.Sites, 240);
    EXPECT_EQ(static_cast<int>(stopped.Files.size()), stopped.Written);
    EXPECT_EQ(static_cast<int>(stopped.Log.size()),
              stopped.Written + stopped.Failed + stopped.Skipped);
    ASSERT_EQ(stopped.Progress.size(), static_cast<std::size_t>(stopped.Sites));
    // Every page written is the page the whole run writes there, and the log says so in order.
    for (const auto& [name, bytes] : stopped.Files)
        EXPECT_EQ(bytes, whole.Files.at(name)) << name;
    for (std::size_t i = 0; i < stopped.Log.size(); ++i)
        EXPECT_EQ(stopped.Log[i], whole.Log[i]);
}

} // namespace
