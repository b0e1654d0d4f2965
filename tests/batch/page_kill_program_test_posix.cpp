// POSIX only: SIGKILL and hard links.
//
// The built program killed at random moments leaves every page absent, as it was, or whole and
// new, and the next complete run leaves no temporary file behind; a snapshot of the pages made
// with hard links keeps its bytes through a run.

#include "program_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using TPages = std::map<std::string, std::string>;

// Sized so that a complete run takes long enough for a kill to land among its pages: the pages
// are large (the most links a page takes), so a kill may also land inside one.
constexpr int SiteCount = 60;
constexpr const char* Links = "999";
constexpr const char* PagesPerSite = "2";

class PageKillTest : public BatchProgramTest {
protected:
    std::vector<std::string> Args(const std::string& seed, const std::string& jobs,
                                  const std::string& folder) const {
        return {QUASTOR_BATCH_PROGRAM,
                "--templates",
                Templates(),
                "--quiet",
                "--seed",
                seed,
                "--links",
                Links,
                "--pages",
                PagesPerSite,
                "--jobs",
                jobs,
                "--running-folder",
                folder,
                FSet};
    }
    TPages CompleteRun(const std::string& seed, const std::string& folder) const {
        fs::create_directories(folder);
        std::vector<std::string> args = Args(seed, "2", folder);
        args.erase(args.begin());
        EXPECT_EQ(RunProgram(args, FRoot).Exit, 0);
        return Files(folder);
    }
    // Starts the program with its output thrown away, not waiting for it.
    static pid_t Start(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (const int fd : {STDOUT_FILENO, STDERR_FILENO})
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    // Waits until the run has put its first page in place, so that the kill that follows lands
    // among the pages rather than before them. False when the run ended first.
    static bool AwaitFirstPage(pid_t pid, const fs::path& page, ino_t oldInode) {
        for (;;) {
            struct stat st {};
            if (::stat(page.c_str(), &st) == 0 && st.st_ino != oldInode)
                return true;
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    std::string FSet;
};

TEST_F(PageKillTest, AKilledRunLeavesEveryPageAbsentOldOrWholeAndTheNextRunNoLeftover) {
    FSet = WriteSet("sites.vqk", Set(Sites(SiteCount)));
    const TPages old = CompleteRun("1", Folder("old"));
    // The pages a run with the other seed writes, and, only to spread the kills over the time
    // from its first page to its end on this machine (nothing is timed), how long that is.
    const std::string reference = Folder("new");
    fs::create_directories(reference);
    const pid_t calibration = Start(Args("2", "2", reference));
    ASSERT_GT(calibration, 0);
    ASSERT_TRUE(AwaitFirstPage(calibration, fs::path(reference) / "s1" / "page1.html", 0));
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    ASSERT_EQ(::waitpid(calibration, &status, 0), calibration);
    const auto writing = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const TPages fresh = Files(reference);
    ASSERT_EQ(fresh.size(), static_cast<std::size_t>(SiteCount) * 2);
    ASSERT_EQ(old.size(), fresh.size());
    ASSERT_GT(fresh.begin()->second.size(), 10'000u);

    std::mt19937 random(20261217);
    std::uniform_int_distribution<long> delay(0, writing.count());
    int cutAmongPages = 0;
    int kills = 0;
    for (const char* jobs : {"1", "2", "4"}) {
        for (const bool existing : {false, true}) {
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(std::string("-j") + jobs + (existing ? " over old pages" : " fresh") +
                             ", round " + std::to_string(round));
                const std::string folder = Folder("run");
                fs::remove_all(folder);
                fs::create_directories(folder);
                if (existing)
                    fs::copy(Folder("old"), folder, fs::copy_options::recursive);
                const fs::path first = fs::path(folder) / "s1" / "page1.html";
                struct stat before {};
                ::stat(first.c_str(), &before);

                const pid_t pid = Start(Args("2", jobs, folder));
                ASSERT_GT(pid, 0);
                const long wait = delay(random);
                if (AwaitFirstPage(pid, first, existing ? before.st_ino : 0)) {
                    std::this_thread::sleep_for(std::chrono::microseconds(wait));
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, &status, 0);
                }
                ++kills;

                std::size_t whole = 0;
                for (const auto& [name, bytes] : Files(folder)) {
                    if (fs::path(name).filename().string().starts_with(".~"))
                        continue;
                    const auto made = fresh.find(name);
                    ASSERT_NE(made, fresh.end()) << name;
                    if (bytes == made->second) {
                        ++whole;
                        continue;
                    }
                    EXPECT_TRUE(existing && bytes == old.at(name))
                        << name << " is cut short: " << bytes.size() << " of "
                        << made->second.size() << " bytes";
                }
                if (whole > 0 && whole < fresh.size())
                    ++cutAmongPages;

                ASSERT_EQ(RunProgram({"--templates", Templates(), "--seed", "2", "--links", Links,
                                      "--pages", PagesPerSite, "--jobs", jobs, "--running-folder",
                                      folder, FSet},
                                     FRoot)
                              .Exit,
                          0);
                EXPECT_EQ(Files(folder), fresh);
            }
        }
    }
    // How many of the kills fell among the pages depends on the machine: shown, not asserted.
    RecordProperty("KillsAmongPages", cutAmongPages);
    std::printf("kills that fell among the pages: %d of %d (run %ld us)\n", cutAmongPages, kills,
                static_cast<long>(writing.count()));
}

TEST_F(PageKillTest, ASnapshotMadeWithHardLinksKeepsItsBytesThroughARun) {
    FSet = WriteSet("sites.vqk", Set(Sites(4)));
    const std::string out = Folder("out");
    const TPages old = CompleteRun("1", out);
    ASSERT_FALSE(old.empty());
    // As cp -al makes it: the same folders, every file a second name of the page.
    const fs::path snapshot = FRoot / "snapshot";
    for (const auto& [name, bytes] : old) {
        fs::create_directories((snapshot / name).parent_path());
        ASSERT_EQ(::link((fs::path(out) / name).c_str(), (snapshot / name).c_str()), 0) << name;
    }

    const TPages fresh = CompleteRun("2", out);
    EXPECT_EQ(Files(snapshot.string()), old);
    ASSERT_EQ(fresh.size(), old.size());
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh, CompleteRun("2", Folder("reference")));
    for (const auto& [name, bytes] : fresh) {
        struct stat page {};
        ASSERT_EQ(::stat((fs::path(out) / name).c_str(), &page), 0);
        EXPECT_EQ(page.st_nlink, 1u) << name;
    }
}

} // namespace
