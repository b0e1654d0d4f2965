// POSIX only in its answers: "/" alone delimits and a path is absolute from "/"; Windows has
// folder_names_test_windows.cpp.

#include "platform/folder_names.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(FolderNames, NamesOfOneFolderGetOneKey) {
    const struct {
        std::string Folder;
        std::string Key;
    } cases[] = {
        {"/srv/out/a", "/srv/out/a"},
        {"/srv/out//a", "/srv/out/a"},
        {"/srv/out/./a/", "/srv/out/a"},
        {"/srv/./out/a//.//", "/srv/out/a"},
        {"//srv/out/a", "/srv/out/a"},
        {"./out/a", "out/a"},
        {"out/a", "out/a"},
        {"/", "/"},
        {"///", "/"},
        {".", "."},
        {"./.", "."},
        {"", ""},
        // ".." may lead elsewhere behind a link, so it stays; spaces are part of a name.
        {"/srv/x/../a", "/srv/x/../a"},
        {"/srv/ a /", "/srv/ a "},
        // "\" is the trail byte of "ソ"; on this system it is no delimiter at all.
        {Sjis("/srv/ソ/表//"), Sjis("/srv/ソ/表")},
    };
    for (const auto& c : cases) {
        std::string key = "kept:";
        AppendFolderKey(key, c.Folder);
        EXPECT_EQ(key, "kept:" + c.Key) << Cp932ToUtf8(c.Folder);
    }
}

// A folder taken as its own key must be exactly what AppendFolderKey makes of it.
TEST(FolderNames, OwnKeyOnlyWhereTheKeyIsTheFolder) {
    const std::string folders[] = {
        "/srv/out/a",
        "/srv/out//a",
        "/srv/out/a/",
        "/srv/./a",
        "/srv/a/.",
        "//srv",
        "./out",
        "out/a",
        "out",
        ".out/a..",
        "/srv/x/../a",
        "..",
        "/srv/ a ",
        "/",
        ".",
        "",
        "a/./b",
        Sjis("/srv/ソ/表"),
        Sjis("/srv/ソ/表/"),
    };
    int own = 0;
    for (const std::string& folder : folders) {
        std::string key;
        AppendFolderKey(key, folder);
        const bool expected = key == folder && folder != "/" && folder != "." && !folder.empty();
        EXPECT_EQ(IsFolderKey(folder), expected) << Cp932ToUtf8(folder);
        own += expected ? 1 : 0;
    }
    EXPECT_GE(own, 5);
}

TEST(FolderNames, AbsoluteIsFromTheRoot) {
    EXPECT_TRUE(IsAbsolutePath("/srv"));
    EXPECT_TRUE(IsAbsolutePath("//srv"));
    for (const char* relative : {"", "srv", "./srv", "../srv", " /srv", "~/srv"})
        EXPECT_FALSE(IsAbsolutePath(relative)) << relative;
}

TEST(FolderNames, CurrentFolderEndsInTheDelimiter) {
    const std::string current = CurrentFolder();
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back(), '/');
    EXPECT_TRUE(std::filesystem::equivalent(Cp932ToUtf8(current), "."));
}

} // namespace
