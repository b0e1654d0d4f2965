// POSIX only: unnamed files, flock, fork and folder syncs; the steps of the Windows writer are
// tested in atomic_write_test_windows.cpp.
//
// A user's document reaches the disk before it takes its name, and its name before the save
// says it succeeded; a page skips both. Temporary files never outlive their save, a safety copy
// of a hard-linked file can be given back, and a page is never written through a link at its
// own path.

#include "platform/files.h"
#include "platform/folder_sync.h"
#include "platform/safety_file.h"
#include "platform/write_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TStep {
    TWriteStep Step;
    std::string Path;
    bool operator==(const TStep&) const = default;
};

// What the hook saw, and the step it makes fail (with FailWith), if any.
std::vector<TStep> Seen;
TWriteStep FailAt = TWriteStep::Write;
int FailWith = 0;

int Record(TWriteStep step, const char* path) {
    Seen.push_back({step, path});
    return step == FailAt ? FailWith : 0;
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class DurableWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        FRoot = fs::temp_directory_path() / ("quastor-durable-" + std::to_string(device()));
        fs::create_directories(FRoot);
        // Journals of files rewritten in place go beside the test's folder, not into the home.
        ::setenv("XDG_STATE_HOME", State().c_str(), 1);
        Seen.clear();
        FailWith = 0;
        SetWriteStepHook(Record);
    }
    void TearDown() override {
        SetWriteStepHook(nullptr);
        ::unsetenv("XDG_STATE_HOME");
        fs::remove_all(State());
        fs::remove_all(FRoot);
    }
    std::string State() const { return FRoot.string() + "-state"; }
    std::string Name(const std::string& leaf) const { return (FRoot / leaf).string(); }
    // The steps seen, without the look for leftovers a document save ends with.
    std::vector<TWriteStep> Steps() const {
        std::vector<TWriteStep> steps;
        for (const TStep& seen : Seen)
            if (seen.Step != TWriteStep::Remove)
                steps.push_back(seen.Step);
        return steps;
    }

    fs::path FRoot;
};

TEST_F(DurableWriteTest, ADocumentIsSyncedBeforeItsRenameAndItsFolderAfterAPageIsNot) {
    using S = TWriteStep;
    struct Case {
        const char* Title;
        bool Existing;
        bool Page;
        std::vector<TWriteStep> Steps;
    };
    const Case cases[] = {
        {"document replaced",
         true,
         false,
         {S::Write, S::SyncFile, S::Name, S::Rename, S::SyncFolder}},
        {"document saved under a new name",
         false,
         false,
         {S::Write, S::SyncFile, S::Rename, S::SyncFolder}},
        {"page replaced", true, true, {S::Write, S::Name, S::Rename}},
        // Made without a name, a new page takes its own at once.
        {"new page", false, true, {S::Write, S::Rename}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        fs::remove(FRoot / "doc.vqk");
        if (c.Existing)
            Put(FRoot / "doc.vqk", "old");
        Seen.clear();
        ASSERT_TRUE(c.Page ? WritePageFile(Name("doc.vqk"), "new")
                           : WriteWholeFileAtomic(Name("doc.vqk"), "new"));
        EXPECT_EQ(Steps(), c.Steps);
        const auto write = std::find_if(Seen.begin(), Seen.end(),
                                        [](const auto& seen) { return seen.Step == S::Write; });
        ASSERT_NE(write, Seen.end());
        EXPECT_EQ(write->Path, Name("doc.vqk"));
        if (!c.Page) {
            EXPECT_EQ(Seen.back().Path, FRoot.string() + "/");
        }
        EXPECT_EQ(Bytes(FRoot / "doc.vqk"), "new");
        EXPECT_EQ(Names(FRoot), std::set<std::string>{"doc.vqk"});
    }
}

TEST_F(DurableWriteTest, AStepThatFailsFailsTheSaveAndKeepsTheOldFile) {
    const TWriteStep steps[] = {TWriteStep::Write, TWriteStep::SyncFile, TWriteStep::Name,
                                TWriteStep::Rename};
    for (const bool linked : {false, true}) {
        for (const TWriteStep step : steps) {
            SCOPED_TRACE(std::to_string(static_cast<int>(step)) + (linked ? " linked" : ""));
            fs::remove_all(FRoot);
            fs::create_directories(FRoot);
            Put(FRoot / "doc.vqk", "old bytes");
            if (linked)
                fs::create_hard_link(FRoot / "doc.vqk", FRoot / "other.vqk");
            const std::set<std::string> before = Names(FRoot);
            FailAt = step;
            FailWith = EIO;
            errno = 0;
            // A hard-linked file fails while its safety copy is being made, before it is touched.
            EXPECT_FALSE(WriteWholeFileAtomic(Name("doc.vqk"), "new bytes"));
            EXPECT_EQ(errno, EIO);
            EXPECT_EQ(Bytes(FRoot / "doc.vqk"), "old bytes");
            EXPECT_EQ(Names(FRoot), before);
        }
    }
}

TEST_F(DurableWriteTest, ASaveRemovesItsTargetsLeftoversAndNothingElse) {
    Put(FRoot / "doc.vqk", "old");
    const std::vector<std::string> leftovers = {".~doc.vqk.tmp", ".~doc.vqk.3.tmp"};
    // Another target's, an older writer's (no target in its name), and a user's own files.
    const std::set<std::string> others = {".~other.vqk.tmp", ".~0000a1b2c3d4e5f6.tmp",
                                          ".~doc.vqk.tmp.keep", "doc.vqk.tmp"};
    for (const std::string& name : leftovers)
        Put(FRoot / name, "half");
    for (const std::string& name : others)
        Put(FRoot / name, "keep");
    // A save at work holds its temporary file locked.
    Put(FRoot / ".~doc.vqk.1.tmp", "busy");
    const int busy = ::open((FRoot / ".~doc.vqk.1.tmp").c_str(), O_RDONLY);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    ASSERT_TRUE(WriteWholeFileAtomic(Name("doc.vqk"), "new"));
    std::set<std::string> expected = others;
    expected.insert({"doc.vqk", ".~doc.vqk.1.tmp"});
    EXPECT_EQ(Names(FRoot), expected);
    EXPECT_EQ(Bytes(FRoot / ".~doc.vqk.1.tmp"), "busy");
    ::close(busy);

    // Once nobody holds it, the next save takes it for what it is.
    ASSERT_TRUE(WriteWholeFileAtomic(Name("doc.vqk"), "newer"));
    expected.erase(".~doc.vqk.1.tmp");
    EXPECT_EQ(Names(FRoot), expected);
    for (const std::string& name : others)
        EXPECT_EQ(Bytes(FRoot / name), "keep");
}

// A page's temporary file is locked while it has a name: one that is not is a killed run's
// leftover, of whatever slot and age, and one that is belongs to another run at work.
TEST_F(DurableWriteTest, APageRemovesTheFoldersUnlockedLeftoversOfEverySlotAndLeavesLockedOnes) {
    Put(FRoot / "link1.html", "old");
    const std::vector<std::string> leftovers = {".~link1.html.tmp", ".~link1.html.3.tmp",
                                                ".~link2.html.1.tmp"};
    for (const std::string& name : leftovers)
        Put(FRoot / name, "cut short");
    const std::set<std::string> others = {".~link1.html.old", ".~link1.html.tmp.keep",
                                          "link1.html.tmp", ".~link2.html.tmp"};
    for (const std::string& name : others)
        Put(FRoot / name, "other");
    fs::last_write_time(FRoot / leftovers[1],
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    const int busy = ::open((FRoot / ".~link2.html.tmp").c_str(), O_RDONLY);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    ASSERT_TRUE(WritePageFile(Name("link1.html"), "new"));
    ::close(busy);
    std::set<std::string> expected = others;
    expected.insert("link1.html");
    EXPECT_EQ(Names(FRoot), expected);
    EXPECT_EQ(Bytes(FRoot / "link1.html"), "new");
    EXPECT_EQ(Bytes(FRoot / ".~link2.html.tmp"), "other");
}

TEST_F(DurableWriteTest, APageIsNeverWrittenThroughALinkAtItsOwnPath) {
    const fs::path outside = FRoot / "outside";
    fs::create_directories(outside);
    fs::create_directories(FRoot / "real-site");
    Put(outside / "victim.txt", "precious");
    fs::create_directories(FRoot / "site");
    fs::create_symlink(outside / "victim.txt", FRoot / "site" / "link1.html");
    fs::create_symlink(outside / "planted.txt", FRoot / "site" / "link2.html");
    // A folder the list names through a link is still the list's folder.
    fs::create_directory_symlink(FRoot / "real-site", FRoot / "site-by-link");
    for (const char* page : {"site/link1.html", "site/link2.html"}) {
        SCOPED_TRACE(page);
        errno = 0;
        EXPECT_FALSE(WritePageFile(Name(page), "page"));
        EXPECT_EQ(errno, ELOOP);
        EXPECT_TRUE(fs::is_symlink(FRoot / page));
    }
    EXPECT_EQ(Bytes(outside / "victim.txt"), "precious");
    EXPECT_EQ(Names(outside), std::set<std::string>{"victim.txt"});
    EXPECT_TRUE(IsSymbolicLink(Name("site/link1.html")));
    ASSERT_TRUE(WritePageFile(Name("site-by-link/link1.html"), "page"));
    EXPECT_EQ(Bytes(FRoot / "real-site" / "link1.html"), "page");
}

// Kills a child in the middle of rewriting a hard-linked file in place: at the nth time it meets
// the step given (the file's own steps, or the journal's removal), or, for TWriteStep::Write with
// a byte count, once that many bytes of that write went into the file.
void KillDuringRewrite(const fs::path& file, const std::string& bytes, TWriteStep at,
                       std::uint64_t after = 0, int nth = 1) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        static TWriteStep killAt;
        static std::uint64_t cutAfter;
        static int left;
        killAt = at;
        cutAfter = after;
        left = nth;
        SetWriteStepHook([](TWriteStep step, const char* path) {
            // The journal's removal, the last step, is told under the journal's name.
            const std::string_view name = path;
            if (step == killAt &&
                (name.ends_with(".vqk") ||
                 (step == TWriteStep::Remove && name.ends_with(".journal"))) &&
                --left == 0) {
                if (cutAfter == 0)
                    ::raise(SIGKILL);
                SetWriteCutPoint(cutAfter);
            }
            return 0;
        });
        WriteWholeFileAtomic(file, bytes);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST_F(DurableWriteTest, ACutOffSaveIsFoundThroughEveryNameAndGivenBack) {
    const fs::path file = FRoot / "doc.vqk";
    const std::string old(300000, 'o');
    Put(file, old);
    fs::create_directories(FRoot / "elsewhere");
    fs::create_hard_link(file, FRoot / "elsewhere" / "other.vqk");
    EXPECT_FALSE(HasSafetyFile(Name("doc.vqk")));
    // Killed after the first part of the new bytes went into the file itself.
    KillDuringRewrite(file, std::string(600000, 'n'), TWriteStep::Write, 123457);
    EXPECT_EQ(Bytes(file), std::string(123457, 'n') + std::string(300000 - 123457, 'o'));
    // The other name, in another folder, finds the journal too, which is named by what the file
    // is and kept in the user's state folder.
    ASSERT_TRUE(HasSafetyFile(Name("elsewhere/other.vqk")));
    const fs::path journal = SafetyFilePath(Name("elsewhere/other.vqk"));
    EXPECT_EQ(journal.parent_path(), fs::path(State()) / "Vellumo" / "Quastor" / "journal");
    EXPECT_EQ(SafetyFilePath(Name("doc.vqk")), journal);

    // Through a link the document is the link's target, and so is its journal.
    fs::create_symlink("doc.vqk", FRoot / "shortcut.vqk");
    EXPECT_TRUE(HasSafetyFile(Name("shortcut.vqk")));
    ASSERT_TRUE(RestoreSafetyFile(Name("shortcut.vqk")));
    EXPECT_EQ(Bytes(file), old);
    EXPECT_EQ(Bytes(FRoot / "elsewhere" / "other.vqk"), old);
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    EXPECT_FALSE(HasSafetyFile(Name("doc.vqk")));
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(Names(FRoot), (std::set<std::string>{"doc.vqk", "elsewhere", "shortcut.vqk"}));
}

// Saves in a row, each killed at a step of its own, then a save that finishes or an open: the
// journal always holds the newest whole version, a question comes only about a file that holds
// part of a save, and a journal the file has moved past never brings old bytes back.
TEST_F(DurableWriteTest, AJournalKeepsTheNewestWholeVersionThroughSavesCutInARow) {
    struct TKill {
        TWriteStep Step;
        // Bytes into the write, for a cut in the middle of one.
        std::uint64_t After;
        // A save that finds a cut file puts its whole version back first: its own bytes are
        // its second write of the file.
        int Nth;
    };
    const TKill cut{TWriteStep::Write, 120000, 1};
    const TKill cutAfterPuttingBack{TWriteStep::Write, 70000, 2};
    const TKill cutWhilePuttingBack{TWriteStep::Write, 50000, 1};
    const TKill beforeWriting{TWriteStep::Write, 0, 1};
    const TKill afterWriting{TWriteStep::Remove, 0, 1};
    struct TCase {
        const char* Title;
        // Each save of versions b, c ... killed so.
        std::vector<TKill> Kills;
        // Whether the file holds part of a save afterwards, and the whole version then.
        bool Pending;
        char Whole;
    };
    const TCase cases[] = {
        {"CutTwice", {cut, cutAfterPuttingBack}, true, 'a'},
        {"CutThreeTimes", {cut, cutAfterPuttingBack, cutAfterPuttingBack}, true, 'a'},
        {"CutWhilePuttingTheWholeVersionBack", {cut, cutWhilePuttingBack}, true, 'a'},
        // Killed before the file was touched: nothing to ask, the journal is stale.
        {"KilledBeforeWriting", {beforeWriting}, false, 'a'},
        // Killed once the new bytes were in: the file is the newest whole version.
        {"KilledAfterWriting", {afterWriting}, false, 'b'},
        {"CutThenKilledAfterWriting", {cut, afterWriting}, false, 'c'},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        fs::remove_all(FRoot);
        fs::remove_all(State());
        fs::create_directories(FRoot);
        const fs::path file = FRoot / "doc.vqk";
        Put(file, std::string(200000, 'a'));
        fs::create_hard_link(file, FRoot / "other.vqk");
        // Version b, c ... each longer than the one before, so a cut one keeps old bytes too.
        const auto bytesOf = [](char version) {
            return std::string(version == 'a' ? 200000 : 150000 + 100000 * (version - 'a'),
                               version);
        };
        char version = 'a';
        for (const TKill& kill : c.Kills) {
            ++version;
            KillDuringRewrite(file, bytesOf(version), kill.Step, kill.After, kill.Nth);
        }
        const std::string whole = bytesOf(c.Whole);
        EXPECT_EQ(HasSafetyFile(Name("other.vqk")), c.Pending);
        if (c.Pending) {
            ASSERT_TRUE(RestoreSafetyFile(Name("other.vqk")));
        }
        EXPECT_EQ(Bytes(file), whole);
        EXPECT_FALSE(HasSafetyFile(Name("doc.vqk")));
        EXPECT_TRUE(fs::is_empty(fs::path(State()) / "Vellumo" / "Quastor" / "journal"));
    }
    // A save that finishes after a cut one leaves nothing to ask about through either name.
    const fs::path file = FRoot / "doc.vqk";
    KillDuringRewrite(file, std::string(500000, 'x'), TWriteStep::Write, 1000);
    ASSERT_TRUE(HasSafetyFile(Name("doc.vqk")));
    KillDuringRewrite(file, std::string(500000, 'y'), TWriteStep::Write, 1000, 2);
    ASSERT_TRUE(HasSafetyFile(Name("other.vqk")));
    ASSERT_TRUE(WriteWholeFileAtomic(Name("other.vqk"), "finished"));
    EXPECT_FALSE(HasSafetyFile(Name("doc.vqk")));
    EXPECT_EQ(Bytes(file), "finished");
}

// A safety file left beside a document by an earlier version of the system holds the old bytes
// alone, and is still offered back.
TEST_F(DurableWriteTest, ASafetyFileOfOldIsStillGivenBack) {
    Put(FRoot / "doc.vqk", "half written");
    Put(FRoot / ".~doc.vqk.old", "whole old bytes");
    ASSERT_TRUE(HasSafetyFile(Name("doc.vqk")));
    EXPECT_EQ(SafetyFilePath(Name("doc.vqk")), Name(".~doc.vqk.old"));
    ASSERT_TRUE(RestoreSafetyFile(Name("doc.vqk")));
    EXPECT_EQ(Bytes(FRoot / "doc.vqk"), "whole old bytes");
    EXPECT_EQ(Names(FRoot), std::set<std::string>{"doc.vqk"});
}

TEST_F(DurableWriteTest, FoldersAreSyncedOnceEachAndEveryFileSystemOnce) {
    fs::create_directories(FRoot / "a");
    fs::create_directories(FRoot / "b");
    TFolderSync sync;
    ASSERT_TRUE(sync.Sync(Name("a/")));
    ASSERT_TRUE(sync.Sync(Name("b/")));
    EXPECT_EQ(Steps(), (std::vector<TWriteStep>{TWriteStep::SyncFileSystem, TWriteStep::SyncFolder,
                                                TWriteStep::SyncFolder}));
    errno = 0;
    EXPECT_FALSE(sync.Sync(Name("missing/")));
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
