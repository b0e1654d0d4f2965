// POSIX only: symbolic links, and a current folder the test may move; names are told apart by
// letter case here (folder_names_test_windows.cpp has the rule that folds it).

#include "platform/cp932.h"
#include "platform/folder_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FolderIdentityTest : public ::testing::Test {
protected:
    // root/out/a and root/out/b, root/b beside out, a link to out, a link to out/a, a file.
    void SetUp() override {
        FRoot = fs::temp_directory_path() /
                ("quastor-identity-" + std::to_string(std::random_device{}()));
        fs::create_directories(FRoot / "out" / "a");
        fs::create_directories(FRoot / "out" / "b");
        fs::create_directories(FRoot / "b");
        fs::create_directory_symlink(FRoot / "out", FRoot / "out-link");
        fs::create_directory_symlink(FRoot / "out" / "a", FRoot / "a-link");
        std::ofstream(FRoot / "file") << "x";
        FKeptCurrent = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(FKeptCurrent);
        std::error_code ignored;
        fs::remove_all(FRoot, ignored);
    }
    std::string Path(const std::string& name) const {
        return Utf8ToCp932(FRoot.string()) + "/" + name;
    }
    fs::path FRoot;
    fs::path FKeptCurrent;
};

// Each spelling against the one it must (or must not) be the same folder as, looked at both one
// by one and through the identifier that remembers parents.
TEST_F(FolderIdentityTest, SpellingsOfOneFolderAreOneFolder) {
    const struct {
        std::string Folder;
        std::string Like;
        bool Same;
    } cases[] = {
        {"out/a", "out/a/", true},
        {"out//a", "out/a", true},
        {"out/./a/.", "out/a", true},
        {"out/b/../a", "out/a", true},
        {"out/missing/../a", "out/a", true},
        {"out-link/a", "out/a", true},
        {"a-link", "out/a", true},
        {"a-link/", "out-link/./a", true},
        // Behind a link ".." leads to where the link leads, not back along the text.
        {"a-link/../b", "out/b", true},
        {"a-link/../b", "b", false},
        {"out/b", "out/a", false},
        // Missing folders: one by their text below the deepest folder that exists.
        {"out/new", "out-link/new/", true},
        {"out/new/deeper/..", "out/./new", true},
        {"a-link/../new", "out/new", true},
        {"out/new", "out/New", false},
        {"out/new", "new", false},
        // A file in the way: one file, one folder name below it.
        {"file/sub", "file//sub/", true},
        {"file/sub", "out/sub", false},
    };
    // One identifier over the whole table too: it walks from the folders it met before.
    TFolderIdentifier shared;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Folder + " ~ " + c.Like);
        // An answer holds until the next question: the first is kept.
        const TFolderIdentity first = shared.Identify(Path(c.Folder));
        EXPECT_EQ(SameFolder(first, shared.Identify(Path(c.Like))), c.Same);
        const TFolderIdentity one = IdentifyFolder(Path(c.Folder));
        const TFolderIdentity other = IdentifyFolder(Path(c.Like));
        EXPECT_EQ(SameFolder(one, other), c.Same);
        EXPECT_EQ(one.Key() == other.Key(), c.Same);
        if (c.Same) {
            EXPECT_EQ(HashFolderIdentity(one), HashFolderIdentity(other));
        }
        TFolderIdentifier identifier;
        EXPECT_EQ(SameFolder(identifier.Identify(Path(c.Folder)), one), true);
        EXPECT_EQ(SameFolder(identifier.Identify(Path(c.Like)), other), true);
    }
}

TEST_F(FolderIdentityTest, TellsWhatStandsThere) {
    const TFolderIdentity existing = IdentifyFolder(Path("out-link/a"));
    EXPECT_TRUE(existing.Exists());
    EXPECT_EQ(existing.Tail, "");
    const TFolderIdentity missing = IdentifyFolder(Path("out/new//deeper/./"));
    EXPECT_FALSE(missing.Exists());
    EXPECT_TRUE(missing.AnchorIsFolder);
    EXPECT_EQ(missing.Tail, "new/deeper");
    EXPECT_TRUE(SameFolder(IdentifyFolder(Path("out")),
                           TFolderIdentity{missing.Device, missing.File, "", true}));
    const TFolderIdentity blocked = IdentifyFolder(Path("file/sub"));
    EXPECT_FALSE(blocked.Exists());
    EXPECT_FALSE(blocked.AnchorIsFolder);
    EXPECT_EQ(blocked.Tail, "sub");
    EXPECT_FALSE(IdentifyFolder(Path("file")).Exists());
}

// What stands where a page goes, looked at from wherever the identifier last walked from.
TEST_F(FolderIdentityTest, TellsWhatStandsAtAPagePath) {
    fs::create_directories(FRoot / "out" / "a" / "p1.html");
    fs::create_symlink(FRoot / "file", FRoot / "out" / "a" / "p2.html");
    std::ofstream(FRoot / "out" / "a" / "p3.html") << "old page";
    const struct {
        std::string Page;
        TPagePathProbe Expected;
    } cases[] = {
        {"out/a/p1.html", TPagePathProbe::Folder},
        {"out//a/p1.html", TPagePathProbe::Folder},
        {"a-link/p2.html", TPagePathProbe::Link},
        {"out-link/a//p2.html", TPagePathProbe::Link},
        {"out/a/p3.html", TPagePathProbe::Writable},
        {"out/a/p4.html", TPagePathProbe::Writable},
        {"out/missing/p1.html", TPagePathProbe::Writable},
    };
    for (const std::string walkedFrom : {"out/a", "out/b", "b", "out-link/a"}) {
        TFolderIdentifier identifier;
        identifier.Identify(Path(walkedFrom));
        for (const auto& c : cases) {
            SCOPED_TRACE(walkedFrom + ": " + c.Page);
            EXPECT_EQ(identifier.LookAtPage(Path(c.Page)), c.Expected);
        }
    }
}

TEST_F(FolderIdentityTest, ARelativeFolderIsTakenFromTheCurrentFolder) {
    fs::current_path(FRoot / "out");
    for (const std::string relative : {"a", "./a/", "b/../a", "../out-link/a"}) {
        SCOPED_TRACE(relative);
        EXPECT_TRUE(SameFolder(IdentifyFolder(relative), IdentifyFolder(Path("out/a"))));
        TFolderIdentifier identifier;
        EXPECT_TRUE(SameFolder(identifier.Identify(relative), IdentifyFolder(Path("out/a"))));
    }
    // A missing folder too: its steps are put below the current folder before any look.
    EXPECT_TRUE(SameFolder(IdentifyFolder("new/x/.."), IdentifyFolder(Path("out/new"))));
    EXPECT_FALSE(SameFolder(IdentifyFolder("new"), IdentifyFolder(Path("new"))));
}

// The identifier remembers missing parents: many folders below one cost one look each, and
// they still come out apart.
TEST_F(FolderIdentityTest, TheIdentifierKeepsFoldersBelowOneParentApart) {
    TFolderIdentifier identifier;
    for (int i = 0; i < 50; ++i) {
        const std::string name = "out/missing/s" + std::to_string(i);
        const TFolderIdentity identity = identifier.Identify(Path(name));
        EXPECT_EQ(identity.Tail, "missing/s" + std::to_string(i));
        EXPECT_TRUE(SameFolder(identity, IdentifyFolder(Path(name))));
    }
    EXPECT_EQ(identifier.Identify(Path(Sjis("out/表/ソ"))).Tail, Sjis("表/ソ"));
}

} // namespace
