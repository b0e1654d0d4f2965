#include "generate/engine.h"

#include "generate/link_store.h"
#include "generate/memory_pages.h"
#include "generate/output_stem.h"
#include "generate/page_builder.h"
#include "generate/page_writers.h"
#include "generate/site_list.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/folder_identity.h"
#include "platform/folder_probe.h"
#include "platform/system_error.h"
#include "text/light_strings.h"
#include "text/mbstring.h"
#include "text/replace.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>

namespace {

constexpr std::string_view RunningFolderTag = "{$RunningFolder}";

struct TMessages {
    std::string FolderFailed = Sjis("フォルダを作成できませんでした[");
    std::string Written = Sjis("リンクファイルを書き出しました[");
    std::string WriteFailed = Sjis("リンクファイルの書き出しに失敗しました[");
    // After the failure line of a page whose path is a symbolic link.
    std::string LinkRefused =
        Sjis(" ページのパスがシンボリックリンクのため、リンク先には書き出しませんでした");
    std::string NoFolder = Sjis("書き出しフォルダが空のため書き出しませんでした[");
    std::string Row = Sjis("行目]");
};

// Writer threads for a run of the given jobs: one per core when not said.
int WritersFor(int jobs) {
    if (jobs > 0)
        return jobs;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

class TGenerator {
public:
    TGenerator(const TGenerateInput& input, TRandomSource& random, TLinkStore& store,
               const TLogSink& log, TGenerateCounts& counts, const TProgressSink& progress,
               const TFolderSink& written)
        : FInput(input), FRandom(random), FLog(log), FCounts(counts), FProgress(progress),
          FWritten(written), FSites(input.Sites ? *input.Sites : FOwnSites.emplace(input.SiteList)),
          FBuilder(FSites, input.LinkTemplate, input.PageTemplate, input.LinksPerPage),
          FStore(store, static_cast<std::size_t>(FSites.LineCount()), FSites.UrlsDistinct()),
          FStem(OutputStemOf(input.OutputStem)) {}

    void Run() {
        const int count = FSites.LineCount();
        const int writers = WritersFor(FInput.Jobs);
        if (BuildsMemoryPagesApart(writers)) {
            RunMemoryPages(writers);
            return;
        }
        if (WritesPages() && writers > 1 && count > 1)
            FWriters.emplace(writers, StepsPerWriter * static_cast<std::size_t>(writers));
        for (int line = 0; line < count; ++line) {
            if (StopAsked()) {
                FCounts.Stopped = true;
                break;
            }
            if (WritesPages()) {
                WriteSite(line);
            } else {
                RunSite(line);
                SiteDone(line);
            }
            if (FCounts.Stopped)
                break;
        }
        if (FWriters)
            FWriters->Finish(FTakeOutcome);
    }

private:
    void Log(const std::string& message) const {
        if (FLog && !FInput.DryRun)
            FLog(message);
    }

    bool StopAsked() const {
        return FInput.Stop != nullptr && FInput.Stop->load(std::memory_order_relaxed);
    }

    // A failure line ends with the system's reason, so that the log tells what to mend.
    static void AppendReason(std::string& message, int reason) {
        if (reason != 0)
            message.append(" ").append(SystemErrorMessage(reason));
    }

    bool WritesPages() const { return !FInput.MemoryMode && !FInput.DryRun; }

    // Memory mode makes nothing but first pages, so every core can build them; a caller told
    // each page as it is built is told in order by the one-thread run.
    bool BuildsMemoryPagesApart(int threads) const {
        return FInput.MemoryMode && FInput.PagesPerSite > 0 && threads > 1 &&
               FSites.LineCount() > 1 && !FInput.FirstPage && FBuilder.CanBuildApart();
    }

    void RunMemoryPages(int threads) {
        const TMemoryPagesRun run{
            FSites,  FInput.LinkTemplate, FInput.PageTemplate, FInput.LinksPerPage,
            threads, FInput.Stop};
        const int done =
            BuildMemoryPages(run, FRandom, FStore, [this](int line) { SiteDone(line); });
        FCounts.Stopped = done < FSites.LineCount();
    }

    // False with the failure's log line in FSiteMessage.
    bool EnsureFolder(const std::string& folder) {
        const std::filesystem::path native = Cp932Path(folder);
        if (DirectoryExists(native) || ForceDirectories(native))
            return true;
        const int reason = errno;
        FSiteMessage.assign(FMessages.FolderFailed).append(folder).append("]");
        AppendReason(FSiteMessage, reason);
        return false;
    }

    // The fields of a site line the run needs, cut as the site line parser cuts them, as views.
    struct TSiteFields {
        std::string_view Url;
        std::string_view RawFolder;
    };
    static TSiteFields FieldsOf(std::string_view line) {
        CutTokenView(line, ",");
        const std::string_view url = CutTokenView(line, ",");
        CutTokenView(line, ",");
        return {url, CutTokenView(line, ",")};
    }

    void FolderOf(std::string_view rawFolder, std::string& folder) const {
        folder.clear();
        AppendReplaced(folder, rawFolder, RunningFolderTag, FInput.RunningFolder, true);
        UseNativeDelimiters(folder);
    }

    // Whether the site on the line gets its first page built: in file mode a site without a
    // folder is skipped.
    bool BuildsFirstPage(int line) {
        if (FInput.PagesPerSite <= 0)
            return false;
        if (FInput.MemoryMode || line < FFoldersKnownBefore)
            return true;
        FolderOf(FieldsOf(FSites.Line(line)).RawFolder, FNextFolder);
        if (FNextFolder.empty())
            return false;
        // Runs go forward, so each site's folder is looked at once however often it is ahead.
        FFoldersKnownBefore = line + 1;
        return true;
    }

    // The lines of the pages built after this one, as far as they are sure, so the builder can
    // draw their links ahead. A first page that cannot be written ends its site when its folder
    // cannot be made either, so the pages after a first page are sure only when its site has no
    // more; a site without a folder ends the look ahead rather than be searched past.
    std::span<const int> ComingPages(int line, int page) {
        std::size_t known = 0;
        const bool morePages = !FInput.MemoryMode && FInput.PagesPerSite > 1;
        if (morePages && page == 1)
            return {};
        for (int next = page + 1;
             morePages && next <= FInput.PagesPerSite && known < FComing.size(); ++next)
            FComing[known++] = line;
        for (int next = line + 1; next < FSites.LineCount() && known < FComing.size(); ++next) {
            if (!BuildsFirstPage(next))
                break;
            FComing[known++] = next;
            if (morePages)
                break;
        }
        return std::span<const int>(FComing).first(known);
    }

    void SiteDone(int line) {
        ++FCounts.Sites;
        if (FProgress)
            FProgress(line + 1, FSites.LineCount());
    }

    // Memory mode and dry runs: nothing is written, so nothing waits for a writer.
    void RunSite(int line) {
        const auto [url, rawFolder] = FieldsOf(FSites.Line(line));
        if (FInput.MemoryMode) {
            if (FInput.PagesPerSite > 0) {
                const std::string_view page = FBuilder.Build(line, FRandom, ComingPages(line, 1));
                FStore.SetEscapedValue(url, page);
                if (FInput.FirstPage)
                    FInput.FirstPage(line, page);
            }
            return;
        }
        FolderOf(rawFolder, FFolder);
        if (FFolder.empty()) {
            ++FCounts.SitesSkipped;
            return;
        }
        AddTrailingPathDelimiter(FFolder);
        DryRunSite(line, url, FFolder);
    }

    // The steps of one site in file mode. Each step's outcome is taken in the order the steps
    // were made, whether it was written here or by a writer thread, so the log, the counts, the
    // store and the progress come out as from a run that writes every page itself.
    void WriteSite(int line) {
        // Only the folder is rebuilt from the fields.
        const auto [url, rawFolder] = FieldsOf(FSites.Line(line));
        FolderOf(rawFolder, FFolder);
        // An empty folder would put the pages into the root folder; such a line is more likely
        // a slip than a wish.
        if (FFolder.empty()) {
            FSiteMessage.assign(FMessages.NoFolder)
                .append(std::to_string(line + 1))
                .append(FMessages.Row);
            EndSite(line, &FSiteMessage, true);
            return;
        }
        AddTrailingPathDelimiter(FFolder);
        const std::string& folder = FFolder;
        if (FInput.PagesPerSite <= 0) {
            const bool made = EnsureFolder(folder);
            EndSite(line, made ? nullptr : &FSiteMessage, !made);
            return;
        }
        FPath.assign(folder).append(FStem);
        const std::size_t base = FPath.size();
        std::size_t route = 0;
        for (int page = 1; page <= FInput.PagesPerSite; ++page) {
            const std::string_view text = FBuilder.Build(line, FRandom, ComingPages(line, page));
            // With writer threads the builder makes the folder itself, after the first page is
            // drawn as a single writer draws it: the pages after the first are drawn only for a
            // site whose folder is there, which a writer would tell too late; and a folder is
            // routed by what it is once made, so any spelling of it, made or not yet, goes to
            // the writer that has its pages on their way.
            if (FWriters && page == 1) {
                TFolderIdentity identity = IdentifyFolder(folder);
                if (!identity.Exists()) {
                    if (!EnsureFolder(folder)) {
                        EndSite(line, &FSiteMessage, true);
                        return;
                    }
                    identity = IdentifyFolder(folder);
                }
                route = FWriters->RouteOf(identity);
            }
            FPath.resize(base);
            FPath.append(std::to_string(page)).append(".html");
            TPageJob& job = NewStep();
            job.IsPage = true;
            job.Path = FPath;
            job.Text = text;
            job.FileText = FBuilder.BuiltFileText();
            if (page == 1)
                job.Folder = folder;
            job.Line = line;
            job.Page = page;
            job.Url = url;
            Submit(job, route);
            // Without writer threads the outcome is known at once, and a first page whose
            // folder could not be made ends its site as before its other pages are drawn.
            if (!FWriters && FFolderFailed) {
                EndSite(line, nullptr, false);
                return;
            }
            if (page < FInput.PagesPerSite && StopAsked()) {
                FCounts.Stopped = true;
                break;
            }
        }
        EndSite(line, nullptr, false);
    }

    TPageJob& NewStep() {
        TPageJob& job = FWriters ? FWriters->Claim(FTakeOutcome) : FStep;
        job.Reset();
        return job;
    }

    void Submit(TPageJob& job, std::size_t route) {
        if (FWriters) {
            FWriters->Submit(job, route);
            return;
        }
        if (job.IsPage)
            job.Write(FFileText);
        TakeOutcome(job);
    }

    // The step after a site's pages: a message for the log (a skipped site), then the site
    // counts as done.
    void EndSite(int line, const std::string* message, bool skipped) {
        TPageJob& job = NewStep();
        if (message != nullptr)
            job.Message = *message;
        job.SkipsSite = skipped;
        job.EndsSite = true;
        job.Line = line;
        job.Folder = FFolder;
        // Not a page: no writer takes it.
        Submit(job, 0);
    }

    void TakeOutcome(const TPageJob& job) {
        if (job.IsPage) {
            TakePageOutcome(job);
        } else {
            if (!job.Message.empty())
                Log(job.Message);
            if (job.SkipsSite)
                ++FCounts.SitesSkipped;
        }
        if (!job.EndsSite)
            return;
        if (FSiteWritten && FWritten)
            FWritten(job.Folder);
        FSiteWritten = false;
        SiteDone(job.Line);
    }

    void TakePageOutcome(const TPageJob& job) {
        FFolderFailed = job.FolderFailed;
        if (job.FolderFailed) {
            FMessage.assign(FMessages.FolderFailed).append(job.Folder).append("]");
            AppendReason(FMessage, job.Reason);
            Log(FMessage);
            ++FCounts.SitesSkipped;
            return;
        }
        FMessage.assign(job.Written ? FMessages.Written : FMessages.WriteFailed)
            .append(job.Path)
            .append("]");
        if (job.LinkRefused)
            FMessage.append(FMessages.LinkRefused);
        else
            AppendReason(FMessage, job.Reason);
        Log(FMessage);
        ++(job.Written ? FCounts.PagesWritten : FCounts.PagesFailed);
        FSiteWritten = FSiteWritten || job.Written;
        if (job.Page == 1 && FInput.KeepFirstPages)
            FStore.SetEscapedValue(job.Url, job.Text);
    }

    // The draws of a written site without its writing: page 1 is built before its folder is
    // made, so it is drawn even when the folder cannot be made, and the site ends there.
    void DryRunSite(int line, std::string_view url, const std::string& folder) {
        for (int page = 1; page <= FInput.PagesPerSite; ++page) {
            const std::string_view text = FBuilder.Build(line, FRandom, ComingPages(line, page));
            if (page > 1)
                continue;
            if (FProber.Probe(folder) == TFolderProbe::NotCreatable)
                return;
            if (FInput.KeepFirstPages)
                FStore.SetEscapedValue(url, text);
            if (FInput.FirstPage)
                FInput.FirstPage(line, text);
        }
    }

    // Steps on their way to the writers at most, for each writer: enough that a writer is
    // handed many at once and keeps busy through a slow page.
    static constexpr std::size_t StepsPerWriter = 256;

    const TGenerateInput& FInput;
    TRandomSource& FRandom;
    const TLogSink& FLog;
    TGenerateCounts& FCounts;
    const TProgressSink& FProgress;
    const TFolderSink& FWritten;
    TMessages FMessages;
    std::optional<TSiteList> FOwnSites;
    const TSiteList& FSites;
    TPageBuilder FBuilder;
    TLinkStoreWriter FStore;
    std::string FStem;
    TFolderProber FProber;
    // Buffers kept from site to site, so a run allocates little beyond what it stores.
    std::string FFolder;
    std::string FNextFolder;
    // Every site after the current one and before this line is known to have a folder.
    int FFoldersKnownBefore = 0;
    std::array<int, TPageBuilder::PagesAhead> FComing{};
    std::string FPath;
    std::string FFileText;
    // The log line being made of a step's outcome, and of a site's own failure.
    std::string FMessage;
    std::string FSiteMessage;
    // The step being made when the builder writes its pages itself.
    TPageJob FStep;
    std::optional<TPageWriters> FWriters;
    std::function<void(const TPageJob&)> FTakeOutcome = [this](const TPageJob& job) {
        TakeOutcome(job);
    };
    // Whether a page of the site whose steps are being taken was written.
    bool FSiteWritten = false;
    // Whether the first page taken last found no folder and could not make it.
    bool FFolderFailed = false;
};

} // namespace

void GenerateLinkPages(const TGenerateInput& input, TRandomSource& random, TLinkStore& store,
                       const TLogSink& log, TGenerateCounts* counts, const TProgressSink& progress,
                       const TFolderSink& written) {
    TGenerateCounts unused;
    if (!input.MemoryMode && !input.DryRun)
        ForgetSweptPageFolders();
    TGenerator generator(input, random, store, log, counts ? *counts : unused, progress, written);
    generator.Run();
}
