#include "batch/batch_run.h"

#include "batch/check_report.h"
#include "batch/console.h"
#include "batch/generation_run.h"
#include "batch/help.h"
#include "batch/job.h"
#include "batch/options.h"
#include "generate/engine.h"
#include "generate/link_store.h"
#include "generate/random.h"
#include "generate/site.h"
#include "generate/site_check.h"
#include "platform/casefold.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "text/light_strings.h"
#include "text/mbstring.h"

#include <cstdio>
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
    return CheckSiteList(input);
}

// The findings are errors and warnings, which go where a redirected output cannot hide them;
// the count line is the check's summary.
int RunCheck(const TBatchJob& job, TVerbosity verbosity) {
    const TCheckReport report = ReportFindings(CheckJob(job));
    WriteConsole(stderr, report.Findings);
    if (verbosity != TVerbosity::Quiet)
        WriteConsole(stdout, report.CountLine);
    return report.Errors > 0 ? ExitIncomplete : ExitOk;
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
bool CheckBeforeRun(const TBatchJob& job, bool force) {
    const std::vector<TCheckFinding> findings = CheckJob(job);
    if (findings.empty())
        return true;
    const TCheckReport report = ReportFindings(findings);
    WriteConsole(stderr, report.Findings + report.CountLine);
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
    const TJobLoad load = LoadBatchJob(options);
    if (!load.Error.empty() && load.Damaged && options.Check)
        return ReportDamage(load.Error, load.ErrorFile, options.Verbosity);
    if (!load.Error.empty())
        return Fail(load.Error, load.ErrorFile);
    TellConversion(load.Job);
    if (options.Check)
        return RunCheck(load.Job, options.Verbosity);
    const std::uint64_t seed = options.Seed.value_or(TXoshiroRandom::FreshSeed());
    TXoshiroRandom random(seed);
    if (options.Preview)
        return RunPreview(load.Job, *options.Preview, random);
    if (!CheckBeforeRun(load.Job, options.Force))
        return ExitIncomplete;
    return RunGeneration(load.Job, options, random, seed);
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
