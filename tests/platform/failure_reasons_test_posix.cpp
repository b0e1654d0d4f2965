// How a failed read or write tells its reason, with the limits only POSIX lets a test set
// (a file size limit, paths through a file).

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/system_error.h"

#include "as_ordinary_user.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FailureReasons : public ::testing::Test {
protected:
    void SetUp() override {
        FRoot = fs::temp_directory_path() /
                ("quastor-reasons-" + std::to_string(std::random_device{}()));
        fs::create_directories(FRoot / "sub");
        std::ofstream(FRoot / "plain.txt") << "x";
    }
    void TearDown() override { fs::remove_all(FRoot); }
    fs::path Path(const std::string& name) const { return FRoot / name; }
    fs::path FRoot;
};

struct ReasonCase {
    const char* name;
    std::string path; // below the test folder; "" for an empty path
    int error;
};

// What a user meets: a file that went away, a folder picked as a file, a path through a file.
TEST_F(FailureReasons, AFailedReadOrWriteLeavesErrnoSayingWhy) {
    const std::vector<ReasonCase> reads = {
        {"missing", "missing.txt", ENOENT},
        {"folder", "sub", EISDIR},
        {"through a file", "plain.txt/x", ENOTDIR},
        {"empty path", "", ENOENT},
    };
    for (const ReasonCase& c : reads) {
        SCOPED_TRACE(c.name);
        std::string bytes = "stale";
        errno = 0;
        EXPECT_FALSE(ReadWholeFile(c.path.empty() ? fs::path() : Path(c.path), bytes));
        EXPECT_EQ(errno, c.error);
        EXPECT_EQ(bytes, "");
    }
    const std::vector<ReasonCase> writes = {
        {"missing folder", "none/x.txt", ENOENT},
        {"folder", "sub", EISDIR},
        {"through a file", "plain.txt/x", ENOTDIR},
    };
    for (const ReasonCase& c : writes) {
        SCOPED_TRACE(c.name);
        errno = 0;
        EXPECT_FALSE(WriteWholeFileAtomic(Path(c.path), "y"));
        EXPECT_EQ(errno, c.error);
    }
}

TEST_F(FailureReasons, AFullDiskIsReportedAfterTheTemporaryFileIsGone) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto* const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &small);
    errno = 0;
    const bool replaced = WriteWholeFileAtomic(Path("plain.txt"), "longer than four");
    const int replaceError = errno;
    errno = 0;
    const bool created = WriteWholeFileAtomic(Path("new.txt"), "longer than four");
    const int createError = errno;
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(replaceError, EFBIG);
    EXPECT_FALSE(created);
    EXPECT_EQ(createError, EFBIG);
    EXPECT_EQ(std::distance(fs::directory_iterator(FRoot), fs::directory_iterator()), 2);
}

} // namespace

namespace {

// The errno a step left, carried back from a child as its exit status.
enum class TErrno : int {};

// What the user reads for each failure is the sentence of the system's own reason: a look at the
// path after the failure (is it a folder now?) must not put its own errno in its place.
TEST_F(FailureReasons, EachFailureShowsTheSystemsOwnReason) {
    fs::create_directories(FRoot / "locked");
    fs::permissions(FRoot, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(FRoot / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    struct Case {
        const char* name;
        std::function<bool()> step; // empty: the reason alone, for a state a test cannot make
        int error;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"folder through a file", [this] { return ForceDirectories(Path("plain.txt/x/y")); },
         ENOTDIR, "パスの途中にフォルダーではないファイルがあります。"},
        {"folder in a folder not writable", [this] { return ForceDirectories(Path("locked/x")); },
         EACCES, "アクセスが拒否されました。"},
        {"file that is gone",
         [this] {
             std::string bytes;
             return ReadWholeFile(Path("gone.txt"), bytes);
         },
         ENOENT, "指定されたファイルが見つかりません。"},
        {"folder read as a file",
         [this] {
             std::string bytes;
             return ReadWholeFile(Path("sub"), bytes);
         },
         EISDIR, "指定されたパスはフォルダーです。"},
        {"read-only file system", {}, EROFS, "メディアは書き込み禁止になっています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SystemErrorMessage(c.error), Sjis(c.message));
        if (!c.step) {
            continue;
        }
        const std::optional<TErrno> left = testing_user::AsOrdinaryUser([&c] {
            errno = 0;
            return c.step() ? TErrno{0} : TErrno{errno};
        });
        if (!left) {
            GTEST_SKIP() << "no ordinary user to run the steps as";
        }
        EXPECT_EQ(static_cast<int>(*left), c.error);
    }
    fs::permissions(FRoot / "locked", fs::perms::owner_all);
}

} // namespace
