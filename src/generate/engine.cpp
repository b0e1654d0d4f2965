#include "generate/engine.h"

#include "docs/text_files.h"
#include "generate/link_store.h"
#include "generate/page_builder.h"
#include "generate/site_list.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "text/light_strings.h"
#include "text/mbstring.h"
#include "text/replace.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <span>
#include <string>

namespace {

constexpr std::string_view RunningFolderTag = "{$RunningFolder}";

struct TMessages {
    std::string FolderFailed = Sjis("フォルダを作成できませんでした\r\n\r\n[");
    std::string Written = Sjis("リンクファイルを書き出しました[");
    std::string WriteFailed = Sjis("リンクファイルの書き出しに失敗しました[");
    std::string NoFolder = Sjis("書き出しフォルダが空のため書き出しませんでした[");
    std::string Row = Sjis("行目]");
};

std::string_view UrlOf(std::string_view line) {
    CutTokenView(line, ",");
    return CutTokenView(line, ",");
}

bool DistinctUrls(const TSiteList& sites, const TLightStrings& store) {
    std::vector<std::string_view> urls;
    urls.reserve(static_cast<std::size_t>(sites.LineCount()));
    for (int line = 0; line < sites.LineCount(); ++line)
        urls.push_back(UrlOf(sites.Line(line)));
    return TLinkStoreWriter::NamesAreDistinct(urls, store.Separator());
}

class TGenerator {
public:
    TGenerator(const TGenerateInput& input, TRandomSource& random, TLightStrings& store,
               const TLogSink& log, TGenerateCounts& counts, const TProgressSink& progress)
        : FInput(input), FRandom(random), FLog(log), FCounts(counts), FProgress(progress),
          FSites(input.SiteList),
          FBuilder(FSites, input.LinkTemplate, input.PageTemplate, input.LinksPerPage),
          FStore(store, static_cast<std::size_t>(FSites.LineCount()), DistinctUrls(FSites, store)),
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
    }

private:
    void Log(const std::string& message) const {
        if (FLog)
            FLog(message);
    }

    bool EnsureFolder(const std::string& folder) {
        if (DirectoryExists(folder) || ForceDirectories(folder))
            return true;
        FMessage.assign(FMessages.FolderFailed).append(folder).append("]");
        Log(FMessage);
        ++FCounts.SitesSkipped;
        return false;
    }

    bool Save(std::string_view page) { return SaveTextFile(FPath, page, FFileText); }

    void RunSite(int line) {
        // The fields as the site line parser cuts them, as views; only the folder is rebuilt.
        std::string_view rest = FSites.Line(line);
        CutTokenView(rest, ",");
        const std::string_view url = CutTokenView(rest, ",");
        CutTokenView(rest, ",");
        const std::string_view rawFolder = CutTokenView(rest, ",");
        if (FInput.MemoryMode) {
            // Every site gets one page, so the pages to come are those of the next lines.
            std::array<int, TPageBuilder::PagesAhead> coming{};
            std::iota(coming.begin(), coming.end(), line + 1);
            const auto known = static_cast<std::size_t>(
                std::clamp(FSites.LineCount() - line - 1, 0, static_cast<int>(coming.size())));
            if (FInput.PagesPerSite > 0)
                FStore.SetEscapedValue(url, FBuilder.Build(line, FRandom,
                                                           std::span(coming).first(known)));
            return;
        }
        FFolder.clear();
        AppendReplaced(FFolder, rawFolder, RunningFolderTag, FInput.RunningFolder, true);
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
        if (FInput.PagesPerSite <= 0) {
            EnsureFolder(folder);
            return;
        }
        FPath.assign(folder).append(FStem);
        const std::size_t base = FPath.size();
        for (int page = 1; page <= FInput.PagesPerSite; ++page) {
            const std::string_view text = FBuilder.Build(line, FRandom);
            FPath.resize(base);
            FPath.append(std::to_string(page)).append(".html");
            bool written = Save(text);
            // The folder is looked at only when the first page cannot be written: on a run over
            // existing folders that saves a look-up per site, and the outcome is the same as
            // making sure of the folder first.
            if (!written && page == 1 && !DirectoryExists(folder)) {
                if (!EnsureFolder(folder))
                    return;
                written = Save(text);
            }
            FMessage.assign(written ? FMessages.Written : FMessages.WriteFailed)
                .append(FPath)
                .append("]");
            Log(FMessage);
            ++(written ? FCounts.PagesWritten : FCounts.PagesFailed);
            if (page == 1 && FInput.KeepFirstPages)
                FStore.SetEscapedValue(url, text);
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
    // Buffers kept from site to site, so a run allocates little beyond what it stores.
    std::string FFolder;
    std::string FPath;
    std::string FFileText;
    std::string FMessage;
};

} // namespace

void GenerateLinkPages(const TGenerateInput& input, TRandomSource& random, TLightStrings& store,
                       const TLogSink& log, TGenerateCounts* counts,
                       const TProgressSink& progress) {
    TGenerateCounts unused;
    TGenerator generator(input, random, store, log, counts ? *counts : unused, progress);
    generator.Run();
}
