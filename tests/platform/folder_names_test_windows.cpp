// Folder names as Windows reads them: "\\" and "/" both delimit, a drive or a server makes a
// path absolute, and the trail byte 0x5C of a character delimits nothing.

#include "platform/cp932.h"
#include "platform/folder_names.h"
#include "platform/wide_path.h"

#include <gtest/gtest.h>

namespace {

std::wstring IncludeTrailingBackslash(std::wstring path) {
    if (path.back() != L'\\')
        path += L'\\';
    return path;
}

TEST(FolderNamesWindows, NamesOfOneFolderGetOneKey) {
    const struct {
        std::string Folder;
        std::string Key;
    } cases[] = {
        {"C:\\out\\a", "C:\\out\\a"},
        {"C:/out//a/", "C:\\out\\a"},
        {"C:\\out\\.\\a\\\\", "C:\\out\\a"},
        {"\\\\server\\share\\a", "\\\\server\\share\\a"},
        {"//server//share/a", "\\\\server\\share\\a"},
        {".\\out\\a", "out\\a"},
        {"C:\\x\\..\\a", "C:\\x\\..\\a"},
        // "\" as the trail byte of "ソ" and "表" delimits nothing.
        {Sjis("C:\\ソ\\表\\"), Sjis("C:\\ソ\\表")},
        {Sjis("ソ表/ソ"), Sjis("ソ表\\ソ")},
        // A stray lead byte before "/" leaves it a delimiter, as the file system reads it.
        {"a\x83/b", "a\x83\\b"},
    };
    for (const auto& c : cases) {
        std::string key = "kept:";
        AppendFolderKey(key, c.Folder);
        EXPECT_EQ(key, "kept:" + c.Key) << Cp932ToUtf8(c.Folder);
    }
}

TEST(FolderNamesWindows, AbsoluteIsFromADriveOrAServer) {
    for (const char* absolute : {"C:\\srv", "c:/srv", "\\\\server\\share", "//server/share"})
        EXPECT_TRUE(IsAbsolutePath(absolute)) << absolute;
    for (const char* relative : {"", "srv", ".\\srv", "..\\srv", "C:srv", "\\srv", " C:\\srv"})
        EXPECT_FALSE(IsAbsolutePath(relative)) << relative;
}

TEST(FolderNamesWindows, CurrentFolderEndsInTheDelimiter) {
    const std::string current = CurrentFolder();
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back(), '\\');
    wchar_t system[MAX_PATH];
    const DWORD n = ::GetCurrentDirectoryW(MAX_PATH, system);
    ASSERT_TRUE(n > 0 && n < MAX_PATH);
    EXPECT_EQ(WidePath(current), IncludeTrailingBackslash(std::wstring(system, n)));
}

} // namespace
