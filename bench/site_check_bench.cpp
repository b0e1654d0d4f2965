// The site-list check at a million sites: `build/bench/site_check_bench [folder...]`.
//
// The list (double-byte names, a folder per site below a thousand parents) is written into each
// folder given (default: the temporary folder's disk and the RAM disk
// /dev/shm). Each measure runs in a child process of its own, so its peak memory is its own:
//   floor   reading the file and cutting it into lines and their four fields;
//   check   reading the file and CheckSiteList over it;
//   batch   quastor-batch --check on the file, the whole program.
// Both with no folder made yet (before a first run) and with every folder made (a second run).
// Targets: check at most 2 x the floor in wall time; its peak memory at most the list + 64 MB.

#include "bench_sites.h"
#include "docs/template_file.h"
#include "generate/site_check.h"
#include "platform/files.h"
#include "text/mbstring.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace bench;

namespace {

constexpr int Sites = 1000000;
constexpr int Rounds = 3;

struct TMeasure {
    double Wall = 0;
    double Cpu = 0;
    long PeakKb = 0;
};

// Runs the work in a child process; its wall time comes back through a pipe, its processor time
// and peak memory from the kernel.
TMeasure InChild(const std::function<void()>& work) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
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
        measure.Wall = -1;
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    measure.Cpu = CpuTimeOf(usage).Total();
    measure.PeakKb = usage.ru_maxrss;
    return measure;
}

TMeasure Program(const std::vector<std::string>& args) {
    std::vector<std::string> all{QUASTOR_BATCH_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const TClock::time_point start = TClock::now();
    pid_t pid = 0;
    int status = 0;
    rusage usage{};
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        ::wait4(pid, &status, 0, &usage);
    posix_spawn_file_actions_destroy(&actions);
    return {Seconds(start), CpuTimeOf(usage).Total(), usage.ru_maxrss};
}

TMeasure Best(const std::function<TMeasure()>& measure) {
    TMeasure best = measure();
    for (int round = 1; round < Rounds; ++round) {
        const TMeasure next = measure();
        if (next.Wall < best.Wall)
            best = next;
    }
    return best;
}

void Print(const char* what, const TMeasure& m, const TMeasure& floor, std::size_t listBytes) {
    std::printf("  %-6s %6.3f s wall (%.2f x floor), %6.3f s cpu, peak %5ld MB = list %+ld MB\n",
                what, m.Wall, m.Wall / floor.Wall, m.Cpu, m.PeakKb / 1024,
                (m.PeakKb * 1024 - static_cast<long>(listBytes)) / (1024 * 1024));
}

void RunCase(const fs::path& folder) {
    const fs::path root = folder / ("quastor-check-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    const std::string running = root.string() + "/";
    const std::string listFile = (root / "sites.txt").string();
    std::string list = MakeSiteList(Sites);
    if (!WriteWholeFileAtomic(listFile, list)) {
        std::printf("%s: the list could not be written\n", folder.c_str());
        return;
    }
    const std::size_t listBytes = list.size();
    // The parent's memory is the children's too until they touch it: the list goes now.
    std::string().swap(list);
    const std::string templates = (root / "t.tmpl").string();
    TTemplateLibrary library;
    library.LinkTemplates.SetValue("L", LinkTemplate);
    library.PageTemplates.SetValue("P", PageTemplate);
    library.Write(templates);

    const TMeasure floor = Best([&] {
        return InChild([&] {
            std::string text;
            ReadWholeFile(listFile, text);
            std::size_t fields = 0;
            std::string_view rest = text;
            while (!rest.empty()) {
                std::string_view line = CutLineView(rest);
                for (int k = 0; k < 4; ++k)
                    fields += CutTokenView(line, ",").size();
            }
            if (fields == 0)
                std::printf("nothing cut\n");
        });
    });
    const auto measureCheck = [&] {
        return Best([&] {
            return InChild([&] {
                std::string text;
                ReadWholeFile(listFile, text);
                TCheckInput input;
                input.SiteList = text;
                input.LinkTemplate = LinkTemplate;
                input.PageTemplate = PageTemplate;
                input.RunningFolder = running;
                const std::size_t findings = CheckSiteList(input).size();
                if (findings != 0)
                    std::printf("  the check found %zu things in a clean list\n", findings);
            });
        });
    };
    const auto measureBatch = [&] {
        return Best([&] {
            return Program(
                {"--templates", templates, "--check", "--running-folder", running, listFile});
        });
    };
    std::printf("%s: %d sites, list %zu MB\n", folder.c_str(), Sites, listBytes / (1024 * 1024));
    std::printf(" folders not made yet, below a thousand parents not made either:\n");
    Print("floor", floor, floor, listBytes);
    Print("check", measureCheck(), floor, listBytes);
    Print("batch", measureBatch(), floor, listBytes);

    // The second run of a list: every folder is there, and each costs one look. The parents
    // come with the folders above them; a folder not made would measure the first run again.
    int notMade = 0;
    for (int site = 0; site < Sites; ++site) {
        const std::string path = running + SiteFolder(site);
        std::error_code error;
        if (site % 1000 == 0)
            fs::create_directories(path.substr(0, path.rfind('/')), error);
        if (::mkdir(path.c_str(), 0755) != 0)
            ++notMade;
    }
    std::printf(" every folder made:\n");
    if (notMade != 0)
        std::printf("  %d folders could not be made\n", notMade);
    Print("check", measureCheck(), floor, listBytes);
    Print("batch", measureBatch(), floor, listBytes);
    fs::remove_all(root);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> folders;
    for (int i = 1; i < argc; ++i)
        folders.emplace_back(argv[i]);
    if (folders.empty()) {
        folders.push_back(fs::temp_directory_path());
        if (fs::is_directory("/dev/shm"))
            folders.emplace_back("/dev/shm");
    }
    for (const fs::path& folder : folders)
        RunCase(folder);
    return 0;
}
