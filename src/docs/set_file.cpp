#include "docs/set_file.h"

#include "docs/blocks.h"
#include "docs/data_check.h"
#include "docs/text_files.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "text/light_strings.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr std::string_view SiteTag = "\t_SiteData_\t";
constexpr std::string_view SoftTag = "\t_SoftData_\t";

const std::string& SetFileKey() {
    static const std::string key = Sjis("Vellumo - Quastor 4号VQK_FileType");
    return key;
}

// A whole decimal number with an optional sign, nothing else around it; a number too large
// for any count is still a number and ends up at the nearer limit.
int ParseCount(std::string_view text, int fallback) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return fallback;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        value = std::numeric_limits<int>::max();
    }
    if (negative) {
        value = -value;
    }
    return static_cast<int>(std::clamp<long long>(value, TSetFile::MinCount, TSetFile::MaxCount));
}

void StoreSettings(const TSetFile& setFile, TLightStrings& soft) {
    soft.Clear();
    soft.SetValue("LinkCounts", std::to_string(setFile.LinkCounts));
    soft.SetValue("PageCounts", std::to_string(setFile.PageCounts));
    soft.SetValue("LinkFileName", setFile.LinkFileName);
    soft.SetValue("MemoryMode", setFile.MemoryMode ? "1" : "0");
    soft.SetValue("LinkTempName", setFile.LinkTempName);
    soft.SetValue("PageTempName", setFile.PageTempName);
}

// An absent entry reads as empty: not a number for the counts, off for the mode.
void ApplySettings(const TLightStrings& soft, TSetFile& setFile) {
    setFile.LinkCounts = ParseCount(soft.GetValue("LinkCounts"), TSetFile::DefaultLinkCounts);
    setFile.PageCounts = ParseCount(soft.GetValue("PageCounts"), TSetFile::DefaultPageCounts);
    setFile.LinkFileName = soft.GetValue("LinkFileName");
    setFile.MemoryMode = soft.GetValue("MemoryMode") == "1";
    setFile.LinkTempName = soft.GetValue("LinkTempName");
    setFile.PageTempName = soft.GetValue("PageTempName");
}

// The tags a reader of the site block and of the settings block looks for after each block's
// own open tag; the key block and both open tags are found before any data.
struct TSetFileTags {
    std::string SiteClose = CloseTag(SiteTag);
    std::string SoftOpen = OpenTag(SoftTag);
    std::string SoftClose = CloseTag(SoftTag);
    std::string ContentsClose = CloseTag(ContentsTag);
};

const TSetFileTags& Tags() {
    static const TSetFileTags tags;
    return tags;
}

// The settings as the user knows them, by the label of their control.
std::string FieldOfEntry(std::string_view name) {
    if (name == "LinkFileName")
        return Sjis("書き出しファイル名");
    if (name == "LinkTempName")
        return Sjis("リンクテンプレート名");
    if (name == "PageTempName")
        return Sjis("ページテンプレート名");
    return std::string(name);
}

const std::array<TBlockName, 2>& SetFileBlocks() {
    static const std::array<TBlockName, 2> blocks{
        {{SiteTag, Sjis("サイトリストのブロック")}, {SoftTag, Sjis("設定のブロック")}}};
    return blocks;
}

} // namespace

void ApplyHeldSettings(const TLightStrings& soft, TSetFile& setFile) {
    const auto held = [&soft](std::string_view name) { return soft.IndexOfName(name) >= 0; };
    if (held("LinkCounts"))
        setFile.LinkCounts = ParseCount(soft.GetValue("LinkCounts"), TSetFile::DefaultLinkCounts);
    if (held("PageCounts"))
        setFile.PageCounts = ParseCount(soft.GetValue("PageCounts"), TSetFile::DefaultPageCounts);
    if (held("LinkFileName"))
        setFile.LinkFileName = soft.GetValue("LinkFileName");
    if (held("MemoryMode"))
        setFile.MemoryMode = soft.GetValue("MemoryMode") == "1";
    if (held("LinkTempName"))
        setFile.LinkTempName = soft.GetValue("LinkTempName");
    if (held("PageTempName"))
        setFile.PageTempName = soft.GetValue("PageTempName");
}

TSetFileSalvage SalvageSetFile(const std::filesystem::path& fileName) {
    TSetFileSalvage salvage;
    std::string bytes;
    if (!ReadWholeFile(fileName, bytes)) {
        salvage.Read = ReadFailure(errno);
        return salvage;
    }
    const TKeyedCheck check = CheckKeyedFile(bytes, SetFileKey(), SetFileBlocks());
    salvage.Read = check.Read;
    const std::string contentsClose = CloseTag(ContentsTag);
    const std::string siteOpen = OpenTag(SiteTag);
    const std::string softOpen = OpenTag(SoftTag);
    const std::array<std::string_view, 2> siteStops{softOpen, contentsClose};
    const std::array<std::string_view, 2> softStops{siteOpen, contentsClose};
    const TBlockSalvage site = SalvageBlock(check.Contents, SiteTag, siteStops);
    const TBlockSalvage soft = SalvageBlock(check.Contents, SoftTag, softStops);
    salvage.SiteListFound = site.Found;
    salvage.SiteListWhole = site.Whole;
    salvage.SiteList = ToFileText(site.Data);
    // The editor keeps no line break after the last line.
    if (salvage.SiteList.ends_with("\r\n"))
        salvage.SiteList.resize(salvage.SiteList.size() - 2);
    salvage.SettingsFound = soft.Found;
    salvage.SettingsWhole = soft.Whole;
    TLightStrings settings("=");
    settings.SetText(ToFileText(soft.Data));
    salvage.Settings = settings.GetText();
    salvage.SettingsCount = settings.Count();
    return salvage;
}

std::string SetFileRefusal(const TSetFile& setFile) {
    const TSetFileTags& tags = Tags();
    const TDataCheck site = CheckBlockData(
        setFile.SiteList,
        {{tags.SiteClose, tags.SoftOpen, tags.SoftClose, tags.ContentsClose}, true, false});
    if (!site.Faithful())
        return RefusalMessage(Sjis("サイトリスト"), LineOfOffset(setFile.SiteList, site.Offset),
                              site);
    TLightStrings soft("=");
    StoreSettings(setFile, soft);
    for (int i = 0; i < soft.Count(); ++i) {
        const std::string& line = soft.At(i);
        const std::size_t separator = line.find('=');
        const std::string_view value = std::string_view(line).substr(separator + 1);
        const TDataCheck check =
            CheckBlockData(value, {{tags.SoftClose, tags.ContentsClose}, false, true});
        if (!check.Faithful())
            return RefusalMessage(FieldOfEntry(line.substr(0, separator)), 0, check);
    }
    return {};
}

namespace {

// The data as a string of its own. When it is most of one of the buffers, that buffer becomes
// the string, so that a long site list is never held twice: each allocation of a new large
// buffer costs a page fault for every page it touches.
std::string TakeData(std::string_view data, std::span<std::string* const> buffers) {
    if (data.empty())
        return {};
    const std::less<const char*> before;
    for (std::string* buffer : buffers) {
        const char* const begin = buffer->data();
        const char* const end = begin + buffer->size();
        if (before(data.data(), begin) || before(end, data.data() + data.size()) ||
            data.size() < buffer->size() / 2)
            continue;
        const auto offset = static_cast<std::size_t>(data.data() - begin);
        std::string taken = std::move(*buffer);
        taken.resize(offset + data.size());
        taken.erase(0, offset);
        return taken;
    }
    return std::string(data);
}

// The site list is the one part of a set file that grows large: it is found with the settings
// block in one pass over the contents and taken over from the buffer the file was read into.
bool SetFileOf(const TKeyedView& file, std::span<std::string* const> buffers, TSetFile& setFile,
               TLightStrings* softData) {
    if (!file.KeyMatched) {
        return false;
    }
    TLightStrings ownSoft("=");
    TLightStrings& soft = softData != nullptr ? *softData : ownSoft;
    TSetFile read;
    // Each block is found wherever it stands, in either order.
    constexpr std::array<std::string_view, 2> tags{SiteTag, SoftTag};
    const std::vector<std::optional<TBlockSpan>> blocks = FindBlocks(file.Contents, tags);
    // The settings first: taking the site list's buffer ends every view into it.
    soft.SetText(blocks[1] ? blocks[1]->Data : std::string_view());
    if (blocks[0])
        read.SiteList = TakeData(blocks[0]->Data, buffers);
    ApplySettings(soft, read);
    setFile = std::move(read);
    return true;
}

} // namespace

TFileRead ReadSetFile(const std::filesystem::path& fileName, TSetFile& setFile,
                      TLightStrings* softData) {
    try {
        std::string bytes;
        if (!ReadWholeFile(fileName, bytes))
            return ReadFailure(errno);
        const TKeyedCheck check = CheckKeyedFile(bytes, SetFileKey(), SetFileBlocks());
        if (!check.Read)
            return check.Read;
        std::string lines;
        std::string rest;
        const TKeyedView file = KeyedViewOf(FileTextOf(bytes, lines), SetFileKey(), rest);
        const std::array<std::string*, 3> buffers{&bytes, &lines, &rest};
        SetFileOf(file, buffers, setFile, softData);
        return {};
    } catch (const std::bad_alloc&) {
        return ReadFailure(ENOMEM);
    }
}

TFileRead ParseSetFile(std::string_view bytes, TSetFile& setFile, TLightStrings* softData) {
    const TKeyedCheck check = CheckKeyedFile(bytes, SetFileKey(), SetFileBlocks());
    if (!check.Read)
        return check.Read;
    std::string lines;
    std::string rest;
    const TKeyedView file = KeyedViewOf(FileTextOf(bytes, lines), SetFileKey(), rest);
    const std::array<std::string*, 2> buffers{&lines, &rest};
    SetFileOf(file, buffers, setFile, softData);
    return {};
}

bool WriteSetFile(const std::filesystem::path& fileName, const TSetFile& setFile,
                  TLightStrings* softData) {
    if (!SetFileRefusal(setFile).empty()) {
        errno = EINVAL;
        return false;
    }
    TLightStrings ownSoft("=");
    TLightStrings& soft = softData != nullptr ? *softData : ownSoft;
    StoreSettings(setFile, soft);
    const std::string contents =
        WrapBlock(SiteTag, setFile.SiteList) + WrapBlock(SoftTag, soft.GetText());
    return WriteKeyedFile(fileName, contents, SetFileKey());
}
