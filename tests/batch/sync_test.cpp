// Pages are written without syncs; --sync puts a run's folders on the disk once each, at its end.

#include "batch/batch_run.h"
#include "docs/template_file.h"
#include "platform/write_steps.h"
#include "text/escape.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A step as the hook reported it. The path is copied into a string, so the record does not depend
// on the caller's pointer after the call.
struct TSeen {
    TWriteStep Step;
    std::string Path;
};

// Pages are written by several threads at once, so the record is shared under a lock.
std::mutex SeenLock;
// Global because the hook is a plain function with no context argument. The tests read it without
// the lock, which relies on the writing threads being finished when RunBatch returns.
std::vector<TSeen> Seen;

// Returns 0 for every step, and the tests expect the run to end with ExitOk while this is
// installed.
int Record(TWriteStep step, const char* path) {
    const std::lock_guard<std::mutex> lock(SeenLock);
    Seen.push_back({step, path});
    return 0;
}

class BatchSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        FRoot = fs::temp_directory_path() /
                ("quastor-batch-sync-" + std::to_string(std::random_device{}()));
        fs::create_directories(FRoot);
        TTemplateLibrary library;
        library.LinkTemplates.SetValue("L", EscapeLineBreaks("<a href=\"{$URL}\">{$Name}</a>"));
        library.PageTemplates.SetValue("P", EscapeLineBreaks("<p>{$Links}</p>"));
        ASSERT_TRUE(library.Write((FRoot / "t.tmpl").string()));
        // Two sites share a folder, which is synced once all the same.
        std::ofstream(FRoot / "sites.txt", std::ios::binary)
            << "a,http://a/,x,{$RunningFolder}one\r\nb,http://b/,y,{$RunningFolder}two\r\n"
               "c,http://c/,z,{$RunningFolder}two\r\n";
        // The record outlives a single test, so it is emptied here. The hook goes in after the
        // template file is written, so that the record starts with the run's own steps; the count
        // of six writes depends on that.
        Seen.clear();
        SetWriteStepHook(Record);
    }
    void TearDown() override {
        // The hook is process-wide; left in place, it would go on recording during later tests.
        SetWriteStepHook(nullptr);
        fs::remove_all(FRoot);
    }

    // Runs the batch inside this process, where the hook can see its steps, and returns the exit
    // code. Three sites with two pages each make six page writes.
    int Run(bool sync) const {
        std::vector<std::string> args = {"--templates", (FRoot / "t.tmpl").string(),
                                         "--running-folder", FRoot.string() + "/", "--pages", "2",
                                         "--quiet",
                                         // The shared folder is what the check reports as an
                                         // error: the second site writes over the first.
                                         "--force"};
        if (sync)
            args.push_back("--sync");
        args.push_back((FRoot / "sites.txt").string());
        return RunBatch(args);
    }

    fs::path FRoot;
};

TEST_F(BatchSyncTest, WithSyncEveryFolderWrittenIsSyncedOnceAfterTheLastPage) {
    ASSERT_EQ(Run(true), ExitOk);
    std::map<std::string, int> folderSyncs;
    std::size_t lastWrite = 0;
    // Starts one past the last index so that std::min picks up the first sync. Without any sync it
    // would stay there and still exceed lastWrite, so the counts of syncs are what catch that
    // case.
    std::size_t firstSync = Seen.size();
    int fileSystemSyncs = 0;
    for (std::size_t i = 0; i < Seen.size(); ++i) {
        const TSeen& seen = Seen[i];
        EXPECT_NE(seen.Step, TWriteStep::SyncFile) << "no page is synced on its own";
        if (seen.Step == TWriteStep::Write)
            lastWrite = i;
        if (seen.Step == TWriteStep::SyncFolder || seen.Step == TWriteStep::SyncFileSystem)
            firstSync = std::min(firstSync, i);
        if (seen.Step == TWriteStep::SyncFolder)
            ++folderSyncs[seen.Path];
        if (seen.Step == TWriteStep::SyncFileSystem)
            ++fileSystemSyncs;
    }
    // Comparing the whole map also rules out syncs of any other folder, such as the root. Folder
    // "two" is written by two sites and still has a count of 1.
    EXPECT_EQ(folderSyncs, (std::map<std::string, int>{{FRoot.string() + "/one/", 1},
                                                       {FRoot.string() + "/two/", 1}}));
    EXPECT_EQ(fileSystemSyncs, 1) << "both folders lie on one file system";
    // The first sync of either kind comes after the last write, so every sync follows every write.
    EXPECT_GT(firstSync, lastWrite);
    EXPECT_TRUE(fs::exists(FRoot / "two" / "link2.html"));
}

TEST_F(BatchSyncTest, WithoutSyncNothingIsSynced) {
    ASSERT_EQ(Run(false), ExitOk);
    int writes = 0;
    for (const TSeen& seen : Seen) {
        EXPECT_TRUE(seen.Step != TWriteStep::SyncFile && seen.Step != TWriteStep::SyncFolder &&
                    seen.Step != TWriteStep::SyncFileSystem)
            << seen.Path;
        // Write steps are counted, not files: site c writes over b's two pages in folder "two", so
        // six writes leave four pages on the disk.
        writes += seen.Step == TWriteStep::Write ? 1 : 0;
    }
    EXPECT_EQ(writes, 6) << "three sites of two pages";
}

} // namespace
