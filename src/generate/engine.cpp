#include "generate/engine.h"

#include "docs/text_files.h"
#include "generate/link_store.h"
#include "generate/output_stem.h"
#include "generate/page_builder.h"
#include "generate/site_list.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/folder_probe.h"
#include "platform/system_error.h"
#include "text/light_strings.h"
#include "text/mbstring.h"
#include "text/replace.h"

#include <array>
#include <cerrno>
#include <span>
#include <string>

namespace {

constexpr std::string_view RunningFolderTag = "{$RunningFolder}";

struct TMessages {
    std::string FolderFailed = Sjis("フォルダを作成できませんでした\r\n\r\n[");
    std::string Written = Sjis("リンクファイルを書き出しました[");
    std::string WriteFailed = Sjis("リンクファイルの書き出しに失敗しました[");
    // After the failure line of a page whose path is a symbolic link.
    std::string LinkRefused =
        Sjis(" ページのパスがシンボリックリンクのため、リンク先には書き出しませんでした");
    std::string NoFolder = Sjis("書き出しフォルダが空のため書き出しませんでした[");
    std::string Row = Sjis("行目]");
};

class TGenerator {
public:
    TGenerator(const TGenerateInput& input, TRandomSource& random, TLightStrings& store,
               const TLogSink& log, TGenerateCounts& counts, const TProgressSink& progress,
               const TFolderSink& written)
        : FInput(input), FRandom(random), FLog(log), FCounts(counts), FProgress(progress),
          FWritten(written), FSites(input.SiteList),
          FBuilder(FSites, input.LinkTemplate, input.PageTemplate, input.LinksPerPage),
          FStore(store, static_cast<std::size_t>(FSites.LineCount()), FSites.UrlsDistinct()),
          FStem(OutputStemOf(input.OutputStem)) {}

    void Run() {
        const int count = FSites.LineCount();
        for (int line = 0; line < count; ++line) {
            if (StopAsked()) {
                FCounts.Stopped = true;
                return;
            }
            RunSite(line);
            ++FCounts.Sites;
            if (FProgress)
                FProgress(line + 1, count);
            if (FCounts.Stopped)
                return;
        }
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
    void AppendReason(int reason) {
        if (reason != 0)
            FMessage.append(" ").append(SystemErrorMessage(reason));
    }

    bool EnsureFolder(const std::string& folder) {
        if (DirectoryExists(folder) || ForceDirectories(folder))
            return true;
        const int reason = errno;
        FMessage.assign(FMessages.FolderFailed).append(folder).append("]");
        AppendReason(reason);
        Log(FMessage);
        ++FCounts.SitesSkipped;
        return false;
    }

    bool Save(std::string_view page) {
        return FBuilder.BuiltFileText() ? SavePageFileText(FPath, page)
                                        : SavePageText(FPath, page, FFileText);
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

    void RunSite(int line) {
        // Only the folder is rebuilt from the fields.
        const auto [url, rawFolder] = FieldsOf(FSites.Line(line));
        if (FInput.MemoryMode) {
            if (FInput.PagesPerSite > 0)
                FStore.SetEscapedValue(url, FBuilder.Build(line, FRandom, ComingPages(line, 1)));
            return;
        }
        FolderOf(rawFolder, FFolder);
        // An empty folder would put the pages into the root folder; such a line is more likely
        // a slip than a wish.
        if (FFolder.empty()) {
            FMessage.assign(FMessages.NoFolder)
                .append(std::to_string(line + 1))
                .append(FMessages.Row);
            Log(FMessage);
            ++FCounts.SitesSkipped;
            return;
        }
        AddTrailingPathDelimiter(FFolder);
        const std::string& folder = FFolder;
        if (FInput.DryRun) {
            DryRunSite(line, url, folder);
            return;
        }
        if (FInput.PagesPerSite <= 0) {
            EnsureFolder(folder);
            return;
        }
        FPath.assign(folder).append(FStem);
        const std::size_t base = FPath.size();
        bool anyWritten = false;
        for (int page = 1; page <= FInput.PagesPerSite; ++page) {
            const std::string_view text = FBuilder.Build(line, FRandom, ComingPages(line, page));
            FPath.resize(base);
            FPath.append(std::to_string(page)).append(".html");
            bool written = Save(text);
            int reason = written ? 0 : errno;
            // The folder is looked at only when the first page cannot be written: on a run over
            // existing folders that saves a look-up per site, and the outcome is the same as
            // making sure of the folder first.
            if (!written && page == 1 && !DirectoryExists(folder)) {
                if (!EnsureFolder(folder))
                    return;
                written = Save(text);
                reason = written ? 0 : errno;
            }
            FMessage.assign(written ? FMessages.Written : FMessages.WriteFailed)
                .append(FPath)
                .append("]");
            // Looked at only after a failure, so a run that writes pays nothing for it.
            if (reason == ELOOP && IsSymbolicLink(FPath))
                FMessage.append(FMessages.LinkRefused);
            else
                AppendReason(reason);
            Log(FMessage);
            ++(written ? FCounts.PagesWritten : FCounts.PagesFailed);
            anyWritten = anyWritten || written;
            if (page == 1 && FInput.KeepFirstPages)
                FStore.SetEscapedValue(url, text);
            if (page < FInput.PagesPerSite && StopAsked()) {
                FCounts.Stopped = true;
                break;
            }
        }
        if (anyWritten && FWritten)
            FWritten(folder);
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
        }
    }

    const TGenerateInput& FInput;
    TRandomSource& FRandom;
    const TLogSink& FLog;
    TGenerateCounts& FCounts;
    const TProgressSink& FProgress;
    const TFolderSink& FWritten;
    TMessages FMessages;
    TSiteList FSites;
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
    std::string FMessage;
};

} // namespace

void GenerateLinkPages(const TGenerateInput& input, TRandomSource& random, TLightStrings& store,
                       const TLogSink& log, TGenerateCounts* counts, const TProgressSink& progress,
                       const TFolderSink& written) {
    TGenerateCounts unused;
    TGenerator generator(input, random, store, log, counts ? *counts : unused, progress, written);
    generator.Run();
}
