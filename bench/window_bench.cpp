// Generation through the main window against the engine alone, at 100,000 sites in file mode.
//
//   window_bench [sites]      (default 100000; runs on Qt's offscreen platform)
//
// The window run includes what the engine leaves to it: reading the editors, stamping and
// showing every log line, and keeping the first pages for the preview. It runs as a click runs
// it, on a thread of its own with the window's event loop going: once as it is, timed against
// the engine (target: at most 1.1 times), and once asked to repaint every 10 ms, where the
// longest gaps between the ticks of a 10 ms timer and between the window's paints tell how long
// it went without answering and without repainting (target: at most 100 ms). The engine and the
// first window run write into fresh folders; TMPDIR=/dev/shm puts them on the RAM disk.

#include "app/form1.h"
#include "bench_sites.h"
#include "generate/engine.h"
#include "generate/link_store.h"
#include "platform/cp932.h"
#include "platform/exe_path.h"
#include "text/light_strings.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/spin_edit.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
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
    TLinkStore store;
    const auto start = TClock::now();
    GenerateLinkPages(input, random, store, [](const std::string&) {});
    return Seconds(start);
}

// The longest time between two events of a kind on the watched object.
class TGapWatch : public QObject {
public:
    explicit TGapWatch(QEvent::Type type) : FType(type) {}
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == FType)
            Tick();
        return false;
    }
    void Tick() {
        const auto now = TClock::now();
        if (FSeen)
            FLongest = std::max(FLongest, std::chrono::duration<double>(now - FLast).count());
        FLast = now;
        FSeen = true;
        ++FCount;
    }
    double Longest() const { return FLongest; }
    int Count() const { return FCount; }

private:
    QEvent::Type FType;
    TClock::time_point FLast;
    bool FSeen = false;
    double FLongest = 0;
    int FCount = 0;
};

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

    SetExecutablePathForTesting(root / "window" / "quastor");
    TForm1 form;
    form.Startup();
    form.edSiteList->SetText(siteList);
    form.edLinkTemplate->SetText(LinkTemplate);
    form.edPageTemplate->SetText(PageTemplate);
    form.seLinkCounts->SetValue(10);
    form.seLinkPages->SetValue(1);
    form.show();
    // A run as a click starts it, the event loop going until it ends. With pestering, every 10 ms
    // the window is asked to repaint, as a user moving the mouse over it or a window dragged
    // across it would; the gaps between the ticks and between the window's paints tell how long
    // it went without answering and without showing anything new. That costs the run processor
    // time, so the run's own time is taken without it.
    struct TWindowRun {
        double Seconds = 0;
        double AnswerGap = 0;
        double RepaintGap = 0;
        int Repaints = 0;
    };
    const auto runWindow = [&form](bool pester) {
        TGapWatch answers(QEvent::Timer);
        TGapWatch repaints(QEvent::Paint);
        form.installEventFilter(&repaints);
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&answers, &form, pester] {
            answers.Tick();
            if (pester)
                form.update();
        });
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!form.IsRunning())
                loop.quit();
        });
        const auto start = TClock::now();
        ticker.start();
        form.StartGenerateAll();
        poll.start();
        loop.exec();
        TWindowRun run{bench::Seconds(start), answers.Longest(), repaints.Longest(),
                       repaints.Count()};
        form.removeEventFilter(&repaints);
        return run;
    };
    const TWindowRun plain = runWindow(false);
    const TWindowRun pestered = runWindow(true);
    const double window = plain.Seconds;

    std::printf("sites: %d, links per page: 10, pages: 1, file mode\n", sites);
    std::printf("engine alone:        %8.3f s\n", engine);
    std::printf("through the window:  %8.3f s  (%.2f x the engine; target <= 1.1)\n", window,
                window / engine);
    std::printf("again, asked to repaint every 10 ms: %8.3f s\n", pestered.Seconds);
    std::printf("longest the window went without answering: %5.0f ms\n", pestered.AnswerGap * 1000);
    std::printf("longest between two repaints:               %5.0f ms (%d repaints; target <= "
                "100)\n",
                pestered.RepaintGap * 1000, pestered.Repaints);
    std::printf("log lines: %d, stored pages: %d\n", form.edLogs->LineCount(),
                form.LinkSources()->Count());
    fs::remove_all(root);
    return window <= 1.1 * engine && pestered.RepaintGap <= 0.1 ? 0 : 1;
}
