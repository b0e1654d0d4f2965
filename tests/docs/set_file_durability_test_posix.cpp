// Kills and races of savers need fork(), so these run on POSIX systems only.
// A set file survives what happens to the process saving it: killed at any moment it is the
// whole old or the whole new file (a first save: no file or the whole file), two savers at once
// leave one whole version, and no temporary file outlives the next save.

#include "docs/set_file.h"
#include "platform/files.h"
#include "platform/safety_file.h"
#include "platform/write_steps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Raw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A set file of about the size given whose every line says which version it belongs to.
TSetFile Version(char mark, std::size_t size) {
    TSetFile setFile;
    const std::string line = std::string(1, mark) + ",http://example.jp/" + mark + "/,x," + mark;
    for (int i = 0; setFile.SiteList.size() < size; ++i)
        setFile.SiteList.append(line).append(std::to_string(i)).append("\r\n");
    setFile.LinkFileName = std::string(3, mark);
    return setFile;
}

// Waits for the child; true when it was killed rather than finished.
bool Reap(pid_t child) {
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return WIFSIGNALED(status);
}

// The step at which a saving child kills itself; Write when it is killed from outside.
TWriteStep KillAt = TWriteStep::Write;
bool KillAtStep = false;

int KillHere(TWriteStep step, const char* /*path*/) {
    if (KillAtStep && step == KillAt)
        ::raise(SIGKILL);
    return 0;
}

pid_t SaveInChild(const fs::path& path, const TSetFile& setFile) {
    const pid_t child = ::fork();
    if (child == 0) {
        SetWriteStepHook(KillHere);
        WriteSetFile(path, setFile);
        ::_exit(0);
    }
    return child;
}

class SetFileDurability : public ::testing::Test {
protected:
    void SetUp() override {
        FFolder = fs::temp_directory_path() /
                  ("quastor-durability-" + std::to_string(std::random_device()()));
        fs::create_directories(FFolder);
        // Journals of files rewritten in place go beside the test's folder, not into the home.
        ::setenv("XDG_STATE_HOME", (FFolder.string() + "-state").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_STATE_HOME");
        fs::remove_all(FFolder.string() + "-state");
        fs::remove_all(FFolder);
    }

    // The bytes a set file is saved as.
    std::string BytesOf(const TSetFile& setFile) const {
        const fs::path scratch = FFolder / "scratch" / "bytes.vqk";
        fs::create_directories(scratch.parent_path());
        EXPECT_TRUE(WriteSetFile(scratch, setFile));
        std::string bytes = Raw(scratch);
        fs::remove_all(scratch.parent_path());
        return bytes;
    }

    fs::path FFolder;
};

TEST_F(SetFileDurability, AKillInTheMiddleOfASaveLeavesTheWholeOldOrTheWholeNewFile) {
    const TSetFile versions[] = {Version('a', 8'000'000), Version('b', 6'000'000)};
    const std::string bytes[] = {BytesOf(versions[0]), BytesOf(versions[1])};
    std::mt19937 random(20261216);
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked" : "plain");
        const fs::path path = FFolder / (linked ? "linked.vqk" : "plain.vqk");
        ASSERT_TRUE(WriteSetFile(path, versions[0]));
        std::set<std::string> names = Names(FFolder);
        if (linked) {
            fs::create_hard_link(path, FFolder / "other-name.vqk");
            names.insert("other-name.vqk");
        }
        // How long a save takes here, so that the kills fall inside saves.
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(WriteSetFile(path, versions[0]));
        const auto took = std::chrono::steady_clock::now() - start;
        std::uniform_int_distribution<long long> delay(
            0, std::chrono::duration_cast<std::chrono::microseconds>(took).count() * 5 / 4);
        int killed = 0;
        for (int round = 0; round < 18; ++round) {
            SCOPED_TRACE(round);
            // The first rounds stop the child at each step of its save, the others at a
            // random moment.
            KillAtStep = round < 6;
            const TWriteStep steps[] = {TWriteStep::Write,  TWriteStep::SyncFile,
                                        TWriteStep::Name,   TWriteStep::Rename,
                                        TWriteStep::Remove, TWriteStep::SyncFolder};
            KillAt = steps[round % 6];
            const pid_t child = SaveInChild(path, versions[(round + 1) % 2]);
            ASSERT_GT(child, 0);
            if (!KillAtStep) {
                std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
                ::kill(child, SIGKILL);
            }
            killed += Reap(child) ? 1 : 0;
            // A hard-linked file cut off while rewritten in place gets its old bytes back from
            // its safety file, as the window offers at the next open.
            if (linked && HasSafetyFile(path.string())) {
                ASSERT_TRUE(RestoreSafetyFile(path.string()));
            }
            const std::string now = Raw(path);
            EXPECT_TRUE(now == bytes[0] || now == bytes[1]) << now.size() << " bytes";
            if (linked) {
                EXPECT_EQ(Raw(FFolder / "other-name.vqk"), now);
            }
        }
        RecordProperty(linked ? "killedLinked" : "killedPlain", killed);
        ASSERT_TRUE(WriteSetFile(path, versions[1]));
        EXPECT_EQ(Raw(path), bytes[1]);
        EXPECT_EQ(Names(FFolder), names) << "nothing of the killed saves is left";
    }
}

TEST_F(SetFileDurability, AKillDuringAFirstSaveUnderANewNameLeavesNoFile) {
    const TSetFile setFile = Version('n', 8'000'000);
    const std::string bytes = BytesOf(setFile);
    const fs::path path = FFolder / "new.vqk";
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delay(0, 60000);
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        fs::remove(path);
        KillAtStep = round < 4;
        const TWriteStep steps[] = {TWriteStep::Write, TWriteStep::SyncFile, TWriteStep::Rename,
                                    TWriteStep::SyncFolder};
        KillAt = steps[round % 4];
        const pid_t child = SaveInChild(path, setFile);
        ASSERT_GT(child, 0);
        if (!KillAtStep) {
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            ::kill(child, SIGKILL);
        }
        Reap(child);
        if (fs::exists(path)) {
            EXPECT_EQ(Raw(path), bytes);
        }
        // Stopped before its rename it has no name; after it, the whole file has one.
        if (KillAtStep) {
            EXPECT_EQ(fs::exists(path), KillAt == TWriteStep::SyncFolder);
        }
    }
    ASSERT_TRUE(WriteSetFile(path, setFile));
    EXPECT_EQ(Names(FFolder), std::set<std::string>{"new.vqk"});
}

TEST_F(SetFileDurability, TwoSaversAtOnceLeaveOneWholeVersion) {
    const TSetFile versions[] = {Version('a', 1'000'000), Version('b', 700'000)};
    const std::string bytes[] = {BytesOf(versions[0]), BytesOf(versions[1])};
    KillAtStep = false;
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked" : "plain");
        const fs::path path = FFolder / (linked ? "linked.vqk" : "plain.vqk");
        ASSERT_TRUE(WriteSetFile(path, versions[0]));
        std::set<std::string> names = Names(FFolder);
        if (linked) {
            fs::create_hard_link(path, FFolder / "other-name.vqk");
            names.insert("other-name.vqk");
        }
        for (int round = 0; round < 25; ++round) {
            SCOPED_TRACE(round);
            // Both start together: each waits until the pipe is closed.
            int gate[2];
            ASSERT_EQ(::pipe(gate), 0);
            pid_t children[2];
            for (int i = 0; i < 2; ++i) {
                children[i] = ::fork();
                ASSERT_GE(children[i], 0);
                if (children[i] == 0) {
                    ::close(gate[1]);
                    char c;
                    while (::read(gate[0], &c, 1) > 0) {
                    }
                    ::_exit(WriteSetFile(path, versions[i]) ? 0 : 1);
                }
            }
            ::close(gate[0]);
            ::close(gate[1]);
            for (const pid_t child : children) {
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
            const std::string now = Raw(path);
            EXPECT_TRUE(now == bytes[0] || now == bytes[1]) << now.size() << " bytes";
            if (linked) {
                EXPECT_EQ(Raw(FFolder / "other-name.vqk"), now);
            }
            EXPECT_EQ(Names(FFolder), names);
        }
    }
}

} // namespace
