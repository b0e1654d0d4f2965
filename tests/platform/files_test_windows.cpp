// Paths on Windows: "\" delimits and "/" does too, yet "\" is also the trail byte of characters
// such as "表" and "ソ", which must reach the file system whole; and a path may be longer than
// the 260 characters of the old limit.

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/folder_sync.h"
#include "platform/write_steps.h"
#include "windows_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

using FilesWindowsTest = WindowsFolderTest;

std::wstring IncludeTrailingBackslash(std::wstring path) {
    if (path.back() != L'\\')
        path += L'\\';
    return path;
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PathPartsWindows, DelimitersAreFoundOnCharacterBoundaries) {
    struct Case {
        std::string path, folder, name, withDelimiter;
    };
    const std::string hyo = "\x95\x5C"; // 表, its trail byte a backslash
    const std::string so = "\x83\x5C";  // ソ, the same
    const Case cases[] = {
        {"C:\\a\\b.txt", "C:\\a\\", "b.txt", "C:\\a\\b.txt\\"},
        {"C:/a/b.txt", "C:/a/", "b.txt", "C:/a/b.txt\\"},
        {"b.txt", "", "b.txt", "b.txt\\"},
        {"C:\\a\\", "C:\\a\\", "", "C:\\a\\"},
        {"", "", "", "\\"},
        {"C:\\" + hyo, "C:\\", hyo, "C:\\" + hyo + "\\"},
        {"C:\\" + so + "\\" + hyo + so + ".txt", "C:\\" + so + "\\", hyo + so + ".txt",
         "C:\\" + so + "\\" + hyo + so + ".txt\\"},
        {"x\x83/y", "x\x83/", "y", "x\x83/y\\"},    // a lone lead byte before the delimiter
        {"x\x83\\y", "", "x\x83\\y", "x\x83\\y\\"}, // no lone lead byte: "ソ"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << Cp932ToUtf8(c.path);
        EXPECT_EQ(ExtractFileName(c.path), c.name) << Cp932ToUtf8(c.path);
        EXPECT_EQ(IncludeTrailingPathDelimiter(c.path), c.withDelimiter) << Cp932ToUtf8(c.path);
    }
}

// Every path reaches the system absolute and prefixed, which lifts the length limit; a server's
// share takes the prefix of its own.
TEST(LongPaths, ThePrefixFitsTheKindOfPath) {
    const struct {
        std::string Path;
        std::wstring Long;
    } cases[] = {
        {"C:\\a\\b.txt", L"\\\\?\\C:\\a\\b.txt"},
        {"C:/a/./x/../b.txt", L"\\\\?\\C:\\a\\b.txt"},
        {"\\\\server\\share\\a.txt", L"\\\\?\\UNC\\server\\share\\a.txt"},
        {"//server/share/a.txt", L"\\\\?\\UNC\\server\\share\\a.txt"},
        {"\\\\?\\C:\\as\\is", L"\\\\?\\C:\\as\\is"},
        {Sjis("C:\\表\\ソ.txt"), L"\\\\?\\C:\\\u8868\\\u30BD.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LongPath(c.Path), c.Long) << Cp932ToUtf8(c.Path);
    // A relative path is put below the current folder.
    wchar_t current[MAX_PATH];
    const DWORD n = ::GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_TRUE(n > 0 && n < MAX_PATH);
    EXPECT_EQ(LongPath("rel.txt"),
              L"\\\\?\\" + IncludeTrailingBackslash(std::wstring(current, n)) + L"rel.txt");
    errno = 0;
    EXPECT_EQ(LongPath("bad\x81"), L"");
    EXPECT_EQ(errno, EINVAL);
}

// Folder and file names whose last byte is 0x5C, written with either delimiter, name the same
// files as their UTF-16 forms do.
TEST_F(FilesWindowsTest, NamesWithABackslashTrailByteWork) {
    const struct {
        std::string Folder;
        std::string File;
        std::wstring WideFolder;
    } cases[] = {
        {Sjis("表"), Sjis("ソ"), L"\u8868"},
        {Sjis("ソ\\表"), Sjis("表ソ.txt"), L"\u30BD\\\u8868"},
        {Sjis("ソ/表ソ/ソ"), Sjis("ソ表＝.vqk"), L"\u30BD\\\u8868\u30BD\\\u30BD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Cp932ToUtf8(c.Folder));
        // Named as a site list names them: CP932 texts, reaching the system through Cp932Path.
        const fs::path folder = Cp932Path(Path(c.Folder));
        const fs::path file = Cp932Path(Path(c.Folder) + "\\" + c.File);
        EXPECT_FALSE(DirectoryExists(folder));
        ASSERT_TRUE(ForceDirectories(folder));
        EXPECT_TRUE(DirectoryExists(folder));
        EXPECT_TRUE(fs::is_directory(FRoot / c.WideFolder));
        ASSERT_TRUE(WriteWholeFileAtomic(file, "first"));
        ASSERT_TRUE(WriteWholeFileAtomic(file, "second"));
        EXPECT_TRUE(FileExists(file));
        EXPECT_FALSE(FileExists(folder));
        EXPECT_EQ(Bytes(FRoot / c.WideFolder / WidePath(c.File)), "second");
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(file, bytes));
        EXPECT_EQ(bytes, "second");
        // Exactly one file: no half of a name made a file or folder of its own.
        EXPECT_EQ(
            std::distance(fs::directory_iterator(FRoot / c.WideFolder), fs::directory_iterator()),
            1);
    }
}

TEST_F(FilesWindowsTest, PathsLongerThanTheOldLimitWork) {
    std::string folder = Path("");
    folder.pop_back();
    for (int depth = 0; depth < 6; ++depth)
        folder += "\\" + std::string(40, static_cast<char>('a' + depth)) + Sjis("表");
    const std::string page = folder + "\\" + std::string(60, 'f') + Sjis("ソ.txt");
    const fs::path file = Cp932Path(page);
    const fs::path moved = Cp932Path(page + "2");
    ASSERT_GT(file.native().size(), 300u);
    ASSERT_TRUE(ForceDirectories(Cp932Path(folder)));
    EXPECT_TRUE(DirectoryExists(Cp932Path(folder)));
    ASSERT_TRUE(WriteWholeFileAtomic(file, "old"));
    ASSERT_TRUE(WriteWholeFileAtomic(file, "new"));
    ASSERT_TRUE(WritePageFile(page, "page"));
    EXPECT_TRUE(FileExists(file));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes));
    EXPECT_EQ(bytes, "page");
    EXPECT_TRUE(RenameFile(file, moved));
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(DeleteFile(moved));
    EXPECT_FALSE(FileExists(moved));
}

std::vector<TWriteStep> SyncSteps;
int FailSyncWith = 0;

int RecordSync(TWriteStep step, const char*) {
    SyncSteps.push_back(step);
    return step == TWriteStep::SyncFolder ? FailSyncWith : 0;
}

// Without a flush of the whole volume for an ordinary user, every file of the folder is flushed,
// then the folder; a failure is told, never passed over.
TEST_F(FilesWindowsTest, AFolderSyncFlushesItsFilesThenTheFolder) {
    ASSERT_TRUE(WritePageFile(Path("a.html"), "a"));
    ASSERT_TRUE(WritePageFile(Path("b.html"), "b"));
    ASSERT_TRUE(ForceDirectories(Wide("sub")));
    SetWriteStepHook(&RecordSync);
    SyncSteps.clear();
    FailSyncWith = 0;
    TFolderSync sync;
    const bool synced = sync.Sync(Path(""));
    const std::vector<TWriteStep> steps = SyncSteps;
    FailSyncWith = EIO;
    errno = 0;
    const bool failed = sync.Sync(Path(""));
    const int failure = errno;
    errno = 0;
    const bool missing = sync.Sync(Path("none"));
    const int missingError = errno;
    SetWriteStepHook(nullptr);
    EXPECT_TRUE(synced);
    EXPECT_EQ(steps, (std::vector<TWriteStep>{TWriteStep::SyncFile, TWriteStep::SyncFile,
                                              TWriteStep::SyncFolder}));
    EXPECT_FALSE(failed);
    EXPECT_EQ(failure, EIO);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missingError, ENOENT);
}

} // namespace
