// Generation through the main window against the engine alone, at 100,000 sites in file mode.
//
//   window_bench [sites]      (default 100000; runs on Qt's offscreen platform)
//
// The window run includes what the engine leaves to it: reading the editors, stamping and
// showing every log line, and keeping the first pages for the preview. Target: the window run
// takes at most three times the engine run. Both write into fresh folders.

#include "app/form1.h"
#include "bench_sites.h"
#include "generate/engine.h"
#include "platform/cp932.h"
#include "platform/exe_path.h"
#include "text/light_strings.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/spin_edit.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using bench::LinkTemplate;
using bench::MakeSiteList;
using bench::PageTemplate;
using bench::Seconds;
using bench::TClock;

double RunEngine(const std::string& siteList, const std::string& runningFolder) {
    TGenerateInput input;
    input.SiteList = siteList;
    input.LinkTemplate = LinkTemplate;
    input.PageTemplate = PageTemplate;
    input.OutputStem = "link";
    input.LinksPerPage = 10;
    input.PagesPerSite = 1;
    input.RunningFolder = runningFolder;
    TXoshiroRandom random(42);
    TLightStrings store("=");
    const auto start = TClock::now();
    GenerateLinkPages(input, random, store, [](const std::string&) {});
    return Seconds(start);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int sites = argc > 1 ? std::atoi(argv[1]) : 100000;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);

    const fs::path root =
        fs::temp_directory_path() / ("quastor-window-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "engine");
    fs::create_directories(root / "window");
    const std::string siteList = MakeSiteList(sites);

    const double engine = RunEngine(siteList, Utf8ToCp932((root / "engine").string()) + "/");

    SetExecutablePathForTesting(Utf8ToCp932((root / "window" / "quastor").string()));
    TForm1 form;
    form.Startup();
    form.edSiteList->SetText(siteList);
    form.edLinkTemplate->SetText(LinkTemplate);
    form.edPageTemplate->SetText(PageTemplate);
    form.seLinkCounts->SetValue(10);
    form.seLinkPages->SetValue(1);
    const auto start = TClock::now();
    form.GenerateAll();
    const double window = Seconds(start);

    std::printf("sites: %d, links per page: 10, pages: 1, file mode\n", sites);
    std::printf("engine alone:        %8.3f s\n", engine);
    std::printf("through the window:  %8.3f s  (%.2f x the engine; target <= 3)\n", window,
                window / engine);
    std::printf("log lines: %d, stored pages: %d\n", form.edLogs->LineCount(),
                form.LinkSources()->Count());
    fs::remove_all(root);
    return window <= 3 * engine ? 0 : 1;
}
