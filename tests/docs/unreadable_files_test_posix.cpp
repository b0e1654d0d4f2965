// A file the system will not give is told by the system's reason, never as another kind of file;
// permission bits, and running a step as another user, are POSIX's.

#include "docs/file_damage.h"
#include "docs/set_file.h"
#include "docs/template_file.h"

#include "../platform/as_ordinary_user.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

class UnreadableFiles : public ::testing::Test {
protected:
    void SetUp() override {
        FFolder = fs::temp_directory_path() /
                  ("quastor-unreadable-" + std::to_string(std::random_device{}()));
        fs::create_directories(FFolder);
    }
    void TearDown() override {
        // This call throws if locked.vqk does not exist, so a test using this fixture has to
        // create that file.
        fs::permissions(FFolder / "locked.vqk", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(FFolder);
    }
    fs::path FFolder;
};

TEST_F(UnreadableFiles, AnUnreadableFileOrAFolderGivesTheSystemsReason) {
    TSetFile sample;
    sample.SiteList = "a,http://a/,x,out";
    const fs::path locked = FFolder / "locked.vqk";
    ASSERT_TRUE(WriteSetFile(locked, sample));
    fs::permissions(locked, fs::perms::none);
    // Root may read a file whatever its permission bits say, so the read runs as another user.
    // State and error code are judged inside the step and come back as a single bool; an empty
    // result means that no such user was available.
    const auto state = testing_user::AsOrdinaryUser([&locked] {
        TSetFile setFile;
        const TFileRead read = ReadSetFile(locked, setFile);
        return read.State == TReadState::Unreadable && read.Error == EACCES;
    });
    // Skipping leaves the test here, so the folder checks below do not run either.
    if (!state)
        GTEST_SKIP() << "no ordinary user to read as";
    EXPECT_TRUE(*state);
    fs::create_directory(FFolder / "x.vqk");
    TSetFile setFile;
    const TFileRead folder = ReadSetFile(FFolder / "x.vqk", setFile);
    EXPECT_EQ(folder.State, TReadState::Unreadable);
    // The folder carries the extension of a set file, yet it must be reported as a folder and not
    // as a damaged set.
    EXPECT_EQ(folder.Error, EISDIR);
    EXPECT_EQ(ReadSetFile(FFolder / "none.vqk", setFile).State, TReadState::Missing);
    TTemplateLibrary library;
    TFileRead problem;
    EXPECT_EQ(library.Read(FFolder / "x.vqk", &problem), TTemplateFileRead::Unreadable);
    // The problem filled in by Read carries the reason over to the message, which has to contain
    // the word for a folder.
    EXPECT_NE(FileReadMessage(Sjis("テンプレートファイル"), "t", problem).find(Sjis("フォルダー")),
              std::string::npos);
}

} // namespace
