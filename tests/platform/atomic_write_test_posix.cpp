// POSIX only: modes, owners, hard links, links and mounts, which files on Windows do not have;
// the rules of Windows are in atomic_write_test_windows.cpp.
//
// Saving keeps what a user's file is: read-only stays unwritten, links stay links, hard links
// stay linked, owners stay, long names save again, and a full disk keeps the old bytes.

#include "as_ordinary_user.h"
#include "platform/cp932.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

using testing_user::AsOrdinaryUser;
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

class AtomicWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        FRoot = fs::temp_directory_path() /
                ("quastor-writer-" + std::to_string(device()) + std::to_string(device()));
        fs::create_directories(FRoot);
        // Journals of files rewritten in place go beside the test's folder, not into the home.
        ::setenv("XDG_STATE_HOME", (FRoot.string() + "-state").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_STATE_HOME");
        fs::remove_all(FRoot.string() + "-state");
        if (FMounted)
            ::umount2(FRoot.c_str(), MNT_DETACH);
        std::error_code ignored;
        fs::permissions(FRoot, fs::perms::all, ignored);
        fs::remove_all(FRoot, ignored);
    }
    // The path as the system names it; temporary folders are ASCII.
    std::string Name(const std::string& leaf) const { return (FRoot / leaf).string(); }
    // Lets an ordinary user create files in the test folder.
    void OpenFolderToAll() const { fs::permissions(FRoot, fs::perms::all); }
    // Puts a small file system of its own on the test folder, seen by this process only.
    bool MountSmallDisk(const char* size) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return false;
        const std::string options = std::string("size=") + size;
        FMounted = ::mount("tmpfs", FRoot.c_str(), "tmpfs", 0, options.c_str()) == 0;
        return FMounted;
    }

    fs::path FRoot;
    bool FMounted = false;
};

TEST_F(AtomicWriteTest, WhatTheUserMayNotWriteIsRefusedAndLeftAsItWas) {
    struct Case {
        const char* Title;
        fs::perms File;
        fs::perms Folder;
    };
    const Case cases[] = {
        {"read-only file in a writable folder",
         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, fs::perms::all},
        {"writable file in a read-only folder", fs::perms::all,
         fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        const fs::path file = FRoot / "kept.txt";
        Put(file, "old");
        fs::permissions(file, c.File);
        fs::permissions(FRoot, c.Folder);
        const std::optional<bool> saved =
            AsOrdinaryUser([&] { return WriteWholeFileAtomic(Name("kept.txt"), "new"); });
        if (!saved)
            GTEST_SKIP() << "no ordinary user (nobody) to save as, and root ignores modes";
        EXPECT_FALSE(*saved);
        EXPECT_EQ(Bytes(file), "old");
        EXPECT_EQ(fs::status(file).permissions(), c.File);
        EXPECT_EQ(Names(FRoot), std::set<std::string>{"kept.txt"});
        fs::permissions(FRoot, fs::perms::all);
        fs::remove(file);
    }
}

// The writer remembers who it runs as; a child that became another user after a fork must be
// judged as that user, or it would replace a file it may only read.
TEST_F(AtomicWriteTest, AChildThatBecameAnotherUserSavesAsThatUser) {
    if (::geteuid() != 0 || !Nobody())
        GTEST_SKIP() << "becoming another user needs root and the user nobody";
    // The parent saves first, so whatever it remembers of itself is there before the fork.
    ASSERT_TRUE(WriteWholeFileAtomic(Name("mine.txt"), "a"));
    ASSERT_TRUE(WriteWholeFileAtomic(Name("mine.txt"), "b"));
    const fs::path file = FRoot / "roots.txt";
    Put(file, "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    fs::permissions(FRoot, fs::perms::all);
    const std::optional<bool> saved =
        AsOrdinaryUser([&] { return WriteWholeFileAtomic(Name("roots.txt"), "new"); });
    ASSERT_TRUE(saved.has_value());
    EXPECT_FALSE(*saved);
    EXPECT_EQ(Bytes(file), "old");
    EXPECT_EQ(Stat(file).st_uid, 0u);
    EXPECT_EQ(Names(FRoot), (std::set<std::string>{"mine.txt", "roots.txt"}));
}

TEST_F(AtomicWriteTest, SavingThroughALinkReplacesItsTargetAndKeepsTheLink) {
    struct Case {
        const char* Title;
        std::string Link;   // what the link "save" holds
        std::string Target; // the file the bytes must reach, below the test folder
    };
    fs::create_directories(FRoot / "sub");
    const Case cases[] = {
        {"relative", "sub/t.txt", "sub/t.txt"},
        {"absolute", (FRoot / "sub" / "t.txt").string(), "sub/t.txt"},
        {"through a second link", "hop", "sub/t.txt"},
        {"dangling: the target is created", "sub/new.txt", "sub/new.txt"},
    };
    fs::create_symlink("sub/t.txt", FRoot / "hop");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        Put(FRoot / "sub" / "t.txt", "old");
        fs::create_symlink(c.Link, FRoot / "save");
        ASSERT_TRUE(WriteWholeFileAtomic(Name("save"), "new"));
        EXPECT_TRUE(fs::is_symlink(FRoot / "save"));
        EXPECT_EQ(fs::read_symlink(FRoot / "save").string(), c.Link);
        EXPECT_EQ(Bytes(FRoot / c.Target), "new");
        EXPECT_TRUE(fs::is_symlink(FRoot / "hop"));
        EXPECT_EQ(Names(FRoot / "sub").size(), c.Target == "sub/new.txt" ? 2u : 1u);
        fs::remove(FRoot / "save");
        fs::remove(FRoot / "sub" / "new.txt");
    }
}

TEST_F(AtomicWriteTest, ALinkThatLeadsNowhereWritableFails) {
    fs::create_symlink("missing/x.txt", FRoot / "into-nothing");
    fs::create_symlink("loop-b", FRoot / "loop-a");
    fs::create_symlink("loop-a", FRoot / "loop-b");
    fs::create_directories(FRoot / "dir");
    fs::create_symlink("dir", FRoot / "to-folder");
    // The reason reaches the user's error box, so it must be the one that applies.
    const std::pair<const char*, int> cases[] = {
        {"into-nothing", ENOENT}, {"loop-a", ELOOP}, {"to-folder", EISDIR}};
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        errno = 0;
        EXPECT_FALSE(WriteWholeFileAtomic(Name(name), "x"));
        EXPECT_EQ(errno, reason);
    }
    EXPECT_EQ(Names(FRoot),
              (std::set<std::string>{"into-nothing", "loop-a", "loop-b", "dir", "to-folder"}));
    EXPECT_TRUE(fs::is_empty(FRoot / "dir"));
}

TEST_F(AtomicWriteTest, AHardLinkedFileIsRewrittenInPlaceForEveryName) {
    const fs::path file = FRoot / "a.txt";
    Put(file, "old bytes, longer than the new ones");
    fs::create_hard_link(file, FRoot / "b.txt");
    const ino_t inode = Stat(file).st_ino;
    ASSERT_TRUE(WriteWholeFileAtomic(Name("a.txt"), "new"));
    EXPECT_EQ(Bytes(FRoot / "b.txt"), "new");
    EXPECT_EQ(Bytes(file), "new");
    EXPECT_EQ(Stat(file).st_ino, inode);
    EXPECT_EQ(Stat(file).st_nlink, 2u);
    // The safety copy of the old bytes is gone once the new ones are in.
    EXPECT_EQ(Names(FRoot), (std::set<std::string>{"a.txt", "b.txt"}));
}

TEST_F(AtomicWriteTest, RootSavingAnotherUsersFileKeepsItsOwnerGroupAndMode) {
    const std::optional<TUser> nobody = Nobody();
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "giving a file to another user needs root and the user nobody";
    const fs::path file = FRoot / "theirs.txt";
    Put(file, "old");
    ASSERT_EQ(::chown(file.c_str(), nobody->Uid, nobody->Gid), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(WriteWholeFileAtomic(Name("theirs.txt"), "new"));
    const struct stat st = Stat(file);
    EXPECT_EQ(st.st_uid, nobody->Uid);
    EXPECT_EQ(st.st_gid, nobody->Gid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Bytes(file), "new");
    EXPECT_EQ(Names(FRoot), std::set<std::string>{"theirs.txt"});
}

TEST_F(AtomicWriteTest, AFileAUserMayWriteButNotOwnIsRewrittenInPlace) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another owner can only be set up by root";
    const fs::path file = FRoot / "shared.txt";
    Put(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    OpenFolderToAll();
    const std::optional<bool> saved =
        AsOrdinaryUser([&] { return WriteWholeFileAtomic(Name("shared.txt"), "new"); });
    if (!saved)
        GTEST_SKIP() << "no ordinary user (nobody) to save as";
    EXPECT_TRUE(*saved);
    EXPECT_EQ(Bytes(file), "new");
    EXPECT_EQ(Stat(file).st_uid, 0u);
    EXPECT_EQ(Names(FRoot), std::set<std::string>{"shared.txt"});
}

TEST_F(AtomicWriteTest, ANameOfTheLongestLengthSavesAgain) {
    // 85 hiragana: 170 bytes here, 255 bytes of UTF-8 on the file system, its limit.
    std::string name;
    for (int i = 0; i < 85; ++i)
        name += Sjis("あ");
    const fs::path path = FRoot / Cp932Path(name);
    ASSERT_TRUE(WriteWholeFileAtomic(path, "first"));
    ASSERT_TRUE(WriteWholeFileAtomic(path, "second"));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "second");
    ASSERT_EQ(Names(FRoot).size(), 1u);
    EXPECT_EQ(Names(FRoot).begin()->size(), 255u);
}

TEST_F(AtomicWriteTest, AFullDiskKeepsTheOldBytesAndLeavesNoTemporaryFile) {
    if (!MountSmallDisk("256k"))
        GTEST_SKIP() << "mounting a small file system is not allowed here";
    const std::string old(8192, 'o');
    Put(FRoot / "plain.txt", old);
    Put(FRoot / "linked.txt", old);
    fs::create_hard_link(FRoot / "linked.txt", FRoot / "other-name.txt");
    // Fill the disk a page at a time, then free four pages: room for the safety copy of the
    // linked file and a little more, not for the new bytes.
    int pages = 0;
    for (;; ++pages) {
        const int fd =
            ::open(Name("fill" + std::to_string(pages)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        const std::string page(4096, 'f');
        const bool full = ::write(fd, page.data(), page.size()) != 4096;
        ::close(fd);
        if (full)
            break;
    }
    ASSERT_GE(pages, 4);
    for (int i = 0; i <= 4; ++i)
        fs::remove(FRoot / ("fill" + std::to_string(pages - i)));
    const std::set<std::string> before = Names(FRoot);

    const std::string big(256 * 1024, 'n');
    for (const char* name : {"plain.txt", "linked.txt", "new.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(WriteWholeFileAtomic(Name(name), big));
        EXPECT_EQ(Names(FRoot), before);
    }
    EXPECT_EQ(Bytes(FRoot / "plain.txt"), old);
    EXPECT_EQ(Bytes(FRoot / "linked.txt"), old);
    EXPECT_EQ(Bytes(FRoot / "other-name.txt"), old);
}

TEST_F(AtomicWriteTest, AFifoIsNeverReplacedNorOpened) {
    ASSERT_EQ(::mkfifo(Name("pipe").c_str(), 0644), 0);
    EXPECT_FALSE(WriteWholeFileAtomic(Name("pipe"), "x"));
    EXPECT_TRUE(fs::is_fifo(FRoot / "pipe"));
}

} // namespace
