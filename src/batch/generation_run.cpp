#include "batch/generation_run.h"

#include "batch/batch_run.h"
#include "batch/console.h"
#include "batch/progress.h"
#include "batch/run_report.h"
#include "batch/stop_signals.h"
#include "generate/engine.h"
#include "generate/link_store.h"
#include "generate/random.h"
#include "generate/site_list.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/folder_sync.h"
#include "platform/signal_catch.h"
#include "platform/system_error.h"
#include "platform/terminal.h"
#include "text/light_strings.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// Where a run's lines go: with --verbose every log line as the window shows it on standard
// output; whatever the verbosity every problem on standard error, where a redirected log
// cannot hide it, and into the report. progress, when given, is the line on standard error
// that a line below it must first take away; it shares standard output too when that is the
// same terminal.
class TRunPrinter {
public:
    TRunPrinter(bool verbose, TProgressLine* progress, bool progressOnOutput, TRunReport& report)
        : FVerbose(verbose), FProgress(progress), FProgressOnOutput(progressOnOutput),
          FReport(report) {}

    void Log(const std::string& message) {
        if (FVerbose)
            PrintLogLine(message);
        if (!IsProblemLine(message))
            return;
        AddEngineProblem(FReport, message);
        TellProblem(message);
    }

    void SyncFailed(const std::string& folder, int reason) {
        const std::string message =
            Sjis("フォルダを同期できませんでした[") + folder + "] " + SystemErrorMessage(reason);
        if (FVerbose)
            PrintLogLine(message);
        FReport.UnsyncedFolders.push_back(
            ProblemOfLine(message, Sjis("フォルダを同期できませんでした[")));
        TellProblem(message);
    }

private:
    // The time stamp is formatted anew only when the second changes, as most lines of a run
    // share it.
    void PrintLogLine(const std::string& message) {
        const std::time_t now = std::time(nullptr);
        if (now != FStampTime) {
            FStampTime = now;
            // Built step by step: GCC 12 warns falsely on a literal plus a temporary string.
            const std::string stamp = FormatLogStamp(LocalNow());
            FStamp.clear();
            FStamp.push_back('[');
            FStamp.append(stamp).append("] : ");
        }
        if (FProgress && FProgressOnOutput)
            FProgress->Clear();
        FLine.assign(FStamp).append(message).append("\n");
        WriteConsole(stdout, FLine);
    }

    void TellProblem(const std::string& message) {
        if (FProgress)
            FProgress->Clear();
        WriteConsole(stderr, "quastor-batch: " + OneLine(message) + "\n");
    }

    bool FVerbose;
    TProgressLine* FProgress;
    bool FProgressOnOutput;
    TRunReport& FReport;
    std::time_t FStampTime = -1;
    std::string FStamp;
    std::string FLine;
};

// The folders a run wrote into, each once, in the order they were first written.
class TWrittenFolders {
public:
    void Add(const std::string& folder) {
        if (FSeen.insert(folder).second)
            FFolders.push_back(folder);
    }

    // One sync per folder, after the last page: the pages of a run are made again more cheaply
    // than synced one by one. False when a folder could not be synced; each is told.
    bool Sync(TRunPrinter& printer) const {
        TFolderSync sync;
        bool all = true;
        for (const std::string& folder : FFolders) {
            if (sync.Sync(folder))
                continue;
            all = false;
            printer.SyncFailed(folder, errno);
        }
        return all;
    }

private:
    std::unordered_set<std::string> FSeen;
    std::vector<std::string> FFolders;
};

std::string StoppedNote(int signal, bool started) {
    // A Windows console's Ctrl+C arrives as SIGINT and is named as the key pressed.
    const std::string what =
        signal == SIGINT ? Sjis("中断 (") + InterruptName() + ")" : Sjis("終了 (SIGTERM)");
    return Sjis("quastor-batch: ") + what +
           Sjis(started ? " を受け、書き出し中のページを終えて止めました\n"
                        : " を受け、書き出す前に止めました\n");
}

// Where a run keeps its first pages: in memory mode a million strings, which the process never
// frees. It ends right after the run, and the system takes the memory back at once, where
// freeing the strings one by one takes a fifth of a second at a million sites. Kept reachable, so
// that a leak checker does not count it.
TLinkStore& RunStore() {
    static auto* const store = new TLinkStore;
    store->Clear();
    return *store;
}

} // namespace

int StoppedBeforeRun(int signal) {
    WriteConsole(stderr, StoppedNote(signal, false));
    return ExitCodeOfSignal(signal);
}

int RunGeneration(const TBatchJob& job, const TBatchOptions& options, std::uint64_t seed,
                  const TStopSignals& signals, const TSiteList* sites) {
    const TClock::time_point start = TClock::now();
    std::unique_ptr<TProgressLine> progress;
    if (options.Verbosity != TVerbosity::Quiet && StandardErrorIsTerminal())
        progress = std::make_unique<TProgressLine>(
            [](std::string_view text) {
                WriteConsoleUtf8(stderr, text);
                std::fflush(stderr);
            },
            [start] { return SecondsSince(start); }, [] { return StandardErrorColumns(); });
    TRunReport report;
    report.Seed = seed;
    TRunPrinter printer(options.Verbosity == TVerbosity::Verbose, progress.get(),
                        StandardOutputIsTerminal(), report);
    const bool startedStopped = signals.Asked();
    TXoshiroRandom random(seed);
    // Nothing here shows a preview, so the first pages are not kept.
    TGenerateInput input = job.Input();
    input.KeepFirstPages = false;
    input.Stop = signals.Flag();
    input.Jobs = options.Jobs;
    input.Sites = sites;
    TLinkStore& store = RunStore();
    TWrittenFolders written;
    TFolderSink folderSink;
    if (options.Sync)
        folderSink = [&written](const std::string& folder) { written.Add(folder); };
    if (startedStopped)
        report.Counts.Stopped = true;
    else
        GenerateLinkPages(
            input, random, store, [&printer](const std::string& message) { printer.Log(message); },
            &report.Counts,
            [&progress](int done, int total) {
                if (progress)
                    progress->Update(done, total);
            },
            folderSink);
    if (progress)
        progress->Clear();
    // The pages written before a stop are synced all the same: they are whole.
    const bool synced = !options.Sync || written.Sync(printer);
    report.Seconds = SecondsSince(start);
    // A signal after the last page stopped nothing: the run is whole and says so.
    report.SiteCount = report.Counts.Sites;
    if (report.Counts.Stopped) {
        report.Signal = signals.Caught();
        report.SiteCount = sites ? sites->LineCount() : TSiteList(job.SiteList).LineCount();
        WriteConsole(stderr, StoppedNote(report.Signal, !startedStopped));
    }
    if (options.Summary == TSummaryFormat::Json)
        WriteConsoleUtf8Only(stdout, SummaryJson(report));
    else if (options.Verbosity != TVerbosity::Quiet)
        WriteConsole(stdout, SummaryLine(report));
    if (report.Signal != 0)
        return ExitCodeOfSignal(report.Signal);
    const TGenerateCounts& counts = report.Counts;
    // An empty list makes nothing: the check warned of it, and the run does not call it done.
    const bool made = !job.SiteList.empty();
    return counts.PagesFailed == 0 && counts.SitesSkipped == 0 && synced && made ? ExitOk
                                                                                 : ExitIncomplete;
}
