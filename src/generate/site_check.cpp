#include "generate/site_check.h"

#include "generate/earlier_equal.h"
#include "generate/output_stem.h"
#include "generate/site_list.h"
#include "generate/url_key.h"
#include "platform/casefold.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/folder_identity.h"
#include "platform/folder_names.h"
#include "platform/folder_probe.h"
#include "text/mbstring.h"
#include "text/replace.h"
#include "text/utf8_input.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::string_view RunningFolderTag = "{$RunningFolder}";

// The order of a line's findings: what is wrong with its bytes first, then its fields in order,
// then what it shares with other lines.
enum TRank {
    NulByte,
    NotCp932,
    Utf8,
    Blank,
    NoName,
    NoUrl,
    Folder,
    SameFolder,
    SameUrl,
    SameName,
    ShortOfSites,
    Template
};

// Texts made once: a long list may repeat a finding on every line.
struct TTexts {
    std::string Line = Sjis(" 行目");
    std::string Blank = Sjis(
        "空行です: ほかのサイトのページに中身の空のリンク (<a href=\"\"></a> など) が入ります");
    std::string BlankSkipped = Sjis(" (この行自体は書き出しフォルダがないため飛ばされます)");
    std::string NoName = Sjis("サイト名がありません");
    std::string NoUrl = Sjis("URL がありません");
    std::string NoFolder = Sjis("書き出しフォルダが空のため、このサイトは飛ばされます");
    std::string Spaces =
        Sjis("書き出しフォルダの先頭か末尾に空白があり、空白もフォルダ名になります: [");
    std::string Relative = Sjis("書き出しフォルダが相対パスのため、ページは実行時のフォルダの下に"
                                "書き出されます: ");
    std::string DriveRoot = Sjis("書き出しフォルダがドライブ名なしで \\ から始まるため、ページは"
                                 "実行時のフォルダと同じドライブに書き出されます: ");
    std::string DriveFolder = Sjis("書き出しフォルダがドライブ名のあとに \\ のない相対パスのため、"
                                   "ページはそのドライブの現在のフォルダの下に書き出されます: ");
    std::string Trimmed = Sjis("書き出しフォルダの名前の末尾の点と空白は Windows では取り除かれる"
                               "ため、ページは次のフォルダに書き出されます: ");
    std::string NameStart = Sjis("書き出しフォルダの名前「");
    std::string DotsAndSpaces = Sjis("」は点と空白だけのため、Windows ではフォルダにできません: ");
    std::string Character = Sjis("」には Windows で名前に使えない文字 (: * ? \" < > | や"
                                 "制御文字) があるため、フォルダにできません: ");
    std::string DeviceName = Sjis("」は Windows のデバイス名のため、フォルダにできません: ");
    std::string TooLong =
        Sjis("書き出しフォルダの名前が 255 文字を超えるため、Windows ではフォルダにできません: ");
    std::string NotCreatable = Sjis("フォルダを作成できません: ");
    std::string NotWritable = Sjis("フォルダに書き込めません: ");
    std::string SameFolder = Sjis(" と同じ書き出しフォルダのため、そのページを上書きします: ");
    std::string PageIsFolder = Sjis("ページのパスがフォルダのため、このページは書き出せません: ");
    std::string PageIsLink =
        Sjis("ページのパスがシンボリックリンクのため、このページは書き出しません: ");
    std::string PageIsNoFile =
        Sjis("ページのパスが普通のファイルではないため、このページは書き出せません: ");
    std::string SameUrl = Sjis(" と同じ URL です: ");
    std::string SameName = Sjis(" と同じサイト名です (大文字小文字を除く): ");
    std::string Nul = Sjis("NUL バイト (0x00) があります: ここから後の行はリンク先に選ばれず、"
                           "フォルダやファイルの名前にも使えません");
    std::string NotCp932 = Sjis("CP932 の文字にならないバイト (0x");
    std::string NotCp932End = Sjis(") があります: 後ろのコンマや文字が崩れて読まれます");
    std::string Utf8 = Sjis("サイトリストが UTF-8 で書かれています (CP932 として読むと文字化けし"
                            "ます): CP932 で保存し直すか、UTF-8 として読み込んで変換してください");
};

struct TRankedFinding {
    TCheckFinding Finding;
    TRank Rank;
};

struct TFields {
    std::string_view Name, Url, RawFolder;
    int UrlColumn = 0, FolderColumn = 0;
};

TFields CutFields(std::string_view line) {
    std::string_view work = line;
    const auto column = [&] { return static_cast<int>(line.size() - work.size()) + 1; };
    TFields fields;
    fields.Name = CutTokenView(work, ",");
    fields.UrlColumn = column();
    fields.Url = CutTokenView(work, ",");
    CutTokenView(work, ",");
    fields.FolderColumn = column();
    fields.RawFolder = CutTokenView(work, ",");
    return fields;
}

// A line as one walk over its characters finds it: what CutLineView cuts off the list, its
// fields as CutFields cuts them, and where FindNonCp932 would stop in it: one walk over each line
// of a long list instead of one for each of these.
struct TScannedLine {
    std::string_view Text;
    TFields Fields;
    // Offset of the first byte that is no CP932 character; npos when none.
    std::size_t NotCp932 = std::string_view::npos;
};

// The high bit of each byte of the word that equals c. A byte above one that does may be marked
// falsely, so only the lowest mark counts.
constexpr std::uint64_t BytesEqualTo(std::uint64_t word, char c) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    const std::uint64_t v = word ^ (ones * static_cast<unsigned char>(c));
    return (v - ones) & ~v & (ones * 0x80);
}

// Cuts the line off the front of rest. A lead byte takes the byte after it, whatever it is, as
// the cuts do.
TScannedLine ScanLine(std::string_view& rest, const std::array<bool, 65536>& pairs) {
    constexpr std::size_t npos = std::string_view::npos;
    const char* const bytes = rest.data();
    const std::size_t size = rest.size();
    TScannedLine line;
    std::array<std::size_t, 4> commas;
    commas.fill(npos);
    std::size_t found = 0;
    std::size_t end = size;
    for (std::size_t i = 0; i < size;) {
        if constexpr (std::endian::native == std::endian::little) {
            // Bytes that are neither a comma, a CR nor beyond ASCII go by eight at a time.
            for (; i + 8 <= size; i += 8) {
                std::uint64_t word;
                std::memcpy(&word, bytes + i, 8);
                const std::uint64_t stops = (word & 0x8080808080808080u) | BytesEqualTo(word, ',') |
                                            BytesEqualTo(word, '\r');
                if (stops != 0) {
                    i += static_cast<std::size_t>(std::countr_zero(stops)) / 8;
                    break;
                }
            }
            if (i >= size)
                break;
        }
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r') {
            end = i;
            break;
        }
        if (b == ',') {
            if (found < commas.size())
                commas[found++] = i;
            ++i;
            continue;
        }
        if (b < 0x80) {
            ++i;
            continue;
        }
        // The characters beyond ASCII of a name or a description come in runs.
        do {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (IsLeadByte(c) && i + 1 < size) {
                if (!pairs[c << 8 | static_cast<unsigned char>(bytes[i + 1])] &&
                    line.NotCp932 == npos)
                    line.NotCp932 = i;
                i += 2;
            } else if (c >= 0xA1 && c <= 0xDF) {
                ++i;
            } else {
                if (line.NotCp932 == npos)
                    line.NotCp932 = i;
                ++i;
            }
        } while (i < size && static_cast<unsigned char>(bytes[i]) >= 0x80);
    }
    line.Text = rest.substr(0, end);
    if (end < size) {
        // Whatever stands between the CR and the next LF goes with the line break.
        std::size_t lf = end + 1;
        while (lf < size && bytes[lf] != '\n')
            lf += IsLeadByte(bytes[lf]) ? 2 : 1;
        rest = lf < size ? rest.substr(lf + 1) : std::string_view{};
    } else {
        rest = {};
    }
    const std::string_view text = line.Text;
    const auto field = [&](std::size_t k) {
        const std::size_t start = k == 0 ? 0 : commas[k - 1] + 1;
        return text.substr(start, commas[k] == npos ? npos : commas[k] - start);
    };
    const auto columnAfter = [&](std::size_t comma) {
        return static_cast<int>(comma == npos ? text.size() : comma + 1) + 1;
    };
    TFields& fields = line.Fields;
    fields.Name = field(0);
    fields.UrlColumn = columnAfter(commas[0]);
    fields.Url = commas[0] == npos ? std::string_view{} : field(1);
    fields.FolderColumn = columnAfter(commas[2]);
    fields.RawFolder = commas[2] == npos ? std::string_view{} : field(3);
    return line;
}

// The placeholder is ASCII, and letter case aside only ASCII can match it byte for byte.
bool StartsWithTag(std::string_view text) {
    // As it is nearly always typed, or copied.
    if (text.starts_with(RunningFolderTag))
        return true;
    if (text.size() < RunningFolderTag.size())
        return false;
    for (std::size_t i = 0; i < RunningFolderTag.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        };
        if (lower(text[i]) != lower(RunningFolderTag[i]))
            return false;
    }
    return true;
}

bool HasOuterSpaces(std::string_view field) {
    if (field.empty())
        return false;
    const auto space = [](char c) { return c == ' ' || c == '\x40' || c == '\x81'; };
    if (!space(field.front()) && !space(field.back()))
        return false;
    return TrimSpaces(field).size() != field.size();
}

// Where each line starts, in four bytes a line: a line is cut again when it is needed, which
// costs less than keeping a million of them, and every page of memory a check takes costs
// about as much as reading a page of the list.
class TLineStarts {
public:
    void Reserve(std::size_t lines) { FLow.reserve(lines); }

    // Starts come in ascending order.
    void Add(std::uint64_t start) {
        while (start >> 32 > FWraps.size())
            FWraps.push_back(FLow.size());
        FLow.push_back(static_cast<std::uint32_t>(start));
    }

    std::size_t operator[](std::size_t line) const {
        const auto high =
            static_cast<std::uint64_t>(std::ranges::upper_bound(FWraps, line) - FWraps.begin());
        return static_cast<std::size_t>(high << 32 | FLow[line]);
    }

    std::size_t Count() const { return FLow.size(); }

private:
    std::vector<std::uint32_t> FLow;
    // The first line starting past each further 4 GiB of the list.
    std::vector<std::size_t> FWraps;
};

class TChecker {
public:
    explicit TChecker(const TCheckInput& input)
        : FInput(input), FHasNul(input.SiteList.find('\0') != std::string_view::npos),
          FStem(OutputStemOf(input.OutputStem)) {
        // Room taken once, enough for lines of 16 bytes and more: arrays that grow by doubling
        // copy themselves and, for a moment, take room twice. Pages of the room that stay
        // unused cost no memory.
        const std::size_t lines = input.SiteList.size() / 16 + 1;
        FLineStarts.Reserve(lines);
        for (std::vector<std::uint32_t>* hashes : {&FFolders, &FUrls, &FNames})
            hashes->reserve(lines);
    }

    std::vector<TCheckFinding> Run() {
        CheckTemplates();
        const std::string_view list = FInput.SiteList;
        const std::array<bool, 65536>& pairs = Cp932Pairs();
        for (std::string_view rest = list; !rest.empty();) {
            const auto index = static_cast<int>(FLineStarts.Count());
            FLineStarts.Add(static_cast<std::uint64_t>(rest.data() - list.data()));
            CheckLine(index, ScanLine(rest, pairs));
        }
        if (FFirstNotCp932 > 0 && ReadsAsUtf8(FInput.SiteList)) {
            ReplaceLineFindingsWithUtf8();
        } else {
            AddRepeats();
            // A zero byte cuts every site's candidates short; that finding says why, and
            // counting the sites left would only repeat it on other lines.
            if (!FHasNul && MaySiteBeShortOfOthers())
                AddShortOfSites();
        }
        std::ranges::stable_sort(FFindings, [](const TRankedFinding& a, const TRankedFinding& b) {
            return a.Finding.Line != b.Finding.Line ? a.Finding.Line < b.Finding.Line
                                                    : a.Rank < b.Rank;
        });
        std::vector<TCheckFinding> findings;
        findings.reserve(FFindings.size());
        for (TRankedFinding& f : FFindings)
            findings.push_back(std::move(f.Finding));
        return findings;
    }

private:
    std::string_view Line(int index) const {
        std::string_view rest =
            FInput.SiteList.substr(FLineStarts[static_cast<std::size_t>(index)]);
        return CutLineView(rest);
    }

    static constexpr std::size_t npos = std::string_view::npos;

    void Add(int line, int column, TRank rank, TCheckSeverity severity, std::string message) {
        FFindings.push_back({{line, column, severity, std::move(message)}, rank});
    }

    // A template of blanks and line breaks is taken for one the user forgot to fill in.
    static bool IsBlank(std::string_view text) {
        return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
    }

    void CheckTemplates() {
        const bool holdsLinks = FindIgnoreCase(FInput.PageTemplate, "{$Links}") != npos;
        if (IsBlank(FInput.PageTemplate))
            Add(0, 0, Template, TCheckSeverity::Error,
                Sjis("ページテンプレートが空です。空のページが書き出されます"));
        else if (!holdsLinks)
            Add(0, 0, Template, TCheckSeverity::Error,
                Sjis("ページテンプレートに {$Links} がないため、どのページにもリンクが入りません"));
        if (holdsLinks && IsBlank(FInput.LinkTemplate))
            Add(0, 0, Template, TCheckSeverity::Warning,
                Sjis("リンクテンプレートが空です。ページの {$Links} は空になります"));
        else if (!IsBlank(FInput.LinkTemplate) &&
                 FindIgnoreCase(FInput.LinkTemplate, "{$URL}") == npos)
            Add(0, 0, Template, TCheckSeverity::Warning,
                Sjis("リンクテンプレートに {$URL} がないため、リンクにサイトの URL が入りません"));
    }

    void CheckBytes(int line, const TScannedLine& scanned) {
        const std::string_view text = scanned.Text;
        if (const std::size_t nul = FHasNul ? text.find('\0') : std::string_view::npos;
            nul != std::string_view::npos)
            Add(line, static_cast<int>(nul) + 1, NulByte, TCheckSeverity::Error, FTexts.Nul);
        const std::size_t bad = scanned.NotCp932;
        if (bad == std::string_view::npos)
            return;
        if (FFirstNotCp932 == 0)
            FFirstNotCp932 = line;
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(text[bad]));
        Add(line, static_cast<int>(bad) + 1, NotCp932, TCheckSeverity::Error,
            FTexts.NotCp932 + hex + FTexts.NotCp932End);
    }

    void CheckLine(int index, const TScannedLine& scanned) {
        const int line = index + 1;
        const std::string_view text = scanned.Text;
        if (text.empty()) {
            // Written out, a blank line is a site without a folder, which the run skips and
            // counts as not done: as much an error as any other line without a folder.
            if (FInput.MemoryMode)
                Add(line, 0, Blank, TCheckSeverity::Warning, FTexts.Blank);
            else
                Add(line, 0, Blank, TCheckSeverity::Error, FTexts.Blank + FTexts.BlankSkipped);
            FNames.push_back(0);
            FUrls.push_back(0);
            if (!FInput.MemoryMode)
                FFolders.push_back(0);
            return;
        }
        CheckBytes(line, scanned);
        const TFields& fields = scanned.Fields;
        if (fields.Name.empty()) {
            Add(line, 1, NoName, TCheckSeverity::Warning, FTexts.NoName);
            ++FNamelessLines;
            FNames.push_back(0);
        } else
            FNames.push_back(FoldedKeyHash(fields.Name));
        if (fields.Url.empty()) {
            Add(line, fields.UrlColumn, NoUrl, TCheckSeverity::Warning, FTexts.NoUrl);
            FUrls.push_back(0);
        } else {
            FUrls.push_back(ExactKeyHash(UrlKeyView(FKey, fields.Url)));
        }
        if (!FInput.MemoryMode)
            CheckFolder(index, fields);
    }

    // A site's candidates are at least the lines not equal to its own, and equal lines have
    // equal names: unless one name (or no name) stands on nearly every line, no site of a list
    // longer than the links of a page can be short of others, and the list need not be taken
    // apart as a run takes it.
    bool MaySiteBeShortOfOthers() const {
        int largest = std::max(FNamelessLines, 1);
        std::vector<std::pair<int, int>> firsts(FNameRepeats.size());
        for (std::size_t i = 0; i < FNameRepeats.size(); ++i)
            firsts[i] = {FNameRepeats[i].second, FNameRepeats[i].first};
        std::ranges::sort(firsts);
        for (std::size_t run = 0; run < firsts.size();) {
            std::size_t end = run;
            while (end < firsts.size() && firsts[end].first == firsts[run].first)
                ++end;
            largest = std::max(largest, static_cast<int>(end - run) + 1);
            run = end;
        }
        return static_cast<int>(FLineStarts.Count()) - largest < FInput.LinksPerPage;
    }

    void AddShortOfSites() {
        const TSiteList sites(FInput.SiteList);
        for (int index = 0; index < sites.LineCount(); ++index) {
            const int others = sites.CandidateCount(index);
            if (sites.Line(index).empty() || others >= FInput.LinksPerPage)
                continue;
            Add(index + 1, 0, ShortOfSites, TCheckSeverity::Warning,
                Sjis("ほかのサイトが ") + std::to_string(others) + Sjis(" 行しかないため、") +
                    std::to_string(FInput.LinksPerPage - others) +
                    Sjis(" 本のリンクが空になります"));
        }
    }

    void ExpandFolder(std::string_view rawFolder, std::string& folder) const {
        folder.clear();
        // Nearly every folder is the placeholder and a plain name: no search is needed then.
        if (StartsWithTag(rawFolder) &&
            rawFolder.find('{', RunningFolderTag.size()) == std::string_view::npos) {
            folder.append(FInput.RunningFolder).append(rawFolder.substr(RunningFolderTag.size()));
            return;
        }
        AppendReplaced(folder, rawFolder, RunningFolderTag, FInput.RunningFolder, true);
    }

    void CheckFolder(int index, const TFields& fields) {
        const int line = index + 1;
        ExpandFolder(fields.RawFolder, FFolder);
        if (FFolder.empty()) {
            Add(line, fields.FolderColumn, Folder, TCheckSeverity::Error, FTexts.NoFolder);
            FFolders.push_back(0);
            return;
        }
        const TPathNames names = SystemPathNames(FFolder);
        // The run cannot make such a folder: that alone is what the line needs told.
        if (names.Fault != TNameFault::None) {
            Add(line, fields.FolderColumn, Folder, TCheckSeverity::Error,
                FaultText(names) + FFolder);
            FFolders.push_back(0);
            return;
        }
        // The dots and spaces a name loses are no part of it.
        std::string_view typed = fields.RawFolder;
        if (names.Trimmed)
            typed = typed.substr(0, typed.find_last_not_of(" .") + 1);
        if (HasOuterSpaces(typed))
            Add(line, fields.FolderColumn, Folder, TCheckSeverity::Warning,
                FTexts.Spaces + FFolder + "]");
        const TFolderAnchor anchor = FolderAnchorOf(FFolder);
        if (names.Trimmed || anchor != TFolderAnchor::Absolute)
            AbsoluteFolderPath(FFolder, FCurrentFolder, FLanding);
        if (names.Trimmed)
            Add(line, fields.FolderColumn, Folder, TCheckSeverity::Warning,
                FTexts.Trimmed + FLanding);
        if (anchor != TFolderAnchor::Absolute) {
            const std::string& text = anchor == TFolderAnchor::DriveRoot     ? FTexts.DriveRoot
                                      : anchor == TFolderAnchor::DriveFolder ? FTexts.DriveFolder
                                                                             : FTexts.Relative;
            Add(line, fields.FolderColumn, Folder, TCheckSeverity::Warning, text + FLanding);
        }
        const TFolderIdentity& identity = FIdentifier.Identify(FFolder);
        FFolders.push_back(LineKeyHash(HashFolderIdentity(identity)));
        // Only a folder that exists can hold what stands in a page's way.
        if (identity.Exists())
            CheckPagePaths(line, fields.FolderColumn);
        switch (FProber.Probe(FFolder)) {
        case TFolderProbe::NotCreatable:
            Add(line, fields.FolderColumn, Folder, TCheckSeverity::Error,
                FTexts.NotCreatable + FFolder);
            break;
        case TFolderProbe::NotWritable:
            Add(line, fields.FolderColumn, Folder, TCheckSeverity::Error,
                FTexts.NotWritable + FFolder);
            break;
        case TFolderProbe::Writable:
        case TFolderProbe::Creatable:
            break;
        }
    }

    std::string FaultText(const TPathNames& names) const {
        switch (names.Fault) {
        case TNameFault::DotsAndSpaces:
            return FTexts.NameStart + names.FaultyName + FTexts.DotsAndSpaces;
        case TNameFault::Character:
            return FTexts.NameStart + names.FaultyName + FTexts.Character;
        case TNameFault::DeviceName:
            return FTexts.NameStart + names.FaultyName + FTexts.DeviceName;
        case TNameFault::TooLong:
            return FTexts.TooLong;
        case TNameFault::None:
            break;
        }
        return {};
    }

    // The run writes over a plain file at a page's path, and fails (or refuses) the page on
    // anything else.
    void CheckPagePaths(int line, int column) {
        FPage.assign(FFolder);
        AddTrailingPathDelimiter(FPage);
        FPage.append(FStem);
        const std::size_t base = FPage.size();
        for (int page = 1; page <= FInput.PagesPerSite; ++page) {
            FPage.resize(base);
            FPage.append(std::to_string(page)).append(".html");
            const TPagePathProbe probe = FIdentifier.LookAtPage(FPage);
            if (probe == TPagePathProbe::Writable)
                continue;
            const std::string& text = probe == TPagePathProbe::Folder ? FTexts.PageIsFolder
                                      : probe == TPagePathProbe::Link ? FTexts.PageIsLink
                                                                      : FTexts.PageIsNoFile;
            Add(line, column, Folder, TCheckSeverity::Error, text + FPage);
        }
    }

    // Valid UTF-8 that is not CP932 shows on nearly every line, and fields read from it are
    // mojibake: one finding says it all, at the first line whose bytes give it away and its
    // first character beyond ASCII.
    void ReplaceLineFindingsWithUtf8() {
        std::erase_if(FFindings, [](const TRankedFinding& f) { return f.Finding.Line > 0; });
        FFolders.clear();
        FUrls.clear();
        FNames.clear();
        const std::string_view text = Line(FFirstNotCp932 - 1);
        std::size_t at = 0;
        while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80)
            ++at;
        Add(FFirstNotCp932, static_cast<int>(at) + 1, Utf8, TCheckSeverity::Error, FTexts.Utf8);
    }

    std::string LineRef(int line) const { return std::to_string(line) + FTexts.Line; }

    void AddRepeats() {
        const auto exact = [](const std::string& a, const std::string& b) { return a == b; };
        const auto fieldsOf = [this](int index) { return CutFields(Line(index)); };
        for (const auto& [index, first] : FindEarlierEquals(
                 FFolders,
                 [&](int i) {
                     std::string folder;
                     ExpandFolder(fieldsOf(i).RawFolder, folder);
                     return FIdentifier.Identify(folder).Key();
                 },
                 SameFolderKey, FSearchRoom)) {
            const TFields fields = fieldsOf(index);
            ExpandFolder(fields.RawFolder, FFolder);
            Add(index + 1, fields.FolderColumn, SameFolder, TCheckSeverity::Error,
                LineRef(first + 1) + FTexts.SameFolder + FFolder);
        }
        for (const auto& [index, first] : FindEarlierEquals(
                 FUrls, [&](int i) { return UrlKey(fieldsOf(i).Url); }, exact, FSearchRoom))
            Add(index + 1, 0, SameUrl, TCheckSeverity::Warning,
                LineRef(first + 1) + FTexts.SameUrl + std::string(fieldsOf(index).Url));
        FNameRepeats = FindEarlierEquals(
            FNames, [&](int i) { return std::string(fieldsOf(i).Name); },
            [](const std::string& a, const std::string& b) { return SameTextIgnoreCase(a, b); },
            FSearchRoom);
        for (const auto& [index, first] : FNameRepeats)
            Add(index + 1, 0, SameName, TCheckSeverity::Warning,
                LineRef(first + 1) + FTexts.SameName + std::string(fieldsOf(index).Name));
    }

    const TCheckInput& FInput;
    const bool FHasNul;
    const std::string FStem;
    TLineStarts FLineStarts;
    int FNamelessLines = 0;
    // Each line repeating an earlier line's name, with the first line of that name.
    std::vector<std::pair<int, int>> FNameRepeats;
    TTexts FTexts;
    TFolderProber FProber;
    TFolderIdentifier FIdentifier;
    std::vector<TRankedFinding> FFindings;
    // Each line's key hashes (LineKeyHash, 0 for none); no folders in memory mode.
    std::vector<std::uint32_t> FFolders;
    std::vector<std::uint32_t> FUrls;
    std::vector<std::uint32_t> FNames;
    // What the searches of the three work in, one after another.
    TEarlierEqualsRoom FSearchRoom;
    // The first line with a byte that is not CP932; 0 when none.
    int FFirstNotCp932 = 0;
    std::string FCurrentFolder;
    // Buffers kept from line to line.
    std::string FFolder;
    std::string FLanding;
    std::string FKey;
    std::string FPage;
};

} // namespace

std::vector<TCheckFinding> CheckSiteList(const TCheckInput& input) {
    return TChecker(input).Run();
}

std::string SeverityText(TCheckSeverity severity) {
    return Sjis(severity == TCheckSeverity::Error ? "エラー" : "警告");
}
