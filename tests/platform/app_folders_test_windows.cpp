#include "platform/app_folders.h"
#include "platform/cp932.h"
#include "platform/exe_path.h"
#include "platform/files.h"
#include "platform/folder_names.h"
#include "windows_folder.h"

#include <gtest/gtest.h>

#include <optional>

namespace fs = std::filesystem;

namespace {

// Sets or clears one environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const wchar_t* name, const std::optional<std::wstring>& value) : FName(name) {
        wchar_t old[32768];
        const DWORD n = ::GetEnvironmentVariableW(name, old, 32768);
        if (n > 0 && n < 32768)
            FOld = std::wstring(old, n);
        Apply(value);
    }
    ~ScopedVariable() { Apply(FOld); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Apply(const std::optional<std::wstring>& value) {
        ::SetEnvironmentVariableW(FName, value ? value->c_str() : nullptr);
    }
    const wchar_t* FName;
    std::optional<std::wstring> FOld;
};

class AppFoldersWindowsTest : public WindowsFolderTest {
protected:
    void SetUp() override {
        WindowsFolderTest::SetUp();
        FRealExe = ExecutablePath();
    }
    void TearDown() override {
        SetExecutablePathForTesting(FRealExe);
        WindowsFolderTest::TearDown();
    }
    fs::path FRealExe;
};

TEST_F(AppFoldersWindowsTest, APortableCopyKeepsEverythingBesideTheExecutable) {
    fs::create_directories(FRoot / L"bin");
    SetExecutablePathForTesting(Wide("bin\\quastor.exe"));
    EXPECT_TRUE(IsPortableCopy());
    EXPECT_EQ(ConfigFolder(), Wide("bin\\"));
    EXPECT_EQ(DefaultRunningFolder(), Path("bin\\"));
    // The probe that found the folder writable is gone again.
    EXPECT_EQ(std::distance(fs::directory_iterator(FRoot / L"bin"), fs::directory_iterator()), 0);
}

// An executable whose folder cannot take a file is an installed copy: its settings go to the
// user's roaming folder, made when missing, its pages to the local one, made only by a run.
TEST_F(AppFoldersWindowsTest, AnInstalledCopyUsesTheUsersFolders) {
    SetExecutablePathForTesting(Wide("missing\\quastor.exe"));
    const ScopedVariable roaming(L"APPDATA", (FRoot / L"Roaming").wstring());
    const ScopedVariable local(L"LOCALAPPDATA", (FRoot / L"Local").wstring() + L"\\");
    EXPECT_FALSE(IsPortableCopy());
    EXPECT_EQ(ConfigFolder(), Wide("Roaming\\Vellumo\\Quastor\\"));
    EXPECT_TRUE(fs::is_directory(FRoot / L"Roaming" / L"Vellumo" / L"Quastor"));
    EXPECT_EQ(DefaultRunningFolder(), Path("Local\\Vellumo\\Quastor\\"));
    EXPECT_FALSE(fs::exists(FRoot / L"Local"));
}

// A variable that holds no absolute path names no folder; the shell's answer is taken instead.
TEST_F(AppFoldersWindowsTest, ARelativeVariableIsPassedOver) {
    SetExecutablePathForTesting(Wide("missing\\quastor.exe"));
    const ScopedVariable local(L"LOCALAPPDATA", L"relative\\Local");
    const std::string folder = DefaultRunningFolder();
    EXPECT_TRUE(IsAbsolutePath(folder)) << folder;
    EXPECT_TRUE(folder.ends_with("\\Vellumo\\Quastor\\")) << folder;
    EXPECT_EQ(folder.find("relative"), std::string::npos) << folder;
}

// A per-user install leaves the program's folder writable; the installer's mark beside the
// programs makes the copy an installed one, and its first start copies the shipped file into
// the roaming folder, byte for byte.
TEST_F(AppFoldersWindowsTest, AnInstalledCopyStartsWithTheShippedFile) {
    const std::string shipped = Sjis("見本\r\n") + "\x81\x5c\r\n";
    fs::create_directories(FRoot / L"Programs");
    SetExecutablePathForTesting(Wide("Programs\\quastor.exe"));
    ASSERT_TRUE(WriteWholeFileAtomic(Wide("Programs\\vqkTemplate.tmpl"), shipped));
    const ScopedVariable roaming(L"APPDATA", (FRoot / L"Roaming").wstring());
    EXPECT_TRUE(IsPortableCopy());
    ASSERT_TRUE(WriteWholeFileAtomic(Wide("Programs\\quastor-installed.txt"), "x"));
    EXPECT_FALSE(IsPortableCopy());

    EXPECT_EQ(CopyShippedFile("vqkTemplate.tmpl").Error, "");
    const fs::path target = Wide("Roaming\\Vellumo\\Quastor\\vqkTemplate.tmpl");
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(target, bytes));
    EXPECT_EQ(bytes, shipped);
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()),
              1);

    // The user's own file stays, every start after the first.
    ASSERT_TRUE(WriteWholeFileAtomic(target, "mine"));
    EXPECT_EQ(CopyShippedFile("vqkTemplate.tmpl").Error, "");
    ASSERT_TRUE(ReadWholeFile(target, bytes));
    EXPECT_EQ(bytes, "mine");
}

// A roaming folder that cannot be made: the answer names the file and the system's reason.
TEST_F(AppFoldersWindowsTest, ACopyThatCannotBeMadeSaysWhy) {
    fs::create_directories(FRoot / L"Programs");
    SetExecutablePathForTesting(Wide("Programs\\quastor.exe"));
    ASSERT_TRUE(WriteWholeFileAtomic(Wide("Programs\\vqkTemplate.tmpl"), "t"));
    ASSERT_TRUE(WriteWholeFileAtomic(Wide("Programs\\quastor-installed.txt"), "x"));
    ASSERT_TRUE(WriteWholeFileAtomic(Wide("file"), "x"));
    const ScopedVariable roaming(L"APPDATA", (FRoot / L"file").wstring());
    const TShippedFileCopy copy = CopyShippedFile("vqkTemplate.tmpl");
    EXPECT_EQ(copy.File, Wide("file\\Vellumo\\Quastor\\vqkTemplate.tmpl"));
    EXPECT_TRUE(copy.Error.starts_with(Sjis("付属のファイルを設定フォルダーにコピーできません: ") +
                                       FileNameMark + "\n"))
        << copy.Error;
    EXPECT_GT(copy.Error.size(),
              Sjis("付属のファイルを設定フォルダーにコピーできません: ").size() + 2);
}

} // namespace
