#include "batch/batch_run.h"

#include "batch/check_report.h"
#include "batch/console.h"
#include "batch/help.h"
#include "batch/job.h"
#include "batch/options.h"
#include "batch/progress.h"
#include "generate/engine.h"
#include "generate/link_store.h"
#include "generate/random.h"
#include "generate/site.h"
#include "generate/site_check.h"
#include "platform/casefold.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/folder_sync.h"
#include "platform/system_error.h"
#include "platform/terminal.h"
#include "text/escape.h"
#include "text/light_strings.h"
#include "text/mbstring.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

int Fail(const std::string& message) {
    WriteConsole(stderr, "quastor-batch: " + message + "\n");
    return ExitUsage;
}

std::vector<TCheckFinding> CheckJob(const TBatchJob& job) {
    TCheckInput input;
    input.SiteList = job.SiteList;
    input.LinkTemplate = job.LinkTemplate;
    input.PageTemplate = job.PageTemplate;
    input.LinksPerPage = job.Links;
    input.MemoryMode = job.Memory;
    input.RunningFolder = job.RunningFolder;
    return CheckSiteList(input);
}

int RunCheck(const TBatchJob& job) {
    const TCheckReport report = ReportFindings(CheckJob(job));
    WriteConsole(stdout, report.Text);
    return report.Errors > 0 ? ExitIncomplete : ExitOk;
}

// A run tells what the check found before it starts, where the log lines do not go; with
// errors it starts only when forced. True when the run may go on.
bool CheckBeforeRun(const TBatchJob& job, bool force) {
    const std::vector<TCheckFinding> findings = CheckJob(job);
    if (findings.empty())
        return true;
    const TCheckReport report = ReportFindings(findings);
    WriteConsole(stderr, report.Text);
    if (report.Errors == 0 || force)
        return true;
    WriteConsole(stderr, Sjis("quastor-batch: サイトリストにエラーがあるため、書き出しを始めません"
                              "でした (--force を付けるとそのまま書き出します)\n"));
    return false;
}

// Said on standard error, so that a report or a preview on standard output stays as it is.
void TellConversion(const TBatchJob& job) {
    if (!job.Converted)
        return;
    std::string note = Sjis("quastor-batch: サイトリストを UTF-8 として読み、CP932 に変換しました");
    if (!job.LossyLines.empty()) {
        constexpr std::size_t Shown = 20;
        note += Sjis("\nCP932 にない文字を「?」にした行:");
        for (std::size_t i = 0; i < job.LossyLines.size() && i < Shown; ++i)
            note.append(" ").append(std::to_string(job.LossyLines[i]));
        if (job.LossyLines.size() > Shown)
            note += Sjis(" ほか ") + std::to_string(job.LossyLines.size() - Shown) + Sjis(" 行");
    }
    WriteConsole(stderr, note + "\n");
}

// The first site whose name or URL is the one asked for, letter case aside.
std::optional<TZTTombolaRec> FindSite(const TBatchJob& job, std::string_view nameOrUrl) {
    std::string_view rest = job.SiteList;
    while (!rest.empty()) {
        TZTTombolaRec site = ParseSiteLine(CutLine(rest), job.RunningFolder);
        if (SameTextIgnoreCase(site.Name, nameOrUrl) || SameTextIgnoreCase(site.URL, nameOrUrl))
            return site;
    }
    return std::nullopt;
}

int RunPreview(const TBatchJob& job, std::string_view nameOrUrl, TRandomSource& random) {
    const std::optional<TZTTombolaRec> site = FindSite(job, nameOrUrl);
    if (!site)
        return Fail(Sjis("サイトが見つかりません: ") + std::string(nameOrUrl));
    // The run as it would go, pages and draws alike, so the page is the one it would write.
    TGenerateInput input = job.Input();
    input.DryRun = true;
    TLightStrings store("=");
    GenerateLinkPages(input, random, store, {});
    if (FindStoredPage(store, site->URL) < 0) {
        WriteConsole(stderr,
                     Sjis("quastor-batch: このサイトのページは作られません (書き出しフォルダが"
                          "空か、作成できません): ") +
                         std::string(nameOrUrl) + "\n");
        return ExitIncomplete;
    }
    std::string page = StoredFirstPage(store, site->URL);
    if (!page.ends_with("\r\n"))
        page += "\r\n";
    WriteConsole(stdout, page);
    return ExitOk;
}

// Log lines as the window shows them, one a line; the time stamp is formatted anew only when
// the second changes, as most lines of a run share it. progress, when given, is a line on the
// same terminal that each log line must first take away.
class TLogPrinter {
public:
    explicit TLogPrinter(TProgressLine* progress) : FProgress(progress) {}

    void Print(const std::string& message) {
        const std::time_t now = std::time(nullptr);
        if (now != FStampTime) {
            FStampTime = now;
            // Built step by step: GCC 12 warns falsely on a literal plus a temporary string.
            const std::string stamp = FormatLogStamp(LocalNow());
            FStamp.clear();
            FStamp.push_back('[');
            FStamp.append(stamp).append("] : ");
        }
        if (FProgress)
            FProgress->Clear();
        FLine.assign(FStamp).append(message).append("\n");
        WriteConsole(stdout, FLine);
    }

private:
    TProgressLine* FProgress;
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
    // than synced one by one. False when a folder could not be synced; each is logged.
    bool Sync(TLogPrinter& printer) const {
        TFolderSync sync;
        bool all = true;
        for (const std::string& folder : FFolders) {
            if (sync.Sync(folder))
                continue;
            const int reason = errno;
            all = false;
            printer.Print(Sjis("フォルダを同期できませんでした[") + folder + "] " +
                          SystemErrorMessage(reason));
        }
        return all;
    }

private:
    std::unordered_set<std::string> FSeen;
    std::vector<std::string> FFolders;
};

int RunGeneration(const TBatchJob& job, const TBatchOptions& options, TRandomSource& random,
                  std::uint64_t seed) {
    const TClock::time_point start = TClock::now();
    std::unique_ptr<TProgressLine> progress;
    if (!options.Quiet && StandardErrorIsTerminal())
        progress = std::make_unique<TProgressLine>(
            [](std::string_view text) {
                std::fwrite(text.data(), 1, text.size(), stderr);
                std::fflush(stderr);
            },
            [start] { return SecondsSince(start); });
    TLogPrinter printer(StandardOutputIsTerminal() ? progress.get() : nullptr);
    // Nothing here shows a preview, so the first pages are not kept.
    TGenerateInput input = job.Input();
    input.KeepFirstPages = false;
    TLightStrings store("=");
    TGenerateCounts counts;
    TWrittenFolders written;
    TFolderSink folderSink;
    if (options.Sync)
        folderSink = [&written](const std::string& folder) { written.Add(folder); };
    GenerateLinkPages(
        input, random, store, [&printer](const std::string& message) { printer.Print(message); },
        &counts,
        [&progress](int done, int total) {
            if (progress)
                progress->Update(done, total);
        },
        folderSink);
    if (progress)
        progress->Clear();
    const bool synced = !options.Sync || written.Sync(printer);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", SecondsSince(start));
    WriteConsole(stdout, Sjis("完了: サイト ") + std::to_string(counts.Sites) +
                             Sjis("、書き出し ") + std::to_string(counts.PagesWritten) +
                             Sjis(" ページ、失敗 ") + std::to_string(counts.PagesFailed) +
                             Sjis(" ページ、飛ばしたサイト ") +
                             std::to_string(counts.SitesSkipped) + Sjis("、") + seconds +
                             Sjis(" 秒、シード ") + std::to_string(seed) + "\n");
    return counts.PagesFailed == 0 && counts.SitesSkipped == 0 && synced ? ExitOk : ExitIncomplete;
}

} // namespace

int RunBatch(const std::vector<std::string>& args) {
    const TParsedOptions parsed = ParseBatchOptions(args);
    const TBatchOptions& options = parsed.Options;
    if (!parsed.Error.empty())
        return Fail(parsed.Error + Sjis("\n使い方は quastor-batch --help で表示されます"));
    if (options.Help) {
        WriteConsole(stdout, BatchHelpText());
        return ExitOk;
    }
    if (options.Version) {
        WriteConsole(stdout, BatchVersionText());
        return ExitOk;
    }
    const TJobLoad load = LoadBatchJob(options);
    if (!load.Error.empty())
        return Fail(load.Error);
    TellConversion(load.Job);
    if (options.Check)
        return RunCheck(load.Job);
    const std::uint64_t seed = options.Seed.value_or(TXoshiroRandom::FreshSeed());
    TXoshiroRandom random(seed);
    if (options.Preview)
        return RunPreview(load.Job, *options.Preview, random);
    if (!CheckBeforeRun(load.Job, options.Force))
        return ExitIncomplete;
    return RunGeneration(load.Job, options, random, seed);
}
