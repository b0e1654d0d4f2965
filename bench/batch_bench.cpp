// quastor-batch against the engine alone, in one run: 100,000 sites x 1 page x 10 links.
//
//   batch_bench [folder]     pages go below the folder (default: the system's temporary
//                            folder); give /dev/shm to take the disk out of the measure
//
// The program is run as a schedule runs it, its log caught in a file; its time includes
// starting, reading the site list and the template file and printing every log line
// (--verbose: the most it can print). The
// engine alone gets the same list and templates already in memory, with a log sink that only
// counts, and does the same work: like the program it keeps no first pages. Target: the
// program costs at most 1.1 times the engine. The engine as the window runs it, keeping the
// first pages for its preview, is shown beside them.
//
// Both wall time and processor time (user and system) are taken. On a machine shared with other
// work the wall time mostly tells how long each side waited for a processor; the processor
// time is what it cost.

#include "bench_measure.h"
#include "bench_sites.h"
#include "docs/template_file.h"
#include "generate/engine.h"
#include "generate/link_store.h"
#include "platform/files.h"
#include "text/escape.h"
#include "text/light_strings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int Sites = 100'000;
constexpr int Links = 10;

struct TCost {
    double Wall = 0;
    double Cpu = 0;
};

TCost RunEngine(const std::string& siteList, const std::string& root, bool keepFirstPages) {
    TGenerateInput input;
    input.SiteList = siteList;
    input.LinkTemplate = bench::LinkTemplate;
    input.PageTemplate = bench::PageTemplate;
    input.OutputStem = "link";
    input.LinksPerPage = Links;
    input.PagesPerSite = 1;
    input.RunningFolder = root;
    input.KeepFirstPages = keepFirstPages;
    TXoshiroRandom random(42);
    TLinkStore store;
    std::size_t logged = 0;
    const double cpu = bench::CpuTime().Total();
    const auto start = bench::TClock::now();
    GenerateLinkPages(input, random, store, [&logged](const std::string&) { ++logged; });
    return {bench::Seconds(start), bench::CpuTime().Total() - cpu};
}

TCost RunBatch(const std::string& listFile, const std::string& templates, const std::string& root,
               const std::string& logFile) {
    const bench::TMeasure measure = bench::RunProgram(
        {QUASTOR_BATCH_PROGRAM, "--verbose", "--seed", "42", "--links", std::to_string(Links),
         "--pages", "1", "--templates", templates, "--running-folder", root, listFile},
        logFile);
    if (!measure.Ok)
        std::fprintf(stderr, "quastor-batch did not end well\n");
    return {measure.Wall, measure.Cpu};
}

TCost Best(const TCost& a, const TCost& b) {
    return {std::min(a.Wall, b.Wall), std::min(a.Cpu, b.Cpu)};
}

} // namespace

int main(int argc, char** argv) {
    // Each round shows as it ends, also when the output goes to a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const fs::path root = base / ("quastor-batch-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    const std::string rootName = root.string() + "/";
    const std::string siteList = bench::MakeSiteList(Sites);
    const std::string listFile = rootName + "sites.txt";
    const std::string templates = rootName + "bench.tmpl";
    const std::string logFile = rootName + "run.log";
    TTemplateLibrary library;
    library.LinkTemplates.SetValue("bench", EscapeLineBreaks(bench::LinkTemplate));
    library.PageTemplates.SetValue("bench", EscapeLineBreaks(bench::PageTemplate));
    if (!WriteWholeFileAtomic(listFile, siteList) || !library.Write(templates)) {
        std::fprintf(stderr, "cannot prepare %s\n", rootName.c_str());
        return 1;
    }

    std::printf("first run, creating %d folders: engine %.3f s\n", Sites,
                RunEngine(siteList, rootName, false).Wall);
    TCost engineBest{1e9, 1e9};
    TCost programBest{1e9, 1e9};
    TCost windowBest{1e9, 1e9};
    std::vector<double> ratios;
    std::vector<double> cpuRatios;
    for (int round = 1; round <= 3; ++round) {
        // Each side starts with nothing left for the disk to write back from the other.
        ::sync();
        const TCost engine = RunEngine(siteList, rootName, false);
        ::sync();
        const TCost program = RunBatch(listFile, templates, rootName, logFile);
        ::sync();
        const TCost window = RunEngine(siteList, rootName, true);
        std::printf("  round %d, wall (processor) seconds: engine %.3f (%.3f), quastor-batch "
                    "%.3f (%.3f), ratio %.3f (%.3f); engine keeping first pages %.3f (%.3f)\n",
                    round, engine.Wall, engine.Cpu, program.Wall, program.Cpu,
                    program.Wall / engine.Wall, program.Cpu / engine.Cpu, window.Wall, window.Cpu);
        ratios.push_back(program.Wall / engine.Wall);
        cpuRatios.push_back(program.Cpu / engine.Cpu);
        engineBest = Best(engineBest, engine);
        programBest = Best(programBest, program);
        windowBest = Best(windowBest, window);
    }
    std::printf("%s: %d sites x 1 page x %d links, best wall (processor) seconds: engine %.3f "
                "(%.3f), quastor-batch %.3f (%.3f), ratio %.3f (%.3f), target <= 1.1; engine "
                "keeping first pages %.3f (%.3f)\n"
                "  median of the rounds' own ratios %.3f (%.3f); load %s\n",
                base.c_str(), Sites, Links, engineBest.Wall, engineBest.Cpu, programBest.Wall,
                programBest.Cpu, programBest.Wall / engineBest.Wall,
                programBest.Cpu / engineBest.Cpu, windowBest.Wall, windowBest.Cpu,
                bench::Median(ratios), bench::Median(cpuRatios), bench::LoadAverage().c_str());
    fs::remove_all(root);
    return 0;
}
