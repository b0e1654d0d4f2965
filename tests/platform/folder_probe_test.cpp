#include "platform/cp932.h"
#include "platform/folder_probe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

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
        fs::permissions(FRoot / "locked", fs::perms::owner_all, ignored);
        fs::remove_all(FRoot);
    }
    std::string Path(const std::string& cp932Name) const {
        return Utf8ToCp932(FRoot.string()) + "/" + cp932Name;
    }
    fs::path FRoot;
};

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
    // Nothing was created by looking.
    EXPECT_FALSE(fs::exists(FRoot / "dir" / "new"));
}

TEST_F(FolderProbeTest, EmptyOrZeroBytePathsCannotBeFolders) {
    EXPECT_EQ(ProbeFolder(""), TFolderProbe::NotCreatable);
    EXPECT_EQ(ProbeFolder(Path(std::string("dir\0x", 5))), TFolderProbe::NotCreatable);
}

TEST_F(FolderProbeTest, FolderWithoutWriteAccessIsSeen) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write everywhere";
    fs::create_directories(FRoot / "locked");
    fs::permissions(FRoot / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(ProbeFolder(Path("locked")), TFolderProbe::NotWritable);
    EXPECT_EQ(ProbeFolder(Path("locked/sub")), TFolderProbe::NotCreatable);
}

} // namespace
