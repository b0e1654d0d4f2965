#include "generate/engine.h"

#include "docs/text_files.h"
#include "generate/link_store.h"
#include "generate/page_builder.h"
#include "generate/site.h"
#include "generate/site_list.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "text/escape.h"
#include "text/light_strings.h"
#include "text/mbstring.h"

#include <string>

namespace {

struct TMessages {
    std::string FolderFailed = Sjis("フォルダを作成できませんでした\r\n\r\n[");
    std::string Written = Sjis("リンクファイルを書き出しました[");
    std::string WriteFailed = Sjis("リンクファイルの書き出しに失敗しました[");
    std::string NoFolder = Sjis("書き出しフォルダが空のため書き出しませんでした[");
    std::string Row = Sjis("行目]");
};

class TGenerator {
public:
    TGenerator(const TGenerateInput& input, TRandomSource& random, TLightStrings& store,
               const TLogSink& log, TGenerateCounts& counts, const TProgressSink& progress)
        : FInput(input), FRandom(random), FLog(log), FCounts(counts), FProgress(progress),
          FSites(input.SiteList),
          FBuilder(FSites, input.LinkTemplate, input.PageTemplate, input.LinksPerPage,
                   input.MemoryMode ? 1 : input.PagesPerSite),
          FStore(store, static_cast<std::size_t>(FSites.LineCount())),
          FStem(TrimSpaces(input.OutputStem)) {
        if (FStem.empty())
            FStem = "link";
    }

    void Run() {
        const int count = FSites.LineCount();
        for (int line = 0; line < count; ++line) {
            RunSite(line);
            ++FCounts.Sites;
            if (FProgress)
                FProgress(line + 1, count);
        }
        FStore.Finish();
    }

private:
    void Log(std::string message) const {
        if (FLog)
            FLog(message);
    }

    bool EnsureFolder(const std::string& folder) const {
        if (DirectoryExists(folder) || ForceDirectories(folder))
            return true;
        Log(FMessages.FolderFailed + folder + "]");
        ++FCounts.SitesSkipped;
        return false;
    }

    void RunSite(int line) {
        const TZTTombolaRec site = ParseSiteLine(FSites.Line(line), FInput.RunningFolder);
        if (FInput.MemoryMode) {
            if (FInput.PagesPerSite > 0)
                FStore.SetValue(site.URL, EscapeLineBreaks(FBuilder.Build(line, FRandom)));
            return;
        }
        // An empty folder would put the pages into the root folder; such a line is more likely
        // a slip than a wish.
        if (site.Folder.empty()) {
            Log(FMessages.NoFolder + std::to_string(line + 1) + FMessages.Row);
            ++FCounts.SitesSkipped;
            return;
        }
        const std::string folder = IncludeTrailingPathDelimiter(site.Folder);
        if (FInput.PagesPerSite <= 0) {
            EnsureFolder(folder);
            return;
        }
        const std::string base = folder + FStem;
        for (int page = 1; page <= FInput.PagesPerSite; ++page) {
            const std::string text = FBuilder.Build(line, FRandom);
            const std::string path = base + std::to_string(page) + ".html";
            bool written = SaveTextFile(path, text);
            // The folder is looked at only when the first page cannot be written: on a run over
            // existing folders that saves a look-up per site, and the outcome is the same as
            // making sure of the folder first.
            if (!written && page == 1 && !DirectoryExists(folder)) {
                if (!EnsureFolder(folder))
                    return;
                written = SaveTextFile(path, text);
            }
            Log((written ? FMessages.Written : FMessages.WriteFailed) + path + "]");
            ++(written ? FCounts.PagesWritten : FCounts.PagesFailed);
            if (page == 1 && FInput.KeepFirstPages)
                FStore.SetValue(site.URL, EscapeLineBreaks(text));
        }
    }

    const TGenerateInput& FInput;
    TRandomSource& FRandom;
    const TLogSink& FLog;
    TGenerateCounts& FCounts;
    const TProgressSink& FProgress;
    TMessages FMessages;
    TSiteList FSites;
    TPageBuilder FBuilder;
    TLinkStoreWriter FStore;
    std::string FStem;
};

} // namespace

void GenerateLinkPages(const TGenerateInput& input, TRandomSource& random, TLightStrings& store,
                       const TLogSink& log, TGenerateCounts* counts,
                       const TProgressSink& progress) {
    TGenerateCounts unused;
    TGenerator generator(input, random, store, log, counts ? *counts : unused, progress);
    generator.Run();
}
