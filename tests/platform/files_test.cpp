/*
 * Runs the file, path, clock and program-path helpers on real files and fixed values. The file
 * tests share a fixture that gives each one a fresh folder and deletes it afterwards. Most of them
 * act through a CP932 name turned into a system path, then look at the result through the standard
 * library, so an error in the conversion cannot hide itself. The later tests need no folder and
 * compare returned text or values.
 */
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/exe_path.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        FRoot = fs::temp_directory_path() /
                ("quastor-platform-" + std::to_string(std::random_device{}()));
        fs::create_directories(FRoot);
    }
    void TearDown() override { fs::remove_all(FRoot); }
    // A CP932 path below the test folder, as a site list names one, turned into the system's name.
    fs::path Path(const std::string& cp932Name) const {
        // The root is turned into CP932 first so that the whole path is converted in one go. The
        // name travels as a std::string, so a zero byte inside it gets as far as the conversion.
        return Cp932Path(Utf8ToCp932(FRoot.string()) + "/" + cp932Name);
    }
    fs::path FRoot;
};

TEST_F(FilesTest, JapaneseNamesReachTheFileSystemAndComeBack) {
    const std::string name = Sjis("ソ表＝.txt");
    ASSERT_TRUE(WriteWholeFileAtomic(Path(name), "x\r\n"));
    // Looks the file up by its Unicode name. A write and a read that garbled the name in the same
    // way would still agree with each other.
    EXPECT_TRUE(fs::exists(FRoot / u8"ソ表＝.txt"));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(Path(name), bytes));
    // The carriage return must survive, so neither direction may translate line ends.
    EXPECT_EQ(bytes, "x\r\n");
    EXPECT_TRUE(FileExists(Path(name)));
    EXPECT_FALSE(DirectoryExists(Path(name)));
}

TEST_F(FilesTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    const fs::path file = Path("a.txt");
    ASSERT_TRUE(WriteWholeFileAtomic(file, "old"));
    ASSERT_TRUE(WriteWholeFileAtomic(file, "new content"));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes));
    EXPECT_EQ(bytes, "new content");
    EXPECT_EQ(std::distance(fs::directory_iterator(FRoot), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, AReplacedFileKeepsItsPermissions) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no permission bits; its attributes are tested on their own";
#endif
    const fs::path file = Path("mode.txt");
    ASSERT_TRUE(WriteWholeFileAtomic(file, "old"));
    // Owner-only bits differ from what a new file gets under a common umask (0644 with 022), so a
    // replacement that took the default mode would show.
    fs::permissions(FRoot / "mode.txt", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteWholeFileAtomic(file, "new"));
    EXPECT_EQ(fs::status(FRoot / "mode.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FilesTest, FailedWritesAnswerFalseAndKeepWhatWasThere) {
    fs::create_directories(FRoot / "dir");
    std::ofstream(FRoot / "dir" / "inner") << "keep";
    EXPECT_FALSE(WriteWholeFileAtomic(Path("dir"), "x")); // the target is a folder
    EXPECT_TRUE(fs::is_directory(FRoot / "dir"));
    EXPECT_FALSE(WriteWholeFileAtomic(Path("missing/a.txt"), "x"));
    EXPECT_FALSE(WriteWholeFileAtomic("", "x"));
    // A zero byte must not cut the name short and hit "dir" or a file beside it.
    EXPECT_FALSE(WriteWholeFileAtomic(Path(std::string("dir\0x", 5)), "x"));
    // The explicit length 5 keeps the zero byte and the x after it; a plain literal would end at
    // "new". A name cut there would create the folder looked for next.
    EXPECT_FALSE(ForceDirectories(Path(std::string("new\0x", 5))));
    EXPECT_FALSE(fs::exists(FRoot / "new"));
    EXPECT_EQ(std::distance(fs::directory_iterator(FRoot), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, ReadingWhatCannotBeReadAnswersFalse) {
    // Starts non-empty to show that a failed read clears the caller's buffer.
    std::string bytes = "stale";
    EXPECT_FALSE(ReadWholeFile(Path("none.txt"), bytes));
    EXPECT_TRUE(bytes.empty());
    fs::create_directories(FRoot / "dir");
    EXPECT_FALSE(ReadWholeFile(Path("dir"), bytes));
}

TEST_F(FilesTest, ForceDirectoriesCreatesEveryParent) {
    const fs::path deep = Path(Sjis("a/ソ/c"));
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(deep));
    EXPECT_TRUE(ForceDirectories(deep)); // already there
    std::ofstream(FRoot / "file") << "x";
    EXPECT_FALSE(ForceDirectories(Path("file/sub")));
    EXPECT_FALSE(ForceDirectories(""));
}

TEST_F(FilesTest, RenameNeverReplacesAnExistingTarget) {
    ASSERT_TRUE(WriteWholeFileAtomic(Path("a"), "A"));
    ASSERT_TRUE(WriteWholeFileAtomic(Path("b"), "B"));
    EXPECT_FALSE(RenameFile(Path("a"), Path("b")));
    // Also proves that the refused rename left its source in place.
    EXPECT_TRUE(RenameFile(Path("a"), Path("c")));
    EXPECT_FALSE(FileExists(Path("a")));
    EXPECT_FALSE(RenameFile(Path("a"), Path("d")));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(Path("b"), bytes));
    EXPECT_EQ(bytes, "B");
    EXPECT_TRUE(DeleteFile(Path("c")));
    EXPECT_FALSE(DeleteFile(Path("c")));
}

TEST(PathParts, DelimitersAreFoundOnCharacterBoundaries) {
#ifdef _WIN32
    GTEST_SKIP() << "the delimiter added is '\\' on Windows, which has its own table";
#endif
    struct Case {
        std::string path, folder, name, withDelimiter;
    };
    // In each row folder and name joined give the path back. In the last, 0x83 could start a
    // two-byte character, but "/" (0x2F) is no valid second byte, so it still delimits.
    const Case cases[] = {
        {"/a/b.txt", "/a/", "b.txt", "/a/b.txt/"},
        {"b.txt", "", "b.txt", "b.txt/"},
        {"/a/", "/a/", "", "/a/"},
        {"", "", "", "/"},
        {"x\x83/y", "x\x83/", "y", "x\x83/y/"}, // a lone lead byte before the delimiter
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(IncludeTrailingPathDelimiter(c.path), c.withDelimiter) << c.path;
    }
}

TEST(Clock, StampsHaveTheirFixedShapes) {
    // Single digits and the 89 milliseconds show the zero padding: 5 becomes 05 and 89 becomes
    // 089.
    const TLocalTime t{2010, 5, 1, 9, 5, 3, 89};
    EXPECT_EQ(FormatLogStamp(t), "2010/05/01 09:05:03");
    EXPECT_EQ(FormatBackupStamp(t), "20100501090503_089_");
    const TLocalTime now = LocalNow();
    EXPECT_GE(now.Year, 2024);
    EXPECT_TRUE(now.Millisecond >= 0 && now.Millisecond < 1000);
}

TEST(ExePath, TestsCanPointItElsewhere) {
    const fs::path real = ExecutablePath();
    EXPECT_NE(real.filename().string().find("platform_tests"), std::string::npos);
    SetExecutablePathForTesting("/somewhere/quastor");
    EXPECT_EQ(ExecutablePath(), "/somewhere/quastor");
    // The override outlasts this test, so the real path is put back for whatever runs later in the
    // process.
    SetExecutablePathForTesting(real);
}

} // namespace
