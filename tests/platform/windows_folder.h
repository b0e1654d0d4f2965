#pragma once

// A fresh folder below the temporary folder for each test, named in CP932 and in UTF-16.

#include "platform/wide_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

class WindowsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        FRoot = std::filesystem::temp_directory_path() /
                (L"quastor-win-" + std::to_wstring(std::random_device{}()));
        std::filesystem::create_directories(FRoot);
    }
    // Removed with the wide calls and the long-path prefix: a test may leave paths longer than
    // the standard library's calls reach, and files marked read-only.
    void TearDown() override { RemoveTree(L"\\\\?\\" + FRoot.wstring()); }
    static void RemoveTree(const std::wstring& path) {
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (::DeleteFileW(path.c_str()) || ::RemoveDirectoryW(path.c_str()))
            return;
        WIN32_FIND_DATAW found{};
        const HANDLE search = ::FindFirstFileW((path + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..")
                RemoveTree(path + L"\\" + name);
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        ::RemoveDirectoryW(path.c_str());
    }
    // CP932 path below the test folder; the name may use either delimiter.
    std::string Path(const std::string& cp932Name) const {
        return NarrowText(FRoot.wstring()) + "\\" + cp932Name;
    }
    std::filesystem::path Wide(const std::string& cp932Name) const {
        return FRoot / WidePath(cp932Name);
    }
    std::filesystem::path FRoot;
};
