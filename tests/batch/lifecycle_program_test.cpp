// How the program starts and ends: closed standard descriptors, a set file saved in memory
// mode, and signals from the first moment on.

#include "program_fixture.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace {

// The signals the process catches and ignores, as the kernel tells them.
struct TDispositions {
    unsigned long long Caught = 0;
    unsigned long long Ignored = 0;
};

TDispositions DispositionsOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    TDispositions d;
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("SigCgt:"))
            d.Caught = std::stoull(line.substr(7), nullptr, 16);
        else if (line.starts_with("SigIgn:"))
            d.Ignored = std::stoull(line.substr(7), nullptr, 16);
    }
    return d;
}

constexpr unsigned long long Bit(int signal) {
    return 1ULL << (signal - 1);
}

// The program reading its list from a pipe the test fills, so that the test knows the list is
// still being read whatever the machine's speed.
class TFedProgram {
public:
    TFedProgram(std::vector<std::string> args, const fs::path& scratch, bool ignoreInterrupt) {
        args.insert(args.begin(), QUASTOR_BATCH_PROGRAM);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        FOutPath = (scratch / "stdout.txt").string();
        FErrPath = (scratch / "stderr.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, FOutPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, FErrPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // An ignored signal stays ignored across exec, as under nohup.
        const auto old = std::signal(SIGINT, ignoreInterrupt ? SIG_IGN : SIG_DFL);
        if (posix_spawn(&FPid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            FPid = -1;
        std::signal(SIGINT, old);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        FIn = fds[1];
    }
    ~TFedProgram() {
        CloseInput();
        if (FPid > 0)
            Wait();
    }
    TFedProgram(const TFedProgram&) = delete;
    TFedProgram& operator=(const TFedProgram&) = delete;

    void Feed(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(FIn, bytes.data(), bytes.size());
            if (n <= 0)
                return;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    void CloseInput() {
        if (FIn >= 0)
            ::close(FIn);
        FIn = -1;
    }
    // Waits until the program catches SIGTERM: its handlers are in place. False when it never
    // does (the test then fails instead of hanging).
    bool WaitUntilCatching() const {
        for (int tries = 0; tries < 5000; ++tries) {
            if ((DispositionsOf(FPid).Caught & Bit(SIGTERM)) != 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    TDispositions Dispositions() const { return DispositionsOf(FPid); }
    void Signal(int signal) const { ::kill(FPid, signal); }
    // The run's exit code and output; -1 when a signal ended the process.
    TProgramRun Wait() {
        int status = 0;
        TProgramRun run;
        if (::waitpid(FPid, &status, 0) == FPid && WIFEXITED(status))
            run.Exit = WEXITSTATUS(status);
        FPid = -1;
        run.Out = ReadAll(FOutPath);
        run.Err = ReadAll(FErrPath);
        return run;
    }

private:
    pid_t FPid = -1;
    int FIn = -1;
    std::string FOutPath;
    std::string FErrPath;
};

struct TLoadSignalCase {
    int Signal;
    int Exit;
    const char* Summary; // --summary
    const char* Told;    // part of standard output
};

class BatchLoadSignalTest : public BatchProgramTest,
                            public ::testing::WithParamInterface<TLoadSignalCase> {};

// A signal while the list is still arriving ends the run before its first page, with the
// summary of what was done (nothing) and the signal's code.
TEST_P(BatchLoadSignalTest, ASignalWhileTheListLoadsEndsWithTheSummary) {
    const TLoadSignalCase& c = GetParam();
    std::signal(SIGPIPE, SIG_IGN);
    const std::string list = Sites(300000);
    TFedProgram program({"--templates", Templates(), "--summary", c.Summary, "--running-folder",
                         Folder("out"), "-"},
                        FRoot, false);
    program.Feed(std::string_view(list).substr(0, list.size() / 3));
    ASSERT_TRUE(program.WaitUntilCatching());
    program.Signal(c.Signal);
    program.Feed(std::string_view(list).substr(list.size() / 3));
    program.CloseInput();
    const TProgramRun run = program.Wait();
    EXPECT_EQ(run.Exit, c.Exit) << run.Err;
    EXPECT_NE(run.Out.find(c.Told), std::string::npos) << run.Out;
    EXPECT_NE(run.Err.find("書き出す前に止めました"), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(Folder("out")));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, BatchLoadSignalTest,
    ::testing::Values(TLoadSignalCase{SIGINT, 130, "text",
                                      "中断: サイト 0 / 300000、書き出し 0 ページ、失敗 0 ページ"},
                      TLoadSignalCase{SIGTERM, 143, "json",
                                      "\"pages_written\":0,\"pages_failed\":0"}),
    [](const ::testing::TestParamInfo<TLoadSignalCase>& param) {
        return std::string(param.param.Signal == SIGINT ? "Interrupt" : "Terminate");
    });

// Started with SIGINT ignored, the program leaves it so: the interrupt is not for it.
TEST_F(BatchProgramTest, AnInterruptIgnoredAtTheStartStaysIgnored) {
    std::signal(SIGPIPE, SIG_IGN);
    const std::string list = Sites(2000);
    TFedProgram program(
        {"--templates", Templates(), "-s", "1", "--running-folder", Folder("out"), "-"}, FRoot,
        true);
    program.Feed(std::string_view(list).substr(0, 1000));
    ASSERT_TRUE(program.WaitUntilCatching());
    const TDispositions d = program.Dispositions();
    EXPECT_NE(d.Ignored & Bit(SIGINT), 0u);
    EXPECT_EQ(d.Caught & Bit(SIGINT), 0u);
    program.Signal(SIGINT);
    program.Feed(std::string_view(list).substr(1000));
    program.CloseInput();
    const TProgramRun run = program.Wait();
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Out.substr(0, run.Out.find(' ')), "完了:") << run.Out;
    EXPECT_EQ(Files(Folder("out")).size(), 2000u);
}

// With standard input and output closed, the first files the run opens take no descriptor of
// theirs: the log has nowhere to go, and the pages are those of a run with both open.
TEST_F(BatchProgramTest, ClosedStandardDescriptorsLeaveThePagesAlone) {
    const std::string list = WriteList("list.txt", Sites(6));
    ASSERT_EQ(Run({"-v", "-s", "5", "-j", "1", "--running-folder", Folder("open"), list}).Exit, 0);
    std::vector<std::string> args{
        QUASTOR_BATCH_PROGRAM, "--templates",    Templates(), "-v", "-s", "5", "-j", "1",
        "--running-folder",    Folder("closed"), list};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    const std::string errPath = (FRoot / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(errPath);
    const auto pages = Files(Folder("closed"));
    EXPECT_EQ(pages.size(), 6u);
    EXPECT_EQ(pages, Files(Folder("open")));
}

// A set file saved with memory mode on writes nothing, and says so and how to write; the
// option writes its pages.
TEST_F(BatchProgramTest, AMemoryModeSetFileSaysItWritesNothing) {
    TSetFile set = Set(Sites(3));
    set.MemoryMode = true;
    const std::string file = WriteSet("memory.vqk", set);
    const std::string told = "quastor-batch: セットファイルがメモリモードのため、ページは書き出し"
                             "ません (書き出すには --no-memory を付けてください)\n";
    const TProgramRun quiet = Run({"-q", "--running-folder", Folder("out"), file});
    EXPECT_EQ(quiet.Exit, 0);
    EXPECT_EQ(quiet.Err, told);
    EXPECT_FALSE(fs::exists(Folder("out")));
    // Asked for on the command line, memory mode needs no word.
    const TProgramRun asked = Run({"-q", "--memory", "--running-folder", Folder("out"), file});
    EXPECT_EQ(asked.Exit, 0);
    EXPECT_EQ(asked.Err, "");
    const TProgramRun written = Run({"-q", "--no-memory", "--running-folder", Folder("out"), file});
    EXPECT_EQ(written.Exit, 0) << written.Err;
    EXPECT_EQ(written.Err, "");
    // Two pages a site, as the set file says.
    EXPECT_EQ(Files(Folder("out")).size(), 6u);
}

} // namespace
