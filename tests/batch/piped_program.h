#pragma once

// The built program with its standard output a pipe the test reads at its own pace, as a
// "| head" or a terminal reads it; standard error goes to a file.

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

class TPipedProgram {
public:
    TPipedProgram(std::vector<std::string> args, const std::string& errPath) {
        args.insert(args.begin(), QUASTOR_BATCH_PROGRAM);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&FPid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            FPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        FOut = fds[0];
    }
    ~TPipedProgram() {
        CloseOutput();
        if (FPid > 0)
            Wait();
    }
    TPipedProgram(const TPipedProgram&) = delete;
    TPipedProgram& operator=(const TPipedProgram&) = delete;

    bool Started() const { return FPid > 0 && FOut >= 0; }

    // The next line of standard output, without its LF; empty at its end.
    std::string ReadLine() {
        for (;;) {
            const std::size_t lf = FBuffer.find('\n');
            if (lf != std::string::npos) {
                std::string line = FBuffer.substr(0, lf);
                FBuffer.erase(0, lf + 1);
                return line;
            }
            if (!Fill())
                return std::exchange(FBuffer, {});
        }
    }

    // Everything standard output still gives, to its end.
    std::string ReadRest() {
        while (Fill()) {
        }
        return std::exchange(FBuffer, {});
    }

    // What "head" does once it has its line.
    void CloseOutput() {
        if (FOut >= 0)
            ::close(FOut);
        FOut = -1;
    }

    void Signal(int signal) const { ::kill(FPid, signal); }

    // The exit code; -1 when a signal ended the process.
    int Wait() {
        int status = 0;
        const bool ended = ::waitpid(FPid, &status, 0) == FPid;
        FPid = -1;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    bool Fill() {
        if (FOut < 0)
            return false;
        char chunk[4096];
        const ssize_t n = ::read(FOut, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        FBuffer.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    pid_t FPid = -1;
    int FOut = -1;
    std::string FBuffer;
};
