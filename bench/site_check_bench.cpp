// The site-list check at a million sites: `build/bench/site_check_bench [folder...]`.
//
// The list (double-byte names, a folder per site below a thousand parents) is written into each
// folder given (default: the temporary folder's disk and the RAM disk
// /dev/shm). Each measure runs in a child process of its own, so its peak memory is its own:
//   floor   reading the file and cutting it into lines and their four fields;
//   check   reading the file and CheckSiteList over it;
//   batch   quastor-batch --check on the file, the whole program.
// Both with no folder made yet (before a first run) and with every folder made (a second run).
// The three run one after the other in each round; the ratios are the median of the rounds' own
// ratios beside the best of each side. Targets: check at most 2 x the floor in wall time; its
// peak memory at most the list + 64 MB.

#include "bench_measure.h"
#include "bench_sites.h"
#include "docs/template_file.h"
#include "generate/site_check.h"
#include "platform/files.h"
#include "text/mbstring.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using namespace bench;

namespace {

constexpr int Sites = 1000000;
constexpr int Rounds = 5;

struct TSide {
    const char* Name;
    std::function<TMeasure()> Measure;
    std::vector<TMeasure> Rounds{};
};

// Each round takes every side once, the floor first; then each side against the floor.
void MeasureSides(std::vector<TSide>& sides, std::size_t listBytes) {
    for (int round = 0; round < Rounds; ++round)
        for (TSide& side : sides)
            side.Rounds.push_back(side.Measure());
    const TSide& floor = sides.front();
    for (const TSide& side : sides) {
        std::vector<double> ratios;
        TMeasure best = side.Rounds.front();
        double bestFloor = floor.Rounds.front().Wall;
        long peakKb = 0;
        for (std::size_t i = 0; i < side.Rounds.size(); ++i) {
            ratios.push_back(side.Rounds[i].Wall / floor.Rounds[i].Wall);
            if (side.Rounds[i].Wall < best.Wall)
                best = side.Rounds[i];
            bestFloor = std::min(bestFloor, floor.Rounds[i].Wall);
            peakKb = std::max(peakKb, side.Rounds[i].PeakKb);
        }
        std::printf("  %-6s best %6.3f s wall (%.2f x the best floor), %6.3f s cpu; median of the "
                    "rounds' ratios to the floor %.2f; peak %5ld MB = list %+ld MB\n",
                    side.Name, best.Wall, best.Wall / bestFloor, best.Cpu, Median(ratios),
                    peakKb / 1024, (peakKb * 1024 - static_cast<long>(listBytes)) / (1024 * 1024));
    }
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

    const auto floor = [&] {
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
    };
    const auto check = [&] {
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
    };
    const auto batch = [&] {
        return RunProgram({QUASTOR_BATCH_PROGRAM, "--templates", templates, "--check",
                           "--running-folder", running, listFile});
    };
    std::printf("%s: %d sites, list %zu MB, load %s\n", folder.c_str(), Sites,
                listBytes / (1024 * 1024), LoadAverage().c_str());
    std::printf(" folders not made yet, below a thousand parents not made either:\n");
    std::vector<TSide> notMade{{"floor", floor}, {"check", check}, {"batch", batch}};
    MeasureSides(notMade, listBytes);

    // The second run of a list: every folder is there, and each costs one look. The parents
    // come with the folders above them; a folder not made would measure the first run again.
    int failed = 0;
    for (int site = 0; site < Sites; ++site) {
        const std::string path = running + SiteFolder(site);
        std::error_code error;
        if (site % 1000 == 0)
            fs::create_directories(path.substr(0, path.rfind('/')), error);
        if (::mkdir(path.c_str(), 0755) != 0)
            ++failed;
    }
    std::printf(" every folder made:\n");
    if (failed != 0)
        std::printf("  %d folders could not be made\n", failed);
    std::vector<TSide> made{{"floor", floor}, {"check", check}, {"batch", batch}};
    MeasureSides(made, listBytes);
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
