// Saving on Windows keeps what a user's file is: a read-only file stays unwritten, a replaced
// file keeps its attributes, a failed step keeps the old bytes, and no temporary file outlives
// its save unless another save still holds it.

#include "platform/files.h"
#include "platform/safety_file.h"
#include "platform/write_steps.h"
#include "windows_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::wstring> Names(const fs::path& folder) {
    std::set<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().wstring());
    return names;
}

std::vector<TWriteStep> Seen;
std::vector<std::string> SeenPaths;
TWriteStep FailAt = TWriteStep::Write;
int FailWith = 0;

int Record(TWriteStep step, const char* path) {
    Seen.push_back(step);
    SeenPaths.emplace_back(path);
    return step == FailAt ? FailWith : 0;
}

class AtomicWriteWindowsTest : public WindowsFolderTest {
protected:
    void SetUp() override {
        WindowsFolderTest::SetUp();
        Seen.clear();
        SeenPaths.clear();
        FailWith = 0;
        SetWriteStepHook(&Record);
    }
    void TearDown() override {
        SetWriteStepHook(nullptr);
        WindowsFolderTest::TearDown();
    }
};

TEST_F(AtomicWriteWindowsTest, AReadOnlyFileIsRefusedAndLeftAsItWas) {
    for (const bool page : {false, true}) {
        SCOPED_TRACE(page ? "page" : "document");
        Put(FRoot / L"ro.txt", "old");
        ASSERT_TRUE(::SetFileAttributesW((FRoot / L"ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
        errno = 0;
        EXPECT_FALSE(page ? WritePageFile(Path("ro.txt"), "new")
                          : WriteWholeFileAtomic(Wide("ro.txt"), "new"));
        EXPECT_EQ(errno, EACCES);
        EXPECT_EQ(Bytes(FRoot / L"ro.txt"), "old");
        EXPECT_NE(::GetFileAttributesW((FRoot / L"ro.txt").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
        EXPECT_EQ(Names(FRoot), std::set<std::wstring>{L"ro.txt"});
        ::SetFileAttributesW((FRoot / L"ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove(FRoot / L"ro.txt");
    }
}

// What marks the user set stay; the archive mark says the bytes changed, as on every changed
// file, so a backup takes the file again.
TEST_F(AtomicWriteWindowsTest, AReplacedFileKeepsItsAttributes) {
    const struct {
        const char* Title;
        DWORD Before;
        bool Page;
    } cases[] = {
        {"hidden document", FILE_ATTRIBUTE_HIDDEN, false},
        {"hidden and system", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, false},
        {"hidden page", FILE_ATTRIBUTE_HIDDEN, true},
        {"system, archive cleared", FILE_ATTRIBUTE_SYSTEM, false},
        {"not indexed, hidden", FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_HIDDEN, false},
        {"plain, archive cleared", FILE_ATTRIBUTE_NORMAL, false},
    };
    constexpr DWORD asked = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_READONLY;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        const fs::path file = FRoot / L"marked.txt";
        Put(file, "old");
        ASSERT_TRUE(::SetFileAttributesW(file.c_str(), c.Before));
        // What the file system took of the marks (it may keep fewer than asked).
        const DWORD before = ::GetFileAttributesW(file.c_str()) & asked & ~FILE_ATTRIBUTE_ARCHIVE;
        ASSERT_TRUE(c.Page ? WritePageFile(Path("marked.txt"), "new")
                           : WriteWholeFileAtomic(Wide("marked.txt"), "new"));
        EXPECT_EQ(Bytes(file), "new");
        EXPECT_EQ(::GetFileAttributesW(file.c_str()) & asked, before | FILE_ATTRIBUTE_ARCHIVE);
        EXPECT_EQ(Names(FRoot), std::set<std::wstring>{L"marked.txt"});
        ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove(file);
    }
}

TEST_F(AtomicWriteWindowsTest, ADocumentIsFlushedBeforeItTakesItsNameAPageIsNot) {
    using S = TWriteStep;
    const struct {
        const char* Title;
        bool Existing;
        bool Page;
        std::vector<TWriteStep> Steps;
    } cases[] = {
        {"document replaced", true, false, {S::Name, S::Write, S::SyncFile, S::Rename}},
        {"document saved under a new name",
         false,
         false,
         {S::Name, S::Write, S::SyncFile, S::Rename}},
        {"page replaced", true, true, {S::Name, S::Write, S::Rename}},
        // Written whole under its temporary name first, as a replaced page is.
        {"new page", false, true, {S::Name, S::Write, S::Rename}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        fs::remove(FRoot / L"doc.vqk");
        if (c.Existing)
            Put(FRoot / L"doc.vqk", "old");
        Seen.clear();
        SeenPaths.clear();
        ASSERT_TRUE(c.Page ? WritePageFile(Path("doc.vqk"), "new")
                           : WriteWholeFileAtomic(Wide("doc.vqk"), "new"));
        EXPECT_EQ(Seen, c.Steps);
        const auto write = std::find(Seen.begin(), Seen.end(), S::Write) - Seen.begin();
        ASSERT_LT(static_cast<std::size_t>(write), SeenPaths.size());
        EXPECT_EQ(SeenPaths[static_cast<std::size_t>(write)], Path("doc.vqk"));
        if (Seen.front() == S::Name) {
            EXPECT_EQ(SeenPaths.front(), Path(".~doc.vqk.tmp"));
        }
        EXPECT_EQ(Bytes(FRoot / L"doc.vqk"), "new");
        EXPECT_EQ(Names(FRoot), std::set<std::wstring>{L"doc.vqk"});
    }
}

TEST_F(AtomicWriteWindowsTest, AStepThatFailsFailsTheSaveAndKeepsTheOldFile) {
    const TWriteStep steps[] = {TWriteStep::Name, TWriteStep::Write, TWriteStep::SyncFile,
                                TWriteStep::Rename};
    for (const TWriteStep step : steps) {
        for (const bool existing : {true, false}) {
            SCOPED_TRACE(static_cast<int>(step) * 2 + (existing ? 1 : 0));
            fs::remove(FRoot / L"doc.vqk");
            if (existing)
                Put(FRoot / L"doc.vqk", "old");
            FailAt = step;
            FailWith = ENOSPC;
            errno = 0;
            EXPECT_FALSE(WriteWholeFileAtomic(Wide("doc.vqk"), "new"));
            EXPECT_EQ(errno, ENOSPC);
            FailWith = 0;
            const std::set<std::wstring> left = Names(FRoot);
            if (existing) {
                EXPECT_EQ(Bytes(FRoot / L"doc.vqk"), "old");
                EXPECT_EQ(left, std::set<std::wstring>{L"doc.vqk"});
            } else {
                EXPECT_TRUE(left.empty());
            }
        }
    }
}

TEST_F(AtomicWriteWindowsTest, ANewPageStoppedAtAnyStepLeavesNothingUnderItsName) {
    for (const TWriteStep step : {TWriteStep::Name, TWriteStep::Write, TWriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        FailAt = step;
        FailWith = EIO;
        errno = 0;
        EXPECT_FALSE(WritePageFile(Path("link1.html"), "new"));
        EXPECT_EQ(errno, EIO);
        FailWith = 0;
        EXPECT_TRUE(Names(FRoot).empty());
    }
}

// A snapshot of the pages made with hard links keeps its bytes: the page is replaced, not
// written through.
TEST_F(AtomicWriteWindowsTest, AHardLinkedPageIsReplacedAndItsOtherNameKeepsTheOldBytes) {
    Put(FRoot / L"link1.html", "old");
    if (!::CreateHardLinkW((FRoot / L"snapshot.html").c_str(), (FRoot / L"link1.html").c_str(),
                           nullptr))
        GTEST_SKIP() << "this file system has no hard links";
    ASSERT_TRUE(WritePageFile(Path("link1.html"), "new"));
    EXPECT_EQ(Bytes(FRoot / L"link1.html"), "new");
    EXPECT_EQ(Bytes(FRoot / L"snapshot.html"), "old");
    EXPECT_EQ(Names(FRoot), (std::set<std::wstring>{L"link1.html", L"snapshot.html"}));
}

// A killed save's file is removed; one another save holds open is that save's, and stays.
TEST_F(AtomicWriteWindowsTest, ASaveRemovesItsTargetsLeftoversButNotOneInUse) {
    Put(FRoot / L"doc.vqk", "old");
    Put(FRoot / L".~doc.vqk.tmp", "killed");
    Put(FRoot / L".~doc.vqk.2.tmp", "killed");
    Put(FRoot / L".~other.vqk.tmp", "another file's");
    const HANDLE held =
        ::CreateFileW((FRoot / L".~doc.vqk.1.tmp").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(WriteWholeFileAtomic(Wide("doc.vqk"), "new"));
    EXPECT_EQ(Bytes(FRoot / L"doc.vqk"), "new");
    EXPECT_EQ(Names(FRoot),
              (std::set<std::wstring>{L"doc.vqk", L".~doc.vqk.1.tmp", L".~other.vqk.tmp"}));
    ::CloseHandle(held);
    EXPECT_TRUE(WriteWholeFileAtomic(Wide("doc.vqk"), "newer"));
    EXPECT_EQ(Names(FRoot), (std::set<std::wstring>{L"doc.vqk", L".~other.vqk.tmp"}));
}

TEST_F(AtomicWriteWindowsTest, APageIsNeverWrittenThroughALinkAtItsOwnPath) {
    Put(FRoot / L"elsewhere.txt", "theirs");
    if (!::CreateSymbolicLinkW((FRoot / L"page.html").c_str(), (FRoot / L"elsewhere.txt").c_str(),
                               SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        GTEST_SKIP()
            << "symbolic links need a privilege (or the developer mode) this process lacks";
    // Wine answers a link it made with no attributes at all, as if nothing stood there.
    const DWORD link = ::GetFileAttributesW((FRoot / L"page.html").c_str());
    if (link == INVALID_FILE_ATTRIBUTES || (link & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        GTEST_SKIP() << "the link made shows no reparse point here";
    errno = 0;
    EXPECT_FALSE(WritePageFile(Path("page.html"), "planted"));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(Bytes(FRoot / L"elsewhere.txt"), "theirs");
    // A document is saved through the link to the file it leads to.
    EXPECT_TRUE(WriteWholeFileAtomic(Wide("page.html"), "saved"));
    EXPECT_EQ(Bytes(FRoot / L"elsewhere.txt"), "saved");
    EXPECT_TRUE(IsSymbolicLink(Wide("page.html")));
}

// The reasons a user reads in the error box.
TEST_F(AtomicWriteWindowsTest, AFailedReadOrWriteLeavesErrnoSayingWhy) {
    fs::create_directories(FRoot / L"sub");
    Put(FRoot / L"locked.txt", "x");
    // Held by another program that shares nothing.
    const HANDLE held = ::CreateFileW((FRoot / L"locked.txt").c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const struct {
        const char* Title;
        std::string Path;
        int Read;
        int Write;
    } cases[] = {
        {"missing", "missing.txt", ENOENT, 0},
        {"missing folder", "none\\x.txt", ENOENT, ENOENT},
        {"folder", "sub", EISDIR, EISDIR},
        {"held without sharing", "locked.txt", EBUSY, EBUSY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        std::string bytes = "stale";
        errno = 0;
        EXPECT_FALSE(ReadWholeFile(Wide(c.Path), bytes));
        EXPECT_EQ(errno, c.Read);
        EXPECT_EQ(bytes, "");
        if (c.Write != 0) {
            errno = 0;
            EXPECT_FALSE(WriteWholeFileAtomic(Wide(c.Path), "y"));
            EXPECT_EQ(errno, c.Write);
        }
    }
    ::CloseHandle(held);
    EXPECT_EQ(Bytes(FRoot / L"locked.txt"), "x");
    // A site list's text that is no CP932 names no file, and says so.
    errno = 0;
    EXPECT_TRUE(Cp932Path(Path("bad\x81")).empty());
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_FALSE(WritePageFile(Path("bad\x81"), "y"));
    EXPECT_EQ(errno, EINVAL);
    // No file of the writer's is left. (Wine's ReplaceFileW leaves one of its own, "rf*.tmp",
    // when it fails, which Windows does not.)
    for (const std::wstring& name : Names(FRoot))
        EXPECT_FALSE(name.starts_with(L".~")) << fs::path(name).string();
}

// No save here rewrites a file in place, so a safety file is only ever one left by a copy of
// the system elsewhere; it is still told and given back.
TEST_F(AtomicWriteWindowsTest, ASafetyFileIsToldAndGivenBackOnlyWhenThere) {
    Put(FRoot / L"doc.vqk", "half");
    EXPECT_FALSE(HasSafetyFile(Wide("doc.vqk")));
    EXPECT_TRUE(WriteWholeFileAtomic(Wide("doc.vqk"), "whole"));
    EXPECT_FALSE(HasSafetyFile(Wide("doc.vqk")));
    EXPECT_FALSE(RestoreSafetyFile(Wide("doc.vqk")));
    EXPECT_EQ(Bytes(FRoot / L"doc.vqk"), "whole");
    // Only a file that waits is named.
    EXPECT_EQ(SafetyFilePath(Wide("doc.vqk")), fs::path());
    Put(FRoot / L".~doc.vqk.old", "old bytes");
    EXPECT_TRUE(HasSafetyFile(Wide("doc.vqk")));
    EXPECT_EQ(SafetyFilePath(Wide("doc.vqk")), Wide(".~doc.vqk.old"));
    EXPECT_TRUE(RestoreSafetyFile(Wide("doc.vqk")));
    EXPECT_EQ(Bytes(FRoot / L"doc.vqk"), "old bytes");
    EXPECT_EQ(Names(FRoot), std::set<std::wstring>{L"doc.vqk"});
}

} // namespace
