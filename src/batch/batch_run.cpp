#include "batch/batch_run.h"

#include "batch/check_report.h"
#include "batch/console.h"
#include "batch/generation_run.h"
#include "batch/help.h"
#include "batch/job.h"
#include "batch/options.h"
#include "batch/stop_signals.h"
#include "docs/text_files.h"
#include "generate/engine.h"
#include "generate/link_store.h"
#include "generate/random.h"
#include "generate/site.h"
#include "generate/site_check.h"
#include "generate/site_list.h"
#include "platform/casefold.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "text/light_strings.h"
#include "text/mbstring.h"

#include <algorithm>
#include <cstdio>
#include <future>
#include <optional>
#include <vector>

namespace {

// The message with the file's name, as the system spells it, where the message holds its mark
// (at its end when it holds none).
void WriteNaming(std::FILE* stream, std::string_view message, const std::filesystem::path& file) {
    const std::size_t mark = message.find(FileNameMark);
    WriteConsole(stream, std::string(message.substr(0, mark)));
    if (!file.empty())
        WriteConsoleName(stream, file);
    if (mark != std::string_view::npos)
        WriteConsole(stream, std::string(message.substr(mark + 1)));
}

int Fail(const std::string& message, const std::filesystem::path& file = {}) {
    WriteNaming(stderr, "quastor-batch: " + message, file);
    WriteConsole(stderr, "\n");
    return ExitUsage;
}

// The list's own bytes cannot tell what was lost on the way to CP932, nor that there was
// nothing to read: the job knows, and both belong where the check's findings are told.
std::vector<TCheckFinding> CheckJob(const TBatchJob& job) {
    TCheckInput input;
    input.SiteList = job.SiteList;
    input.LinkTemplate = job.LinkTemplate;
    input.PageTemplate = job.PageTemplate;
    input.LinksPerPage = job.Links;
    input.MemoryMode = job.Memory;
    input.RunningFolder = job.RunningFolder;
    input.OutputStem = job.Stem;
    input.PagesPerSite = job.Pages;
    std::vector<TCheckFinding> findings = CheckSiteList(input);
    if (job.SiteList.empty())
        findings.push_back(
            {0, 0, TCheckSeverity::Warning, Sjis("空です: 作るページがありません"), true});
    for (const int line : job.LossyLines)
        findings.push_back(
            {line, 0, TCheckSeverity::Warning,
             Sjis("CP932 にない文字を「?」に置き換えました: ページにも「?」が入ります")});
    std::ranges::stable_sort(findings, {}, &TCheckFinding::Line);
    return findings;
}

// An empty list makes nothing, which neither a check nor a run may call a success.
bool FailsWithoutErrors(const TBatchJob& job) {
    return job.SiteList.empty();
}

// The findings are errors and warnings, which go where a redirected output cannot hide them;
// the count line is the check's summary. Quiet, only the errors are told.
int RunCheck(const TBatchJob& job, TVerbosity verbosity) {
    const TCheckReport report = ReportFindings(CheckJob(job), verbosity == TVerbosity::Quiet);
    WriteConsole(stderr, report.Findings);
    if (verbosity != TVerbosity::Quiet)
        WriteConsole(stdout, report.CountLine);
    return report.Errors > 0 || FailsWithoutErrors(job) ? ExitIncomplete : ExitOk;
}

// A damaged input is what the check finds first: an error, reported as its findings are.
int ReportDamage(const std::string& message, const std::filesystem::path& file,
                 TVerbosity verbosity) {
    TCheckFinding finding;
    finding.Message = message;
    const TCheckReport report = ReportFindings({finding});
    // The message names the file and the place itself; no line of the site list is meant.
    WriteNaming(stderr, SeverityText(finding.Severity) + ": " + message, file);
    WriteConsole(stderr, "\n");
    if (verbosity != TVerbosity::Quiet)
        WriteConsole(stdout, report.CountLine);
    return ExitIncomplete;
}

// A run tells what the check found before it starts, where the log lines do not go; with
// errors it starts only when forced. True when the run may go on.
bool CheckBeforeRun(const TBatchJob& job, bool force, TVerbosity verbosity) {
    const std::vector<TCheckFinding> findings = CheckJob(job);
    if (findings.empty())
        return true;
    const bool quiet = verbosity == TVerbosity::Quiet;
    const TCheckReport report = ReportFindings(findings, quiet);
    WriteConsole(stderr, report.Findings);
    if (!quiet)
        WriteConsole(stderr, report.CountLine);
    if (report.Errors == 0 || force)
        return true;
    WriteConsole(stderr, Sjis("quastor-batch: サイトリストにエラーがあるため、書き出しを始めません"
                              "でした (--force を付けるとそのまま書き出します)\n"));
    return false;
}

// Said on standard error, so that a report or a preview on standard output stays as it is; the
// lines that lost characters are the check's findings.
void TellConversion(const TBatchJob& job, TVerbosity verbosity) {
    if (job.Converted && verbosity != TVerbosity::Quiet)
        WriteConsole(
            stderr, Sjis("quastor-batch: サイトリストを UTF-8 として読み、CP932 に変換しました\n"));
}

// A set file saved with memory mode on makes a run that writes nothing; a schedule would
// never know why its pages are old.
void TellMemoryMode(const TBatchJob& job, const TBatchOptions& options) {
    if (job.Memory && !options.Memory.has_value() && !options.Check && !options.Preview)
        WriteConsole(stderr, Sjis("quastor-batch: セットファイルがメモリモードのため、ページは"
                                  "書き出しません (書き出すには --no-memory を付けてください)\n"));
}

struct TSiteMatch {
    int Line = 0; // 1-based
    TZTTombolaRec Site;
};

// The sites whose name or URL is the one asked for: those that match byte for byte, else
// those that match with letter case aside.
std::vector<TSiteMatch> MatchSites(const TBatchJob& job, std::string_view nameOrUrl) {
    std::vector<TSiteMatch> exact;
    std::vector<TSiteMatch> folded;
    std::string_view rest = job.SiteList;
    for (int line = 1; !rest.empty(); ++line) {
        TZTTombolaRec site = ParseSiteLine(CutLine(rest), job.RunningFolder);
        if (site.Name == nameOrUrl || site.URL == nameOrUrl)
            exact.push_back({line, std::move(site)});
        else if (exact.empty() && (SameTextIgnoreCase(site.Name, nameOrUrl) ||
                                   SameTextIgnoreCase(site.URL, nameOrUrl)))
            folded.push_back({line, std::move(site)});
    }
    return exact.empty() ? folded : exact;
}

int TellAmbiguous(const std::vector<TSiteMatch>& matches, std::string_view nameOrUrl) {
    std::string text = Sjis("quastor-batch: 「") + std::string(nameOrUrl) +
                       Sjis("」に当たるサイトが複数あります。どれか 1 つの名前か URL を"
                            "指定してください:\n");
    for (const TSiteMatch& match : matches)
        text.append("  ")
            .append(std::to_string(match.Line))
            .append(Sjis(" 行目: "))
            .append(match.Site.Name)
            .append(" ")
            .append(match.Site.URL)
            .append("\n");
    WriteConsole(stderr, text);
    return ExitUsage;
}

int RunPreview(const TBatchJob& job, const TBatchOptions& options, TRandomSource& random) {
    const std::string& nameOrUrl = options.PreviewBytes ? *options.PreviewBytes : *options.Preview;
    const std::vector<TSiteMatch> matches = MatchSites(job, nameOrUrl);
    if (matches.empty())
        return Fail(Sjis("サイトが見つかりません: ") + nameOrUrl);
    if (matches.size() > 1)
        return TellAmbiguous(matches, nameOrUrl);
    // The run as it would go, pages and draws alike, so the page is the one it would write; the
    // site's own, which a twin URL's later site would take over in the store.
    TGenerateInput input = job.Input();
    input.DryRun = true;
    input.KeepFirstPages = false;
    const int wanted = matches.front().Line - 1;
    std::optional<std::string> page;
    input.FirstPage = [&](int line, std::string_view built) {
        if (line == wanted)
            page = std::string(built);
    };
    TLinkStore store;
    GenerateLinkPages(input, random, store, {});
    if (!page) {
        WriteConsole(stderr,
                     Sjis("quastor-batch: このサイトのページは作られません (書き出しフォルダが"
                          "空か、作成できません): ") +
                         nameOrUrl + "\n");
        return ExitIncomplete;
    }
    if (options.PreviewBytes) {
        WriteConsoleBytes(stdout, ToFileText(*page));
        return ExitOk;
    }
    if (!page->ends_with("\r\n"))
        page->append("\r\n");
    WriteConsole(stdout, *page);
    return ExitOk;
}

int RunCommandLine(const std::vector<std::string>& args) {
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
    // Before the list is read: reading a million lines takes a while, and a signal then is
    // answered as one during the run.
    const TStopSignals signals;
    const std::uint64_t seed = options.Seed.value_or(TXoshiroRandom::FreshSeed());
    const TJobLoad load = LoadBatchJob(options);
    if (signals.Asked() && !options.Check && !options.IsPreview())
        return RunGeneration(load.Job, options, seed, signals);
    if (signals.Asked())
        return StoppedBeforeRun(signals.Caught());
    if (!load.Error.empty() && load.Damaged && options.Check)
        return ReportDamage(load.Error, load.ErrorFile, options.Verbosity);
    if (!load.Error.empty())
        return Fail(load.Error, load.ErrorFile);
    TellConversion(load.Job, options.Verbosity);
    if (options.Check) {
        const int code = RunCheck(load.Job, options.Verbosity);
        return signals.Asked() ? StoppedBeforeRun(signals.Caught()) : code;
    }
    TXoshiroRandom random(seed);
    if (options.IsPreview())
        return RunPreview(load.Job, options, random);
    TellMemoryMode(load.Job, options);
    // The run's own taking apart of the list goes on while the check reads it: both only read
    // it, and on a long list each takes about as long as reading it.
    std::future<TSiteList> sites =
        std::async(std::launch::async, [&list = load.Job.SiteList] { return TSiteList(list); });
    if (!CheckBeforeRun(load.Job, options.Force, options.Verbosity) && !signals.Asked())
        return ExitIncomplete;
    const TSiteList parted = sites.get();
    return RunGeneration(load.Job, options, seed, signals, &parted);
}
} // namespace

int RunBatch(const std::vector<std::string>& args) {
    ResetConsole();
    const int code = RunCommandLine(args);
    // Output that did not arrive makes a run that said nothing wrong a failed one; a worse code
    // already says more.
    if (!FinishConsole() && code == ExitOk)
        return ExitIncomplete;
    return code;
}
