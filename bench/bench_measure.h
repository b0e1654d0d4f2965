#pragma once

// Measures taken the same way by every benchmark that compares whole processes: each side in a
// child process of its own, so that its processor time and peak memory are its own, and rounds
// taken side by side, whose own ratios say more on a busy machine than the best of each side.

#include "bench_sites.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

struct TMeasure {
    double Wall = 0;
    double Cpu = 0;
    long PeakKb = 0;
    bool Ok = true;
};

// Runs the work in a forked child; its wall time comes back through a pipe, its processor time
// and peak memory from the kernel.
inline TMeasure InChild(const std::function<void()>& work) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {0, 0, 0, false};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        const TClock::time_point start = TClock::now();
        work();
        const double wall = Seconds(start);
        if (::write(pipeEnds[1], &wall, sizeof wall) != sizeof wall)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    TMeasure measure;
    if (::read(pipeEnds[0], &measure.Wall, sizeof measure.Wall) != sizeof measure.Wall)
        measure.Ok = false;
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    measure.Cpu = CpuTimeOf(usage).Total();
    measure.PeakKb = usage.ru_maxrss;
    measure.Ok = measure.Ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return measure;
}

// Runs a program with its standard output into the file, as a schedule runs it.
inline TMeasure RunProgram(std::vector<std::string> args, const std::string& output = "/dev/null") {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const TClock::time_point start = TClock::now();
    pid_t pid = 0;
    int status = -1;
    rusage usage{};
    const bool spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    if (spawned)
        ::wait4(pid, &status, 0, &usage);
    TMeasure measure{Seconds(start), CpuTimeOf(usage).Total(), usage.ru_maxrss, false};
    posix_spawn_file_actions_destroy(&actions);
    measure.Ok = spawned && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return measure;
}

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The machine's load when the figures were taken: a benchmark on a busy machine says little.
inline std::string LoadAverage() {
    double load[3] = {};
    if (::getloadavg(load, 3) != 3)
        return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

} // namespace bench
