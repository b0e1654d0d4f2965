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
