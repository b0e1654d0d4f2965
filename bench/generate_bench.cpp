// Generation at the scale of a large site list, timed against the least a program must do.
//
//   generate_bench            all cases
//   generate_bench file       file mode only (RAM disk, then the disk of the temporary folder)
//   generate_bench ramdisk    file mode on the RAM disk only
//   generate_bench memory     memory mode only
//
// File mode: the engine writing 100,000 sites x 1 page x 10 links over existing files, by
// default and with --jobs 1, against a floor with the same safety: a minimal C-style loop
// writing the same bytes to a temporary file in the same folder and renaming it over the page,
// on one thread and on as many threads as there are cores. Rounds alternate, so every side
// meets the same machine; targets: by default at most 0.7 x the single-threaded floor and
// 1.1 x the threaded one on the RAM disk (/dev/shm), at most 1.0 x the single-threaded floor
// on the disk; --jobs 1 at most 1.25 x the single-threaded floor.
// Memory mode: 100,000 and 1,000,000 sites with 4 links, each in a fresh child process so that
// its peak memory is its own; targets: t(1M) / t(100k) at most 11, and a peak of at most the
// list bytes + the stored page bytes + 64 MB. A floor that only reads the same number of random
// links and keeps the pages shows how the machine's memory itself lets such a run scale.

#include "bench_sites.h"
#include "generate/engine.h"
#include "generate/link_store.h"
#include "generate/prefetch.h"
#include "platform/files.h"
#include "text/light_strings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using bench::CpuTime;
using bench::LinkTemplate;
using bench::MakeSiteList;
using bench::PageTemplate;
using bench::Seconds;
using bench::ShortLinkTemplate;
using bench::SiteFolder;
using bench::TClock;
using bench::TCpuTime;

// On a machine shared with other work the processor time of the run tells its cost better than
// the wall clock, which also counts the time it waited for a processor.
double CpuSeconds() {
    return CpuTime().Total();
}

double RunEngine(const std::string& siteList, const std::string& root, const std::string& link,
                 int links, bool memoryMode, TLinkStore& store, int jobs = 0) {
    TGenerateInput input;
    input.SiteList = siteList;
    input.LinkTemplate = link;
    input.PageTemplate = PageTemplate;
    input.OutputStem = "link";
    input.LinksPerPage = links;
    input.PagesPerSite = 1;
    input.MemoryMode = memoryMode;
    input.RunningFolder = root;
    input.Jobs = jobs;
    TXoshiroRandom random(42);
    std::size_t logged = 0;
    const auto start = TClock::now();
    GenerateLinkPages(input, random, store, [&logged](const std::string&) { ++logged; });
    return Seconds(start);
}

bool WriteAllBytes(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The floor: the same bytes with the same safety as the engine's replacing write, and nothing
// else: a fresh temporary file beside the page, written, closed, renamed over the page. Split
// over threads, thread t takes every threads-th page from the t-th on.
void WriteSafeFloorShare(const std::vector<std::string>& paths,
                         const std::vector<std::string>& contents, std::size_t first,
                         std::size_t step) {
    const std::string suffix = ".floor" + std::to_string(::getpid()) + ".tmp";
    std::string temp;
    for (std::size_t i = first; i < paths.size(); i += step) {
        temp.assign(paths[i]).append(suffix);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const bool ok = fd >= 0 && WriteAllBytes(fd, contents[i]);
        if (fd < 0 || ::close(fd) != 0 || !ok || ::rename(temp.c_str(), paths[i].c_str()) != 0)
            std::fprintf(stderr, "write failed: %s\n", paths[i].c_str());
    }
}

double RunSafeFloor(const std::vector<std::string>& paths, const std::vector<std::string>& contents,
                    unsigned threads = 1) {
    const auto start = TClock::now();
    if (threads <= 1) {
        WriteSafeFloorShare(paths, contents, 0, 1);
    } else {
        std::vector<std::thread> writers;
        for (unsigned t = 0; t < threads; ++t)
            writers.emplace_back(WriteSafeFloorShare, std::cref(paths), std::cref(contents), t,
                                 threads);
        for (std::thread& writer : writers)
            writer.join();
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

// Best of five: a machine shared with other work slows single rounds.
constexpr int Rounds = 5;

void FileModeCase(const fs::path& parent, const char* title) {
    constexpr int Sites = 100'000;
    const fs::path root = parent / ("quastor-generate-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    const std::string rootName = root.string() + "/";
    const std::string siteList = MakeSiteList(Sites);
    TLinkStore store;

    const double first = RunEngine(siteList, rootName, LinkTemplate, 10, false, store);
    std::printf("%s, file mode, first run creating %d folders: %.3f s\n", title, Sites, first);

    std::vector<std::string> paths;
    std::vector<std::string> contents;
    for (int i = 0; i < Sites; ++i) {
        paths.push_back(rootName + SiteFolder(i) + "/link1.html");
        contents.push_back(ReadFile(paths.back()));
    }
    // The engine as it runs by default (a writer thread per core) and with one thread, each
    // against the single-threaded floor and the floor with as many threads as the engine has
    // writers.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    struct TSide {
        const char* Name;
        std::function<double()> Run;
        double Best = 1e9;
        std::vector<double> Rounds{};
    };
    TSide sides[] = {
        {"engine", [&] { return RunEngine(siteList, rootName, LinkTemplate, 10, false, store); }},
        {"engine --jobs 1",
         [&] { return RunEngine(siteList, rootName, LinkTemplate, 10, false, store, 1); }},
        {"floor", [&] { return RunSafeFloor(paths, contents); }},
        {"threaded floor", [&] { return RunSafeFloor(paths, contents, threads); }},
    };
    for (int round = 0; round < Rounds; ++round) {
        std::printf("  round %d:", round + 1);
        for (TSide& side : sides) {
            // Each side starts with nothing left for the disk to write back from another.
            ::sync();
            const TCpuTime start = CpuTime();
            const double seconds = side.Run();
            const TCpuTime cpu = CpuTime() - start;
            std::printf(" %s %.3f s (%.3f + %.3f);", side.Name, seconds, cpu.User, cpu.System);
            side.Best = std::min(side.Best, seconds);
            side.Rounds.push_back(seconds);
        }
        std::printf("\n");
    }
    // The floors themselves move by a third from round to round on a shared machine, so the
    // ratio within each round, whose sides ran one after the other, is told too: its median
    // does not hang on one lucky round of either side.
    const auto medianRatio = [](const TSide& a, const TSide& b) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < a.Rounds.size(); ++i)
            ratios.push_back(a.Rounds[i] / b.Rounds[i]);
        std::sort(ratios.begin(), ratios.end());
        return ratios[ratios.size() / 2];
    };
    const double engine = sides[0].Best;
    const double single = sides[1].Best;
    const double floor = sides[2].Best;
    const double threaded = sides[3].Best;
    std::printf("%s, %d sites x 1 page x 10 links over existing files, best of %d (%u cores):\n"
                "  engine %.3f s, engine --jobs 1 %.3f s, floor %.3f s, floor on %u threads "
                "%.3f s\n"
                "  engine / floor %.2f (target 0.7 on the RAM disk, 1.0 on a disk), engine / "
                "threaded floor %.2f (target 1.1), --jobs 1 / floor %.2f (target 1.25)\n"
                "  median of the rounds' own ratios: %.2f, %.2f, %.2f\n",
                title, Sites, Rounds, threads, engine, single, floor, threads, threaded,
                engine / floor, engine / threaded, single / floor, medianRatio(sides[0], sides[2]),
                medianRatio(sides[0], sides[3]), medianRatio(sides[1], sides[2]));
    fs::remove_all(root);
}

// Runs in a child process: one memory-mode run, then its time, peak memory and sizes.
int MemoryCase(int sites, int links) {
    const std::string siteList = MakeSiteList(sites);
    TLinkStore store;
    const double cpuBefore = CpuSeconds();
    const double seconds = RunEngine(siteList, "/unused/", ShortLinkTemplate, links, true, store);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::size_t stored = 0;
    for (int i = 0; i < store.Count(); ++i)
        stored += store.At(i).size();
    std::printf("%.6f %.6f %ld %zu %zu\n", seconds, CpuSeconds() - cpuBefore, usage.ru_maxrss,
                siteList.size(), stored);
    return 0;
}

// The least a memory-mode run must do, to show how far the machine itself lets such a run scale:
// for every site, draw its links' lines at random (never its own), cut their first three fields,
// append a link of the same template for each, and keep the page under the site's URL. Like the
// engine it asks for the places of the lines two pages ahead and for their texts one page ahead.
// What it leaves out (distinct draws, escaping, the store's layout, equal lines, lines with
// breaks inside) costs the engine a fixed amount per site, and not more with a longer list.
double RunMemoryFloor(const std::string& list, int links) {
    const auto start = TClock::now();
    struct TSpan {
        std::uint32_t Start;
        std::uint32_t Length;
    };
    std::vector<TSpan> lines;
    for (std::size_t from = 0; from < list.size();) {
        const std::size_t end = std::min(list.find("\r\n", from), list.size());
        lines.push_back({static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(end - from)});
        from = end + 2;
    }
    const auto n = static_cast<std::uint32_t>(lines.size());
    const auto text = [&](std::uint32_t line) {
        return std::string_view(list).substr(lines[line].Start, lines[line].Length);
    };
    const auto field = [](std::string_view& rest) {
        const std::size_t comma = std::min(rest.find(','), rest.size());
        const std::string_view cut = rest.substr(0, comma);
        rest.remove_prefix(std::min(comma + 1, rest.size()));
        return cut;
    };
    TXoshiroRandom random(42);
    constexpr std::uint32_t Ahead = 2;
    std::vector<std::uint32_t> drawn(static_cast<std::size_t>(n) > 0 ? (Ahead + 1) * links : 0);
    const auto slot = [&](std::uint32_t site, int k) -> std::uint32_t& {
        return drawn[(site % (Ahead + 1)) * static_cast<std::size_t>(links) +
                     static_cast<std::size_t>(k)];
    };
    const auto draw = [&](std::uint32_t site) {
        for (int k = 0; k < links; ++k) {
            std::uint32_t other = static_cast<std::uint32_t>(random.Below(static_cast<int>(n) - 1));
            other += other >= site ? 1 : 0;
            slot(site, k) = other;
            Prefetch(&lines[other]);
        }
    };
    std::vector<std::string> kept;
    kept.reserve(n);
    std::string page;
    for (std::uint32_t site = 0; n > 1 && site < std::min(n, Ahead); ++site)
        draw(site);
    for (std::uint32_t site = 0; n > 1 && site < n; ++site) {
        if (site + Ahead < n)
            draw(site + Ahead);
        if (site + 1 < n) {
            for (int k = 0; k < links; ++k) {
                const char* at = list.data() + lines[slot(site + 1, k)].Start;
                Prefetch(at);
                Prefetch(at + 64);
            }
        }
        std::string_view own = text(site);
        field(own);
        page.assign(field(own)).append("=");
        for (int k = 0; k < links; ++k) {
            std::string_view rest = text(slot(site, k));
            const std::string_view name = field(rest);
            const std::string_view url = field(rest);
            field(rest);
            page.append("<a href=\"").append(url).append("\">").append(name).append("</a>\r\n");
        }
        kept.emplace_back(page);
    }
    return Seconds(start);
}

// Runs in a child process: the floor of one memory-mode run, then its time.
int MemoryFloorCase(int sites, int links) {
    const std::string siteList = MakeSiteList(sites);
    std::printf("%.6f\n", RunMemoryFloor(siteList, links));
    return 0;
}

struct TMemoryResult {
    double Seconds = 0;
    double CpuSeconds = 0;
    double PeakMB = 0;
    double ListMB = 0;
    double StoredMB = 0;
};

double RunMemoryFloorChild(const std::string& self, int sites, int links) {
    const std::string command =
        self + " --memory-floor " + std::to_string(sites) + " " + std::to_string(links);
    double seconds = 0;
    if (FILE* child = ::popen(command.c_str(), "r")) {
        if (std::fscanf(child, "%lf", &seconds) != 1)
            std::fprintf(stderr, "memory floor %d failed\n", sites);
        ::pclose(child);
    }
    return seconds;
}

TMemoryResult RunMemoryChild(const std::string& self, int sites, int links) {
    const std::string command =
        self + " --memory-case " + std::to_string(sites) + " " + std::to_string(links);
    TMemoryResult result;
    if (FILE* child = ::popen(command.c_str(), "r")) {
        long peakKB = 0;
        std::size_t listBytes = 0;
        std::size_t storedBytes = 0;
        if (std::fscanf(child, "%lf %lf %ld %zu %zu", &result.Seconds, &result.CpuSeconds, &peakKB,
                        &listBytes, &storedBytes) != 5)
            std::fprintf(stderr, "memory case %d failed\n", sites);
        ::pclose(child);
        constexpr double MB = 1024.0 * 1024.0;
        result.PeakMB = static_cast<double>(peakKB) / 1024.0;
        result.ListMB = static_cast<double>(listBytes) / MB;
        result.StoredMB = static_cast<double>(storedBytes) / MB;
    }
    return result;
}

void MemoryModeCases(const std::string& self) {
    constexpr int Links = 4;
    // Small and large alternate, so a busy moment of the machine meets both alike.
    TMemoryResult small;
    TMemoryResult large;
    double floorSmall = 1e9;
    double floorLarge = 1e9;
    for (int round = 0; round < 5; ++round) {
        const TMemoryResult s = RunMemoryChild(self, 100'000, Links);
        const TMemoryResult l = RunMemoryChild(self, 1'000'000, Links);
        const double fs = RunMemoryFloorChild(self, 100'000, Links);
        const double fl = RunMemoryFloorChild(self, 1'000'000, Links);
        std::printf("  round %d: 100,000 sites %.3f s (processor %.3f s), 1,000,000 sites %.3f s "
                    "(processor %.3f s), ratio %.1f (processor %.1f); floor %.3f s and %.3f s, "
                    "ratio %.1f\n",
                    round + 1, s.Seconds, s.CpuSeconds, l.Seconds, l.CpuSeconds,
                    l.Seconds / s.Seconds, l.CpuSeconds / s.CpuSeconds, fs, fl, fl / fs);
        floorSmall = std::min(floorSmall, fs);
        floorLarge = std::min(floorLarge, fl);
        if (round == 0 || s.Seconds < small.Seconds)
            small = s;
        if (round == 0 || l.Seconds < large.Seconds)
            large = l;
        small.CpuSeconds = round == 0 ? s.CpuSeconds : std::min(small.CpuSeconds, s.CpuSeconds);
        large.CpuSeconds = round == 0 ? l.CpuSeconds : std::min(large.CpuSeconds, l.CpuSeconds);
        large.PeakMB = std::max(large.PeakMB, l.PeakMB);
    }
    std::printf("memory mode, %d links per page: 100,000 sites %.3f s, 1,000,000 sites %.3f s, "
                "ratio %.1f; processor time ratio %.1f (target <= 11)\n",
                Links, small.Seconds, large.Seconds, large.Seconds / small.Seconds,
                large.CpuSeconds / small.CpuSeconds);
    std::printf("  floor reading the same random links: 100,000 sites %.3f s, 1,000,000 sites "
                "%.3f s, ratio %.1f\n",
                floorSmall, floorLarge, floorLarge / floorSmall);
    for (const TMemoryResult& r : {small, large})
        std::printf("  list %.1f MB, stored pages %.1f MB, peak %.1f MB, over list + stored "
                    "%.1f MB (target <= 64)\n",
                    r.ListMB, r.StoredMB, r.PeakMB, r.PeakMB - r.ListMB - r.StoredMB);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--memory-case") == 0)
        return MemoryCase(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "--memory-floor") == 0)
        return MemoryFloorCase(std::atoi(argv[2]), std::atoi(argv[3]));
    // Each line as soon as it is known: the disk case alone can take many minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string only = argc > 1 ? argv[1] : "";
    if (only != "file" && only != "ramdisk")
        MemoryModeCases(argv[0]);
    if (only != "memory") {
        if (fs::is_directory("/dev/shm"))
            FileModeCase("/dev/shm", "RAM disk");
        else
            std::printf("RAM disk: no /dev/shm here, case skipped\n");
        if (only != "ramdisk")
            FileModeCase(fs::temp_directory_path(), "disk");
    }
    return 0;
}
