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
    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(FRoot, ignored))
            ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        std::filesystem::remove_all(FRoot, ignored);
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
