#pragma once

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// What one run of the built program left: its exit code and both output streams.
struct TProgramRun {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where a run's standard streams go, when not to the files of RunProgram.
struct TProgramStreams {
    // Standard input from this file; empty: the test's own.
    std::string In;
    // Standard output to this file (/dev/full); empty: a file of the scratch folder.
    std::string Out;
};

// Runs the command (found on PATH) with its output caught in files of the folder given.
inline TProgramRun RunCommand(std::vector<std::string> all, const std::filesystem::path& scratch,
                              const TProgramStreams& streams = {}) {
    const std::string outPath =
        streams.Out.empty() ? (scratch / "stdout.txt").string() : streams.Out;
    const std::string errPath = (scratch / "stderr.txt").string();
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!streams.In.empty())
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, streams.In.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    TProgramRun run;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.Exit = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (streams.Out.empty())
        run.Out = ReadAll(outPath);
    run.Err = ReadAll(errPath);
    return run;
}

// Runs quastor-batch with the arguments, its output caught in files of the folder given (so
// neither stream is a terminal, as under a schedule).
inline TProgramRun RunProgram(const std::vector<std::string>& args,
                              const std::filesystem::path& scratch,
                              const TProgramStreams& streams = {}) {
    std::vector<std::string> all{QUASTOR_BATCH_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    return RunCommand(std::move(all), scratch, streams);
}
