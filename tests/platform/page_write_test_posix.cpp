// POSIX only: hard links, owners, fork and SIGKILL.
//
// A page is whole under its name whatever step its writer is stopped at, new or replaced, and a
// hard-linked page is replaced, so that its other names (a snapshot of an earlier run) keep their
// bytes.

#include "as_ordinary_user.h"
#include "platform/files.h"
#include "platform/write_steps.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using testing_user::Nobody;
using testing_user::TUser;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct stat Stat(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Large enough to take more than one write call's worth of a pipe or a small buffer.
std::string PageBytes(char fill) {
    return std::string(300'000, fill);
}

class PageWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        FRoot = fs::temp_directory_path() /
                ("quastor-pages-" + std::to_string(device()) + std::to_string(device()));
        fs::create_directories(FRoot / "site");
        fs::create_directories(FRoot / "snapshot");
    }
    void TearDown() override {
        SetWriteStepHook(nullptr);
        fs::remove_all(FRoot);
    }
    std::string Page() const { return (FRoot / "site" / "link1.html").string(); }
    fs::path Snapshot() const { return FRoot / "snapshot" / "link1.html"; }
    // The page as an earlier run left it, with a second name as cp -al gives a snapshot.
    void PutOldPageWithSnapshot(mode_t mode) const {
        Put(Page(), PageBytes('o'));
        ASSERT_EQ(::chmod(Page().c_str(), mode), 0);
        ASSERT_EQ(::link(Page().c_str(), Snapshot().c_str()), 0);
    }

    fs::path FRoot;
};

TEST_F(PageWriteTest, AHardLinkedPageIsReplacedAndItsSnapshotKeepsItsBytesModeAndOwner) {
    const std::optional<TUser> nobody = Nobody();
    struct Case {
        const char* Title;
        mode_t Mode;
        bool OfAnotherUser;
    };
    const Case cases[] = {
        {"the user's own page", 0644, false},
        {"a page kept from the group", 0600, false},
        {"another user's page, written by root", 0664, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        if (c.OfAnotherUser && (::geteuid() != 0 || !nobody))
            continue;
        fs::remove(Page());
        fs::remove(Snapshot());
        PutOldPageWithSnapshot(c.Mode);
        if (c.OfAnotherUser) {
            ASSERT_EQ(::chown(Page().c_str(), nobody->Uid, nobody->Gid), 0);
        }
        const struct stat before = Stat(Page());

        ASSERT_TRUE(WritePageFile(Page(), PageBytes('n')));
        EXPECT_EQ(Bytes(Snapshot()), PageBytes('o'));
        EXPECT_EQ(Bytes(Page()), PageBytes('n'));
        const struct stat page = Stat(Page());
        const struct stat snapshot = Stat(Snapshot());
        EXPECT_NE(page.st_ino, snapshot.st_ino);
        EXPECT_EQ(page.st_nlink, 1u);
        EXPECT_EQ(snapshot.st_nlink, 1u);
        EXPECT_EQ(snapshot.st_ino, before.st_ino);
        for (const struct stat& st : {page, snapshot}) {
            EXPECT_EQ(st.st_mode & 07777, c.Mode);
            EXPECT_EQ(st.st_uid, before.st_uid);
            EXPECT_EQ(st.st_gid, before.st_gid);
        }
        EXPECT_EQ(Names(FRoot / "site"), std::set<std::string>{"link1.html"});
        EXPECT_EQ(Names(FRoot / "snapshot"), std::set<std::string>{"link1.html"});
    }
}

TEST_F(PageWriteTest, AHardLinkedPageTheUserMayNotWriteIsRefusedAndKept) {
    PutOldPageWithSnapshot(0444);
    ASSERT_EQ(::chmod((FRoot / "site").c_str(), 0777), 0);
    const std::optional<bool> written =
        testing_user::AsOrdinaryUser([&] { return WritePageFile(Page(), PageBytes('n')); });
    if (!written)
        GTEST_SKIP() << "no ordinary user (nobody) to write as, and root ignores modes";
    EXPECT_FALSE(*written);
    EXPECT_EQ(Bytes(Page()), PageBytes('o'));
    EXPECT_EQ(Stat(Page()).st_ino, Stat(Snapshot()).st_ino);
    EXPECT_EQ(Names(FRoot / "site"), std::set<std::string>{"link1.html"});
}

TEST_F(PageWriteTest, AStepThatFailsLeavesNothingUnderANewPagesName) {
    for (const TWriteStep step : {TWriteStep::Write, TWriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        static TWriteStep failAt;
        failAt = step;
        SetWriteStepHook([](TWriteStep seen, const char*) { return seen == failAt ? EIO : 0; });
        errno = 0;
        EXPECT_FALSE(WritePageFile(Page(), PageBytes('n')));
        EXPECT_EQ(errno, EIO);
        SetWriteStepHook(nullptr);
        EXPECT_TRUE(Names(FRoot / "site").empty());
    }
}

// The writer killed at each of its steps, in a child: the page is absent (new) or old (replaced),
// never cut short, its snapshot is untouched, and the next write leaves no temporary file.
TEST_F(PageWriteTest, AWriterKilledAtAnyStepLeavesTheOldPageOrNoneAndTheNextRunNoLeftover) {
    struct Case {
        const char* Title;
        bool Existing;
        TWriteStep KillAt;
    };
    const Case cases[] = {
        {"new page, at its write", false, TWriteStep::Write},
        {"new page, as it takes its name", false, TWriteStep::Rename},
        {"replaced page, at its write", true, TWriteStep::Write},
        {"replaced page, with its temporary name", true, TWriteStep::Rename},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        fs::remove_all(FRoot / "site");
        fs::remove_all(FRoot / "snapshot");
        fs::create_directories(FRoot / "site");
        fs::create_directories(FRoot / "snapshot");
        if (c.Existing)
            PutOldPageWithSnapshot(0644);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            static TWriteStep killAt;
            killAt = c.KillAt;
            SetWriteStepHook([](TWriteStep step, const char*) {
                if (step == killAt)
                    ::raise(SIGKILL);
                return 0;
            });
            WritePageFile(Page(), PageBytes('n'));
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        if (c.Existing) {
            EXPECT_EQ(Bytes(Page()), PageBytes('o'));
            EXPECT_EQ(Bytes(Snapshot()), PageBytes('o'));
        } else {
            EXPECT_FALSE(fs::exists(Page()));
        }
        // Killed with its temporary name, a replacement leaves that for the next run to find.
        if (c.Existing && c.KillAt == TWriteStep::Rename) {
            EXPECT_EQ(Names(FRoot / "site"),
                      (std::set<std::string>{"link1.html", ".~link1.html.tmp"}));
        }

        // The next run, in a process of its own as runs are.
        const pid_t next = ::fork();
        ASSERT_GE(next, 0);
        if (next == 0)
            ::_exit(WritePageFile(Page(), PageBytes('m')) ? 0 : 1);
        ASSERT_EQ(::waitpid(next, &status, 0), next);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(Bytes(Page()), PageBytes('m'));
        EXPECT_EQ(Names(FRoot / "site"), std::set<std::string>{"link1.html"});
        if (c.Existing) {
            EXPECT_EQ(Bytes(Snapshot()), PageBytes('o'));
        }
    }
}

} // namespace
