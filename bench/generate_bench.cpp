// Generation at the scale of a large site list, timed against the disk it writes to.
//
//   generate_bench            all cases
//   generate_bench file       file mode only
//   generate_bench memory     memory mode only
//
// File mode: the engine writing 100,000 sites x 1 page x 10 links, against a minimal writer that
// puts the same bytes into the same files; the engine should stay within 1.5 times the writer.
// Memory mode: 10,000 and 100,000 sites, each in a fresh child process so that its peak memory
// is its own; time should grow about linearly, and the peak should stay below four times the
// site list plus 64 MB.

#include "bench_sites.h"
#include "generate/engine.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "text/light_strings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using bench::LinkTemplate;
using bench::MakeSiteList;
using bench::PageTemplate;
using bench::Seconds;
using bench::ShortLinkTemplate;
using bench::SiteFolder;
using bench::TClock;

double RunEngine(const std::string& siteList, const std::string& root, const std::string& link,
                 int links, bool memoryMode, TLightStrings& store) {
    TGenerateInput input;
    input.SiteList = siteList;
    input.LinkTemplate = link;
    input.PageTemplate = PageTemplate;
    input.OutputStem = "link";
    input.LinksPerPage = links;
    input.PagesPerSite = 1;
    input.MemoryMode = memoryMode;
    input.RunningFolder = root;
    TXoshiroRandom random(42);
    std::size_t logged = 0;
    const auto start = TClock::now();
    GenerateLinkPages(input, random, store, [&logged](const std::string&) { ++logged; });
    return Seconds(start);
}

// The least a program can do to put bytes into a file.
double RunMinimalWriter(const std::vector<std::string>& paths,
                        const std::vector<std::string>& contents) {
    const auto start = TClock::now();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const int fd = ::open(paths[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 ||
            ::write(fd, contents[i].data(), contents[i].size()) !=
                static_cast<ssize_t>(contents[i].size()) ||
            ::close(fd) != 0)
            std::fprintf(stderr, "write failed: %s\n", paths[i].c_str());
    }
    return Seconds(start);
}

// The same bytes through the system's whole-file write (temporary file, then rename), to tell
// the cost of that strategy from the engine's own work.
double RunAtomicWriter(const std::vector<std::string>& paths,
                       const std::vector<std::string>& contents) {
    const auto start = TClock::now();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!WriteWholeFileAtomic(paths[i], contents[i]))
            std::fprintf(stderr, "write failed: %s\n", paths[i].c_str());
    }
    return Seconds(start);
}

std::string ReadFile(const std::string& path) {
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

void FileModeCase() {
    constexpr int Sites = 100'000;
    const fs::path root =
        fs::temp_directory_path() / ("quastor-generate-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    const std::string rootName = root.string() + "/";
    const std::string siteList = MakeSiteList(Sites);
    TLightStrings store("=");

    const double first = RunEngine(siteList, rootName, LinkTemplate, 10, false, store);
    std::printf("file mode, first run creating %d folders: %.3f s\n", Sites, first);

    std::vector<std::string> paths;
    std::vector<std::string> contents;
    for (int i = 0; i < Sites; ++i) {
        paths.push_back(rootName + SiteFolder(i) + "/link1.html");
        contents.push_back(ReadFile(paths.back()));
    }
    double engineBest = 1e9;
    double writerBest = 1e9;
    double atomicBest = 1e9;
    for (int round = 0; round < 3; ++round) {
        // Each side starts with nothing left for the disk to write back from the other.
        ::sync();
        const double engine = RunEngine(siteList, rootName, LinkTemplate, 10, false, store);
        ::sync();
        const double writer = RunMinimalWriter(paths, contents);
        ::sync();
        const double atomic = RunAtomicWriter(paths, contents);
        std::printf("  round %d: engine %.3f s, minimal writer %.3f s, atomic writer %.3f s\n",
                    round + 1, engine, writer, atomic);
        engineBest = std::min(engineBest, engine);
        writerBest = std::min(writerBest, writer);
        atomicBest = std::min(atomicBest, atomic);
    }
    std::printf("file mode, %d sites x 1 page x 10 links: engine %.3f s, minimal writer %.3f s, "
                "ratio %.2f (target <= 1.5)\n",
                Sites, engineBest, writerBest, engineBest / writerBest);
    std::printf("  the same bytes through WriteWholeFileAtomic: %.3f s, ratio %.2f to the minimal "
                "writer\n",
                atomicBest, atomicBest / writerBest);
    fs::remove_all(root);
}

// Runs in a child process: one memory-mode run, then its time and peak memory.
int MemoryCase(int sites, int links) {
    const std::string siteList = MakeSiteList(sites);
    TLightStrings store("=");
    const double seconds = RunEngine(siteList, "/unused/", ShortLinkTemplate, links, true, store);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%.6f %ld %zu %d\n", seconds, usage.ru_maxrss, siteList.size(), store.Count());
    return 0;
}

struct TMemoryResult {
    double Seconds = 0;
    double PeakMB = 0;
    double ListMB = 0;
};

TMemoryResult RunMemoryChild(const std::string& self, int sites, int links) {
    const std::string command =
        self + " --memory-case " + std::to_string(sites) + " " + std::to_string(links);
    TMemoryResult result;
    if (FILE* child = ::popen(command.c_str(), "r")) {
        long peakKB = 0;
        std::size_t listBytes = 0;
        int stored = 0;
        if (std::fscanf(child, "%lf %ld %zu %d", &result.Seconds, &peakKB, &listBytes, &stored) !=
            4)
            std::fprintf(stderr, "memory case %d failed\n", sites);
        ::pclose(child);
        result.PeakMB = static_cast<double>(peakKB) / 1024.0;
        result.ListMB = static_cast<double>(listBytes) / (1024.0 * 1024.0);
    }
    return result;
}

// The best time of three children (a run is short, so one busy moment would decide it) and
// the highest peak.
TMemoryResult BestOfThree(const std::string& self, int sites, int links) {
    TMemoryResult best = RunMemoryChild(self, sites, links);
    for (int round = 1; round < 3; ++round) {
        const TMemoryResult next = RunMemoryChild(self, sites, links);
        best.Seconds = std::min(best.Seconds, next.Seconds);
        best.PeakMB = std::max(best.PeakMB, next.PeakMB);
    }
    return best;
}

void MemoryModeCases(const std::string& self) {
    for (const int links : {1, 4}) {
        const TMemoryResult small = BestOfThree(self, 10'000, links);
        const TMemoryResult large = BestOfThree(self, 100'000, links);
        std::printf("memory mode, %d link(s) per page: 10,000 sites %.3f s, 100,000 sites %.3f s, "
                    "ratio %.1f (target <= 12)\n",
                    links, small.Seconds, large.Seconds, large.Seconds / small.Seconds);
        for (const TMemoryResult& r : {small, large})
            std::printf("  list %.1f MB, peak %.1f MB, budget 4 x list + 64 MB = %.1f MB\n",
                        r.ListMB, r.PeakMB, 4 * r.ListMB + 64);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--memory-case") == 0)
        return MemoryCase(std::atoi(argv[2]), std::atoi(argv[3]));
    const std::string only = argc > 1 ? argv[1] : "";
    if (only != "file")
        MemoryModeCases(argv[0]);
    if (only != "memory")
        FileModeCase();
    return 0;
}
