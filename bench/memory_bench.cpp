// Memory mode end to end against the plain script a user would write: `memory_bench [sites]
// [rounds] [folder]` (default 1,000,000 sites, 5 rounds, the temporary folder).
//
//   quastor-batch --memory   the whole program: starting, reading the list and the template
//                            file, the check, the pages of every site kept in memory
//   memory_mode.py           the same job in Python (shipped beside this file): read the list,
//                            draw the links with random.sample, fill the templates, keep each
//                            site's page under its URL
//
// Both run as child processes, one after the other in each round. Target: the program at least
// 10 times faster than the script, by the median of the rounds' own ratios; its peak memory at
// most the list + the pages + 64 MB (the pages as the program keeps them, measured by the engine
// in this process beforehand).

#include "bench_measure.h"
#include "bench_sites.h"
#include "docs/template_file.h"
#include "generate/engine.h"
#include "generate/link_store.h"
#include "platform/files.h"
#include "text/escape.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace bench;

namespace {

constexpr int Links = 4;

// What the program keeps: the store's lines, the URL and the escaped first page of each site.
std::size_t StoredPageBytes(const std::string& siteList) {
    TGenerateInput input;
    input.SiteList = siteList;
    input.LinkTemplate = LinkTemplate;
    input.PageTemplate = PageTemplate;
    input.LinksPerPage = Links;
    input.MemoryMode = true;
    TXoshiroRandom random(42);
    TLinkStore store;
    GenerateLinkPages(input, random, store, {});
    std::size_t bytes = 0;
    for (int i = 0; i < store.Count(); ++i)
        bytes += store.At(i).size();
    return bytes;
}

double Mb(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int sites = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const fs::path base = argc > 3 ? fs::path(argv[3]) : fs::temp_directory_path();
    const fs::path root = base / ("quastor-memory-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    const std::string listFile = (root / "sites.txt").string();
    const std::string templates = (root / "bench.tmpl").string();
    const std::string linkFile = (root / "link.txt").string();
    const std::string pageFile = (root / "page.txt").string();
    std::string siteList = MakeSiteList(sites);
    TTemplateLibrary library;
    library.LinkTemplates.SetValue("bench", EscapeLineBreaks(LinkTemplate));
    library.PageTemplates.SetValue("bench", EscapeLineBreaks(PageTemplate));
    if (!WriteWholeFileAtomic(listFile, siteList) || !library.Write(templates) ||
        !WriteWholeFileAtomic(linkFile, LinkTemplate) ||
        !WriteWholeFileAtomic(pageFile, PageTemplate)) {
        std::fprintf(stderr, "cannot prepare %s\n", root.c_str());
        return 1;
    }
    const std::size_t listBytes = siteList.size();
    const std::size_t pageBytes = StoredPageBytes(siteList);
    // The children would share the parent's copy until they touched it; it goes now.
    std::string().swap(siteList);
    const double limitMb = Mb(static_cast<double>(listBytes + pageBytes)) + 64;

    std::printf("memory mode, %d sites x %d links: list %.0f MB, stored pages %.0f MB, "
                "load %s\n",
                sites, Links, Mb(static_cast<double>(listBytes)),
                Mb(static_cast<double>(pageBytes)), LoadAverage().c_str());
    const std::vector<std::string> program{
        QUASTOR_BATCH_PROGRAM, "--memory",    "--quiet", "--seed", "42", "--links",
        std::to_string(Links), "--templates", templates, listFile};
    const std::vector<std::string> script{"python3", QUASTOR_MEMORY_SCRIPT, listFile, linkFile,
                                          pageFile,  std::to_string(Links)};
    std::vector<double> ratios;
    std::vector<double> cpuRatios;
    TMeasure bestProgram{1e9, 1e9, 0};
    TMeasure bestScript{1e9, 1e9, 0};
    long peakKb = 0;
    for (int round = 1; round <= rounds; ++round) {
        const TMeasure p = RunProgram(program);
        const TMeasure s = RunProgram(script);
        if (!p.Ok || !s.Ok)
            std::printf("  round %d: %s did not end well\n", round,
                        p.Ok ? "the script" : "quastor-batch");
        ratios.push_back(s.Wall / p.Wall);
        cpuRatios.push_back(s.Cpu / p.Cpu);
        std::printf("  round %d, wall (processor) s: quastor-batch %.3f (%.3f) peak %.0f MB, "
                    "script %.3f (%.3f) peak %.0f MB, script / program %.1f (%.1f)\n",
                    round, p.Wall, p.Cpu, static_cast<double>(p.PeakKb) / 1024, s.Wall, s.Cpu,
                    static_cast<double>(s.PeakKb) / 1024, ratios.back(), cpuRatios.back());
        bestProgram.Wall = std::min(bestProgram.Wall, p.Wall);
        bestProgram.Cpu = std::min(bestProgram.Cpu, p.Cpu);
        bestScript.Wall = std::min(bestScript.Wall, s.Wall);
        bestScript.Cpu = std::min(bestScript.Cpu, s.Cpu);
        peakKb = std::max(peakKb, p.PeakKb);
    }
    const double ratio = Median(ratios);
    const double peakMb = static_cast<double>(peakKb) / 1024;
    std::printf("script / program, median of the rounds' own ratios: %.1f wall (%.1f processor), "
                "target >= 10; best of each: program %.3f s, script %.3f s, %.1f\n",
                ratio, Median(cpuRatios), bestProgram.Wall, bestScript.Wall,
                bestScript.Wall / bestProgram.Wall);
    std::printf("program peak memory %.1f MB, target <= list + pages + 64 MB = %.1f MB; "
                "load %s\n",
                peakMb, limitMb, LoadAverage().c_str());
    fs::remove_all(root);
    return ratio >= 10 && peakMb <= limitMb ? 0 : 1;
}
