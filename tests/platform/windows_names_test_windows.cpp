// Names as Windows makes them: the dots and spaces a name ends in are dropped from every name of
// a path, and a name Windows cannot give a folder (a device, a forbidden character, more than 255
// UTF-16 units, nothing but dots and spaces) never reaches the system, where the long-path prefix
// would let it through.

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/folder_names.h"
#include "platform/folder_probe.h"
#include "platform/wide_path.h"
#include "windows_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

std::wstring Repeated(const std::wstring& text, int times) {
    std::wstring repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

struct TNameCase {
    std::string Path;
    // The prefixed path the system is handed; empty when the path is refused.
    std::wstring Long;
    bool Trimmed = false;
    TNameFault Fault = TNameFault::None;
    std::string FaultyName;
};

// A path the system is handed, made as it is made.
TNameCase Made(std::string path, std::wstring made, bool trimmed = false) {
    return {std::move(path), std::move(made), trimmed, TNameFault::None, ""};
}

TNameCase Refused(std::string path, TNameFault fault, std::string name) {
    return {std::move(path), L"", false, fault, std::move(name)};
}

void ExpectMadeAs(const TNameCase& c) {
    SCOPED_TRACE(Cp932ToUtf8(c.Path));
    const TPathNames names = SystemPathNames(c.Path);
    EXPECT_EQ(names.Fault, c.Fault);
    EXPECT_EQ(names.FaultyName, c.FaultyName);
    EXPECT_EQ(names.Trimmed, c.Trimmed);
    errno = 0;
    EXPECT_EQ(LongPath(c.Path), c.Long);
    if (c.Fault != TNameFault::None) {
        EXPECT_EQ(errno, c.Fault == TNameFault::TooLong ? ENAMETOOLONG : EINVAL);
    }
}

TEST(WindowsNames, EveryNameLosesTheDotsAndSpacesItEndsIn) {
    const TNameCase cases[] = {
        Made("C:\\w\\dot.", L"\\\\?\\C:\\w\\dot", true),
        Made("C:\\w\\dot. . ", L"\\\\?\\C:\\w\\dot", true),
        Made("C:\\w\\mid./x", L"\\\\?\\C:\\w\\mid\\x", true),
        Made("C:\\w\\mid. \\x\\", L"\\\\?\\C:\\w\\mid\\x\\", true),
        Made("C:\\w\\x..\\..\\y", L"\\\\?\\C:\\w\\y", true),
        Made("\\\\server\\share\\x.", L"\\\\?\\UNC\\server\\share\\x", true),
        // Dots and spaces before the end, and "." and "..", are what they are.
        Made("C:\\w\\a..b\\.\\ c", L"\\\\?\\C:\\w\\a..b\\ c"),
        Made("C:\\w\\x\\..\\y", L"\\\\?\\C:\\w\\y"),
        // Asked for as typed.
        Made("\\\\?\\C:\\w\\dot.", L"\\\\?\\C:\\w\\dot."),
        Made("\\\\?\\C:\\w\\CON", L"\\\\?\\C:\\w\\CON"),
        // "ポ" ends in the byte of "|", "ソ" and "表" in that of "\".
        Made(Sjis("C:\\w\\ポ\\ソ表."), L"\\\\?\\C:\\w\\\u30DD\\\u30BD\u8868", true),
        // Counted in UTF-16 units, not bytes.
        Made("C:\\w\\" + Repeated(Sjis("あ"), 255), L"\\\\?\\C:\\w\\" + Repeated(L"\u3042", 255)),
        Made("C:\\w\\" + Repeated("x", 255) + ". .", L"\\\\?\\C:\\w\\" + Repeated(L"x", 255), true),
    };
    for (const TNameCase& c : cases)
        ExpectMadeAs(c);
}

TEST(WindowsNames, NamesWindowsCannotGiveAFolderAreRefusedAtAnyDepth) {
    const auto device = TNameFault::DeviceName;
    const auto character = TNameFault::Character;
    const TNameCase cases[] = {
        Refused("C:\\w\\CON", device, "CON"),
        Refused("C:\\w\\sub\\con\\x", device, "con"),
        Refused("C:/w/nul/", device, "nul"),
        Refused("C:\\w\\lpt1.txt", device, "lpt1.txt"),
        Refused("C:\\w\\Com9 .tar.gz", device, "Com9 .tar.gz"),
        Refused("C:\\w\\aux.", device, "aux."),
        Refused("C:\\w\\PRN  \\x", device, "PRN  "),
        Refused("sub\\Lpt5", device, "Lpt5"),
        Refused("C:\\w\\a*b", character, "a*b"),
        Refused("C:\\w\\x?", character, "x?"),
        Refused("C:\\w\\a|b", character, "a|b"),
        Refused("C:\\w\\a\"b", character, "a\"b"),
        Refused("C:\\w\\a<b", character, "a<b"),
        Refused("C:\\w\\a>b", character, "a>b"),
        Refused("C:\\w\\a:b", character, "a:b"),
        Refused("C:x:y", character, "x:y"),
        Refused("C:\\w\\a\tb", character, "a\tb"),
        Refused("C:\\w\\...", TNameFault::DotsAndSpaces, "..."),
        Refused("C:\\w\\ . \\x", TNameFault::DotsAndSpaces, " . "),
        Refused("C:\\w\\" + Repeated(Sjis("あ"), 256), TNameFault::TooLong,
                Repeated(Sjis("あ"), 256)),
        // Devices need all of their name before the first dot.
        Made("C:\\w\\com", L"\\\\?\\C:\\w\\com"),
        Made("C:\\w\\lpt", L"\\\\?\\C:\\w\\lpt"),
        Made("C:\\w\\COM10", L"\\\\?\\C:\\w\\COM10"),
        Made("C:\\w\\console", L"\\\\?\\C:\\w\\console"),
        Made("C:\\w\\nul_x", L"\\\\?\\C:\\w\\nul_x"),
        Made("C:\\w\\x.con", L"\\\\?\\C:\\w\\x.con"),
    };
    for (const TNameCase& c : cases)
        ExpectMadeAs(c);
}

// A page's name is taken as it stands: nothing is trimmed off it.
TEST(WindowsNames, AFileNameIsJudgedWhole) {
    EXPECT_EQ(SystemFileNameFault("link1.html"), TNameFault::None);
    EXPECT_EQ(SystemFileNameFault("com1.html"), TNameFault::DeviceName);
    EXPECT_EQ(SystemFileNameFault("com10.html"), TNameFault::None);
    EXPECT_EQ(SystemFileNameFault("C:x1.html"), TNameFault::Character);
    EXPECT_EQ(SystemFileNameFault(Repeated("x", 251) + ".html"), TNameFault::TooLong);
}

using WindowsNamesTest = WindowsFolderTest;

// Every name the folder's entries have, as the system lists them.
std::set<std::wstring> Names(const fs::path& folder) {
    std::set<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().wstring());
    return names;
}

TEST_F(WindowsNamesTest, PagesOfOneFolderSpelledWithDotsAndSpacesLandInIt) {
    ASSERT_TRUE(ForceDirectories(Cp932Path(Path("dot."))));
    EXPECT_TRUE(DirectoryExists(Cp932Path(Path("dot . "))));
    ASSERT_TRUE(WritePageFile(Path("dot. \\p1.html"), "first"));
    ASSERT_TRUE(WritePageFile(Path("dot\\p1.html"), "second"));
    ASSERT_TRUE(ForceDirectories(Cp932Path(Path("mid. /x"))));
    ASSERT_TRUE(WritePageFile(Path("mid./x/p1.html"), "third"));
    EXPECT_EQ(Names(FRoot), (std::set<std::wstring>{L"dot", L"mid"}));
    EXPECT_EQ(Names(FRoot / L"dot"), std::set<std::wstring>{L"p1.html"});
    EXPECT_EQ(Names(FRoot / L"mid" / L"x"), std::set<std::wstring>{L"p1.html"});
    std::ifstream page(FRoot / L"dot" / L"p1.html", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(page), {}), "second");
}

TEST_F(WindowsNamesTest, TheWriterMakesNoFolderWindowsCannotName) {
    const struct {
        std::string Folder;
        int Reason;
    } cases[] = {
        {"CON", EINVAL},
        {"sub\\con\\x", EINVAL},
        {"lpt1.txt", EINVAL},
        {"a*b", EINVAL},
        {"a:b", EINVAL},
        {"...", EINVAL},
        {Repeated(Sjis("あ"), 256), ENAMETOOLONG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Cp932ToUtf8(c.Folder));
        errno = 0;
        EXPECT_FALSE(DirectoryExists(Cp932Path(Path(c.Folder))));
        EXPECT_FALSE(ForceDirectories(Cp932Path(Path(c.Folder))));
        EXPECT_EQ(errno, c.Reason);
        errno = 0;
        EXPECT_FALSE(WritePageFile(Path(c.Folder + "\\link1.html"), "page"));
        EXPECT_EQ(errno, c.Reason);
        EXPECT_EQ(ProbeFolder(Path(c.Folder)), TFolderProbe::NotCreatable);
    }
    // Neither a folder named like a device nor its parents were made.
    EXPECT_EQ(Names(FRoot), std::set<std::wstring>{});
    // A page named like a device is refused just as well.
    ASSERT_TRUE(ForceDirectories(Cp932Path(Path("out"))));
    errno = 0;
    EXPECT_FALSE(WritePageFile(Path("out\\nul.html"), "page"));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(Names(FRoot / L"out"), std::set<std::wstring>{});
}

// The root of a drive is a folder that exists: one right below it can be made.
TEST_F(WindowsNamesTest, AFolderRightBelowADriveRootCanBeMade) {
    const std::string drive = NarrowText(FRoot.wstring().substr(0, 2));
    const std::string fresh = drive + "\\quastor-missing-" + std::to_string(std::random_device{}());
    ASSERT_FALSE(fs::exists(WidePath(fresh)));
    EXPECT_EQ(ProbeFolder(drive + "\\"), TFolderProbe::Writable);
    EXPECT_EQ(ProbeFolder(fresh), TFolderProbe::Creatable);
    TFolderProber prober;
    for (const std::string& folder : {fresh + "\\s1", fresh + "\\s2", fresh + "\\s3\\deeper"})
        EXPECT_EQ(prober.Probe(folder), TFolderProbe::Creatable) << folder;
    EXPECT_FALSE(fs::exists(WidePath(fresh)));
}

} // namespace
