/*
 * Checks what ProbeFolder and TFolderProber foretell about writing into a folder, against a small
 * real tree that the fixture builds and removes around each test. Tables pair a path with its
 * expected answer and go through one prober twice, so that the second round meets whatever the
 * first left in its memory. The access test looks through another user's eyes, since root's own
 * view would hide a missing write right.
 */
#ifndef _WIN32
#include "as_ordinary_user.h"
#endif
#include "platform/cp932.h"
#include "platform/folder_probe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

namespace fs = std::filesystem;

namespace {

class FolderProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        FRoot =
            fs::temp_directory_path() / ("quastor-probe-" + std::to_string(std::random_device{}()));
        fs::create_directories(FRoot / "dir");
        std::ofstream(FRoot / "file.txt") << "x";
    }
    void TearDown() override {
        std::error_code ignored;
        // Gives the owner full rights again before the removal. Most tests never make "locked",
        // and there the error_code keeps the failed call from throwing.
        fs::permissions(FRoot / "locked", fs::perms::owner_all, ignored);
        fs::remove_all(FRoot);
    }
    // The name must already be in CP932, hence Sjis() around the Japanese ones; only the root is
    // converted here.
    std::string Path(const std::string& cp932Name) const {
        return Utf8ToCp932(FRoot.string()) + "/" + cp932Name;
    }
    fs::path FRoot;
};

// Missing levels do not matter as long as the deepest existing one is a folder: "dir/new/deeper/"
// is Creatable. A file at that place blocks everything below it, also when reached through "..".
TEST_F(FolderProbeTest, TellsWhatWritingThereWouldMeet) {
    const struct {
        std::string Folder;
        TFolderProbe Expected;
    } cases[] = {
        {"dir", TFolderProbe::Writable},
        {"dir/", TFolderProbe::Writable},
        {"dir/new/deeper/", TFolderProbe::Creatable},
        {Sjis("ソフト表／新"), TFolderProbe::Creatable},
        {"file.txt", TFolderProbe::NotCreatable},
        {"file.txt/sub", TFolderProbe::NotCreatable},
        {"dir/../file.txt/sub/", TFolderProbe::NotCreatable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProbeFolder(Path(c.Folder)), c.Expected) << Cp932ToUtf8(c.Folder);
    // One prober for all, twice over: what it remembers of the parents changes no answer.
    TFolderProber prober;
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases)
            EXPECT_EQ(prober.Probe(Path(c.Folder)), c.Expected) << Cp932ToUtf8(c.Folder);
    }
    // Nothing was created by looking.
    EXPECT_FALSE(fs::exists(FRoot / "dir" / "new"));
}

// Folders of one parent come one after another in a list, and the prober answers them from what
// it remembers of that parent: each must still get its own answer, whether the parent is there,
// missing or a file.
TEST_F(FolderProbeTest, FoldersOfOneParentEachGetTheirOwnAnswer) {
    fs::create_directories(FRoot / "dir" / "x");
    fs::create_directories(FRoot / "dir" / "y");
    std::ofstream(FRoot / "dir" / "f.txt") << "x";
    // The order of the rows is part of the test: "dir/y" comes again after "dir/x/deeper" has led
    // one level down, and "dir/x" after the rows below a file. "dir/.." is the root itself, which
    // exists, so it must not be taken for a missing child of "dir".
    const struct {
        std::string Folder;
        TFolderProbe Expected;
    } cases[] = {
        {"dir/x", TFolderProbe::Writable},          {"dir/y", TFolderProbe::Writable},
        {"dir/z", TFolderProbe::Creatable},         {"dir/f.txt", TFolderProbe::NotCreatable},
        {"dir/x/deeper", TFolderProbe::Creatable},  {"dir/y", TFolderProbe::Writable},
        {"missing/a", TFolderProbe::Creatable},     {"missing/b", TFolderProbe::Creatable},
        {"missing/b/c", TFolderProbe::Creatable},   {"file.txt/a", TFolderProbe::NotCreatable},
        {"file.txt/b", TFolderProbe::NotCreatable}, {"file.txt/c", TFolderProbe::NotCreatable},
        {"dir/x", TFolderProbe::Writable},          {Sjis("dir/ソ"), TFolderProbe::Creatable},
        {"dir/..", TFolderProbe::Writable},         {"dir/f.txt", TFolderProbe::NotCreatable},
        {"dir//z", TFolderProbe::Creatable},
    };
    TFolderProber prober;
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases)
            EXPECT_EQ(prober.Probe(Path(c.Folder)), c.Expected) << Cp932ToUtf8(c.Folder);
    }
    EXPECT_FALSE(fs::exists(FRoot / "missing"));
}

TEST_F(FolderProbeTest, EmptyOrZeroBytePathsCannotBeFolders) {
    EXPECT_EQ(ProbeFolder(""), TFolderProbe::NotCreatable);
    // The length 5 keeps the zero byte and the "x" in the string. Without it the name would end at
    // "dir", which exists and is Writable.
    EXPECT_EQ(ProbeFolder(Path(std::string("dir\0x", 5))), TFolderProbe::NotCreatable);
}

TEST_F(FolderProbeTest, FolderWithoutWriteAccessIsSeen) {
#ifdef _WIN32
    GTEST_SKIP() << "needs another user to look as, which a test cannot become on Windows";
#else
    fs::create_directories(FRoot / "locked");
    // Readable and enterable by everyone, writable by no one, so nobody sees it as a user would.
    fs::permissions(FRoot, fs::perms::all);
    // This is mode 0555: the folder can be entered and listed, so only the write right is lacking.
    fs::permissions(FRoot / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    const std::optional<TFolderProbe> locked =
        testing_user::AsOrdinaryUser([&] { return ProbeFolder(Path("locked")); });
    const std::optional<TFolderProbe> below =
        testing_user::AsOrdinaryUser([&] { return ProbeFolder(Path("locked/sub")); });
    // An empty optional means the look as another user did not take place, so there is no answer
    // to compare.
    if (!locked || !below)
        GTEST_SKIP() << "no ordinary user (nobody) to look as, and root may write everywhere";
    // The folder itself exists and only refuses writing, while "sub" would have to be made inside
    // it, so the two answers differ.
    EXPECT_EQ(*locked, TFolderProbe::NotWritable);
    EXPECT_EQ(*below, TFolderProbe::NotCreatable);
#endif
}

} // namespace
