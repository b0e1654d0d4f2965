// Memory mode builds its pages on every core while one thread draws them in list order: the
// store, the counts and the progress come out byte for byte as from a run on one thread,
// whatever the list and however many threads.

#include "generate/engine.h"
#include "generate/link_store.h"
#include "generate/site_list.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TOutcome {
    std::string Store;
    std::vector<std::size_t> UrlLengths;
    std::vector<std::pair<int, int>> Progress;
    int Sites = 0;
    bool Stopped = false;

    bool operator==(const TOutcome&) const = default;
};

struct TListCase {
    const char* Title;
    std::string SiteList;
    std::string PageTemplate = "<body>\r\n{$Links}</body>\r\n";
    int Links = 4;
};

void PrintTo(const TListCase& c, std::ostream* out) {
    *out << c.Title;
}

// Sites enough for many runs of sites between the threads, and for the ring of runs kept
// ahead to wrap several times.
std::string LongList(int sites, int urlEvery = 1) {
    std::string list;
    for (int i = 0; i < sites; ++i)
        list.append(Sjis("サイト"))
            .append(std::to_string(i))
            .append(",http://example.jp/?p=")
            .append(std::to_string(i / urlEvery))
            .append(",")
            .append(Sjis("説明"))
            .append(std::to_string(i % 13))
            .append(",{$RunningFolder}s\r\n");
    return list;
}

std::vector<TListCase> Cases() {
    std::vector<TListCase> cases;
    cases.push_back({"long list", LongList(12000)});
    // Twin URLs: a later site's page takes the earlier line's place in the store.
    cases.push_back({"twin URLs", LongList(5000, 3)});
    cases.push_back({"equal lines", LongList(3000) + LongList(3000)});
    // A URL that is another's prefix up to an "=".
    cases.push_back({"URLs with =", "a,http://x.jp/?p,,d\r\nb,http://x.jp/?p=2,,d\r\n"
                                    "c,http://x.jp/?p=2=3,,d\r\n"});
    cases.push_back({"fewer sites than links", "a,u1,,f\r\nb,u2,,f\r\nc,u3,,f\r\n", {}, 10});
    cases.push_back({"no place for links", LongList(3000), "<body>\r\n</body>\r\n"});
    cases.push_back({"links twice", LongList(3000), "{$Links}<hr>{$links}"});
    cases.push_back({"blank lines", "\r\n" + LongList(2000) + "\r\n\r\n" + LongList(10)});
    // A name ending in half a double-byte character swallows the line break after it: such a
    // list is built on one thread, and must still come out the same.
    cases.push_back({"swallowing pieces", LongList(2000) + "x\x81\r\n" + LongList(5)});
    return cases;
}

TOutcome RunMemory(const std::string& siteList, const std::string& pageTemplate, int links,
                   int jobs, int stopAfterSites = -1, const TSiteList* sites = nullptr) {
    TGenerateInput input;
    input.SiteList = siteList;
    input.Sites = sites;
    input.LinkTemplate = "<a href=\"{$URL}\">{$Name}</a> {$Exp}";
    input.PageTemplate = pageTemplate;
    input.LinksPerPage = links;
    input.MemoryMode = true;
    input.Jobs = jobs;
    std::atomic<bool> stop = false;
    input.Stop = &stop;
    TXoshiroRandom random(77);
    TLinkStore store;
    TOutcome outcome;
    TGenerateCounts counts;
    GenerateLinkPages(input, random, store, {}, &counts, [&](int done, int total) {
        outcome.Progress.emplace_back(done, total);
        if (done == stopAfterSites)
            stop = true;
    });
    outcome.Store = store.GetText();
    for (int i = 0; i < store.Count(); ++i)
        outcome.UrlLengths.push_back(store.UrlLength(i).value_or(9999));
    outcome.Sites = counts.Sites;
    outcome.Stopped = counts.Stopped;
    return outcome;
}

class MemoryThreadsTest : public ::testing::TestWithParam<TListCase> {};

TEST_P(MemoryThreadsTest, EveryNumberOfThreadsKeepsWhatOneKeeps) {
    const TListCase& c = GetParam();
    const TOutcome one = RunMemory(c.SiteList, c.PageTemplate, c.Links, 1);
    ASSERT_FALSE(one.Store.empty());
    EXPECT_FALSE(one.Stopped);
    for (const int jobs : {2, 3, 4, 0}) {
        SCOPED_TRACE(jobs);
        EXPECT_EQ(RunMemory(c.SiteList, c.PageTemplate, c.Links, jobs), one);
    }
    // The list the caller took apart beforehand gives the same.
    const TSiteList sites(c.SiteList);
    EXPECT_EQ(RunMemory(c.SiteList, c.PageTemplate, c.Links, 4, -1, &sites), one);
}

INSTANTIATE_TEST_SUITE_P(Lists, MemoryThreadsTest, ::testing::ValuesIn(Cases()));

// A stop ends the run after the sites whose pages are stored, and those are the pages a run on
// one thread stores for them.
TEST(MemoryThreadsStopTest, StopKeepsAWholeBeginning) {
    const std::string list = LongList(20000);
    const std::string page = "{$Links}";
    const TOutcome whole = RunMemory(list, page, 4, 1);
    const TOutcome stopped = RunMemory(list, page, 4, 4, 1500);
    EXPECT_TRUE(stopped.Stopped);
    ASSERT_GE(stopped.Sites, 1500);
    ASSERT_LT(stopped.Sites, 20000);
    ASSERT_EQ(stopped.Progress.size(), static_cast<std::size_t>(stopped.Sites));
    EXPECT_EQ(stopped.Progress.back(), std::make_pair(stopped.Sites, 20000));
    // Each site has a URL of its own: a line per site, in list order.
    TLinkStore wholeStore;
    wholeStore.SetText(whole.Store);
    TLinkStore stoppedStore;
    stoppedStore.SetText(stopped.Store);
    ASSERT_EQ(stoppedStore.Count(), stopped.Sites);
    for (int i = 0; i < stoppedStore.Count(); ++i)
        ASSERT_EQ(stoppedStore.At(i), wholeStore.At(i)) << i;
}

} // namespace
