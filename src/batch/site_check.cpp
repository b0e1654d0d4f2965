/*
 * Looks through a site list and its two templates for what would make a run skip a site, overwrite
 * a page or leave links empty, and gathers every finding instead of stopping at the first. The
 * templates come first, then all lines are parsed into records, and then each line is checked in
 * order. The maps of URLs, folders and names remember the first line that used a key, so a later
 * clash can point back to it.
 */
#include "batch/site_check.h"

#include "batch/url_key.h"
#include "generate/fold_hash.h"
#include "generate/site.h"
#include "generate/site_list.h"
#include "platform/casefold.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/folder_probe.h"

#include <string>
#include <unordered_map>

namespace {

std::string LineRef(int line) {
    return std::to_string(line) + Sjis(" 行目");
}

class TChecker {
public:
    // Keeps a reference to the input, which must outlive the checker.
    explicit TChecker(const TCheckInput& input) : FInput(input), FSites(input.SiteList) {}

    std::vector<TCheckFinding> Run() {
        CheckTemplates();
        const int count = FSites.LineCount();
        // All records are in place before the first check. If the vector grew in between, its
        // strings would move, and the views in FNames would point at freed memory.
        FRecords.reserve(static_cast<std::size_t>(count));
        for (int line = 0; line < count; ++line)
            FRecords.push_back(ParseSiteLine(FSites.Line(line), FInput.RunningFolder));
        for (int line = 0; line < count; ++line)
            CheckLine(line);
        // Hands the findings over without a copy, so a checker serves for one run.
        return std::move(FFindings);
    }

private:
    void Add(int line, TCheckSeverity severity, std::string message) {
        FFindings.push_back({line, severity, std::move(message)});
    }

    void CheckTemplates() {
        if (FindIgnoreCase(FInput.PageTemplate, "{$Links}") == std::string_view::npos)
            Add(0, TCheckSeverity::Error,
                Sjis("ページテンプレートに {$Links} がないため、どのページにもリンクが入りません"));
        if (FindIgnoreCase(FInput.LinkTemplate, "{$URL}") == std::string_view::npos)
            Add(0, TCheckSeverity::Warning,
                Sjis("リンクテンプレートに {$URL} がないため、リンクにサイトの URL が入りません"));
    }

    void CheckLine(int index) {
        const int line = index + 1;
        const TZTTombolaRec& site = FRecords[static_cast<std::size_t>(index)];
        // One finding is enough for an empty line; going on would add a missing URL and a missing
        // folder to it.
        if (FSites.Line(index).empty()) {
            Add(line, TCheckSeverity::Error,
                Sjis(FInput.MemoryMode
                         ? "空行です (URL がありません)"
                         : "空行です (URL も書き出しフォルダもないため飛ばされます)"));
            return;
        }
        if (site.URL.empty())
            Add(line, TCheckSeverity::Error, Sjis("URL がありません"));
        if (!FInput.MemoryMode)
            CheckFolder(line, site.Folder);
        if (!site.URL.empty()) {
            const auto [first, added] = FUrls.emplace(UrlKey(site.URL), line);
            if (!added)
                Add(line, TCheckSeverity::Warning,
                    LineRef(first->second) + Sjis(" と同じ URL です: ") + site.URL);
        }
        if (!site.Name.empty()) {
            const auto [first, added] = FNames.emplace(TFoldedKey(site.Name), line);
            if (!added)
                Add(line, TCheckSeverity::Warning,
                    LineRef(first->second) + Sjis(" と同じサイト名です (大文字小文字を除く): ") +
                        site.Name);
        }
        const int others = FSites.CandidateCount(index);
        // With 4 links per page and 1 other site, 3 links are reported as empty.
        if (others < FInput.LinksPerPage)
            Add(line, TCheckSeverity::Warning,
                Sjis("ほかのサイトが ") + std::to_string(others) + Sjis(" 行しかないため、") +
                    std::to_string(FInput.LinksPerPage - others) +
                    Sjis(" 本のリンクが空になります"));
    }

    void CheckFolder(int line, const std::string& folder) {
        if (folder.empty()) {
            Add(line, TCheckSeverity::Error,
                Sjis("書き出しフォルダが空のため、このサイトは飛ばされます"));
            return;
        }
        // The delimiter makes a folder written with and without it the same key.
        const std::string page = IncludeTrailingPathDelimiter(folder);
        const auto [first, added] = FFolders.emplace(page, line);
        if (!added) {
            Add(line, TCheckSeverity::Error,
                LineRef(first->second) +
                    Sjis(" と同じ書き出しフォルダのため、そのページを上書きします: ") + folder);
            // The first line with this folder has already probed it, so a bad folder is not
            // reported again for each line that shares it.
            return;
        }
        switch (ProbeFolder(page)) {
        case TFolderProbe::NotCreatable:
            Add(line, TCheckSeverity::Error, Sjis("フォルダを作成できません: ") + folder);
            break;
        case TFolderProbe::NotWritable:
            Add(line, TCheckSeverity::Error, Sjis("フォルダに書き込めません: ") + folder);
            break;
        // A folder that does not exist yet but can be created is no finding.
        case TFolderProbe::Writable:
        case TFolderProbe::Creatable:
            break;
        }
    }

    // CheckSiteList's checker is a temporary that ends within its one statement, so the caller's
    // input is still there whenever this is used.
    const TCheckInput& FInput;
    TSiteList FSites;
    std::vector<TZTTombolaRec> FRecords;
    std::vector<TCheckFinding> FFindings;
    std::unordered_map<std::string, int> FUrls;
    std::unordered_map<std::string, int> FFolders;
    // Keys view the names held in FRecords, which stays put once filled.
    std::unordered_map<TFoldedKey, int, TFoldedKeyHash, TFoldedKeyEqual> FNames;
};

} // namespace

std::vector<TCheckFinding> CheckSiteList(const TCheckInput& input) {
    return TChecker(input).Run();
}

std::string FormatFinding(const TCheckFinding& finding) {
    std::string text = finding.Line > 0 ? LineRef(finding.Line) : Sjis("テンプレート");
    text += Sjis(finding.Severity == TCheckSeverity::Error ? ": エラー: " : ": 警告: ");
    return text + finding.Message;
}
