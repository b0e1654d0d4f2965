// Folder identity as Windows reads names: either delimiter, letter case folded, and the trail
// byte 0x5C of a character delimits nothing.

#include "platform/cp932.h"
#include "platform/folder_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

TEST(FolderIdentityWindows, SpellingsOfOneFolderAreOneFolder) {
    const fs::path root =
        fs::temp_directory_path() / ("quastor-identity-" + std::to_string(std::random_device{}()));
    // Only out\a is made, so the rows for x, New and new test names of folders that do not exist.
    fs::create_directories(root / "out" / "a");
    const std::string base = Utf8ToCp932(root.string()) + "\\";
    // Windows drops dots and spaces that end a name, so "new. " is "new". "ソ" is the bytes 0x83
    // 0x5C: were 0x5C read as a delimiter, it would be trimmed as a trailing one and leave 0x83,
    // the other name in that row, so the row expects false.
    const struct {
        std::string Folder;
        std::string Like;
        bool Same;
    } cases[] = {
        {"out\\a", "out/a/", true},
        {"OUT\\A", "out\\a", true},
        {"out\\x\\..\\a", "out\\a", true},
        {"out\\New\\", "out/new", true},
        {"out\\new. ", "out\\new", true},
        {Sjis("out\\ソ表"), Sjis("out/ソ表\\"), true},
        {Sjis("out\\ソ"), "out\\" + Sjis("ソ").substr(0, 1), false},
        {"out\\a", "out\\b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Folder + " ~ " + c.Like);
        const TFolderIdentity one = IdentifyFolder(base + c.Folder);
        const TFolderIdentity other = IdentifyFolder(base + c.Like);
        EXPECT_EQ(SameFolder(one, other), c.Same);
        // Different folders may share a hash, so only equal ones are held to it.
        if (c.Same) {
            EXPECT_EQ(HashFolderIdentity(one), HashFolderIdentity(other));
        }
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

} // namespace
