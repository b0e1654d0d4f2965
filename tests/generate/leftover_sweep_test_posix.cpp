// POSIX only: the temporary files a killed run leaves among pages, which Windows names otherwise.
//
// A window kept open runs again and again in one process: every run sweeps the leftovers of
// killed runs from the folders it replaces pages in, not only the first run of the process.

#include "generate/engine.h"
#include "generate/link_store.h"
#include "generate/random.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(LeftoverSweep, EveryRunOfOneProcessSweepsTheFoldersItWritesInto) {
    TTempFolder temp;
    const std::string root = temp.Name();
    TGenerateInput input;
    input.SiteList = "A,a,,{$RunningFolder}A\r\nB,b,,{$RunningFolder}B";
    input.LinkTemplate = "[{$Name}]";
    input.PageTemplate = "{$Links}";
    input.OutputStem = "link";
    input.LinksPerPage = 1;
    input.PagesPerSite = 1;
    input.RunningFolder = root;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        // What a run killed while it replaced pages leaves: an unlocked temporary file of a
        // second slot, which no later page of the folder would take.
        if (run > 0)
            std::ofstream(temp.Path() / "A" / ".~link1.html.1.tmp") << "cut";
        TXoshiroRandom random(static_cast<std::uint64_t>(run) + 1);
        TLinkStore store;
        GenerateLinkPages(input, random, store, {});
        EXPECT_TRUE(fs::exists(temp.Path() / "A" / "link1.html"));
        EXPECT_FALSE(fs::exists(temp.Path() / "A" / ".~link1.html.1.tmp"));
    }
}

} // namespace
