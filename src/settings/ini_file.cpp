#include "settings/ini_file.h"

#include "docs/blocks.h"
#include "docs/data_check.h"
#include "docs/text_files.h"
#include "platform/app_folders.h"
#include "platform/casefold.h"
#include "platform/cp932.h"
#include "platform/exe_path.h"
#include "platform/files.h"
#include "settings/ini_merge.h"
#include "text/mbstring.h"

#include <array>
#include <cerrno>
#include <vector>

namespace {

constexpr std::string_view KeyValuesMarker = "\t#_ZTDivKeyValues_#\t";
constexpr std::string_view MultiLineMarker = "\t#_ZTDivMultiLine_#\t";
constexpr std::string_view ComponentMarker = "\t#_ZTDivComponent_#\t";
constexpr std::string_view MultiLineTagSuffix = "\t_ZTTags_\t";

// The text before the marker, cut off together with the marker; nothing when the text holds
// no marker.
std::string CutBeforeMarker(std::string& text, std::string_view marker) {
    const std::size_t at = FindOnCharBoundary(text, marker);
    if (at == std::string::npos) {
        return {};
    }
    std::string before = text.substr(0, at);
    text.erase(0, at + marker.size());
    return before;
}

std::string MultiLineTag(std::string_view name) {
    return std::string(name) + std::string(MultiLineTagSuffix);
}

} // namespace

std::filesystem::path SettingsFileName() {
    return ConfigFileNamed(".ini");
}

TZTIniFile::TZTIniFile() : FFileName(SettingsFileName()) {}

int TZTIniFile::RegisterProperty(QObject* control, std::string_view propName, TZTStockKind kind,
                                 std::string_view keyName) {
    return FStocker.Add(control, propName, {}, kind, keyName);
}

namespace {

// Whole when the three markers stand in their order and every registered entry's block in front
// of the component marker has both its tags; the file written here always ends so.
TFileRead SettingsDamage(std::string_view bytes, TZTComponentStocker& stocker) {
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    // Found as the reader cuts them: each division's marker after the one before it, the
    // component marker anywhere.
    const std::size_t keyValues = FindOnCharBoundary(text, KeyValuesMarker);
    std::size_t multiLine = std::string::npos;
    if (keyValues != std::string::npos) {
        const std::size_t after = keyValues + KeyValuesMarker.size();
        multiLine = FindOnCharBoundary(text.substr(after), MultiLineMarker);
        if (multiLine != std::string::npos)
            multiLine += after;
    }
    const std::size_t component = FindOnCharBoundary(text, ComponentMarker);
    if (multiLine == std::string::npos || component == std::string::npos || component < multiLine)
        return DamagedAt(text, Sjis("設定ファイル"), TDamageKind::NoEndTag, 0);
    std::vector<std::string> tags;
    for (int i = 0; i < stocker.Count(); ++i) {
        if (stocker.Item(i).Kind != skOwnFile)
            tags.push_back(stocker.Item(i).Key + std::string(PropsTagSuffix));
    }
    std::vector<TBlockName> blocks;
    for (const std::string& tag : tags)
        blocks.push_back({tag, Sjis("設定「") + tag.substr(0, tag.size() - PropsTagSuffix.size()) +
                                   Sjis("」のブロック")});
    return BlockDamage(text, text.substr(0, component), 0, blocks);
}

} // namespace

void TZTIniFile::RememberBase() {
    FBaseValues.SetText(FValues.GetText());
    FBaseMultiLine = FMultiLine;
    FBaseProps.clear();
    for (int i = 0; i < FStocker.Count(); ++i)
        FBaseProps.push_back(FStocker.ReadProperty(i));
}

bool TZTIniFile::Load() {
    const bool found = LoadFile();
    RememberBase();
    return found;
}

bool TZTIniFile::LoadFile() {
    FLoadProblem = {};
    FBackupName.clear();
    FKept = false;
    if (!FileExists(FFileName)) {
        // A folder in the file's place is no settings file, but nothing may be saved over it.
        if (DirectoryExists(FFileName)) {
            FLoadProblem = ReadFailure(EISDIR);
            FKept = true;
        }
        return false;
    }
    std::string bytes;
    if (!ReadWholeFile(FFileName, bytes)) {
        FLoadProblem = ReadFailure(errno);
        FKept = true;
        FText = std::string(FileLoadErrorMarker);
        return true;
    }
    FLoadProblem = SettingsDamage(bytes, FStocker);
    if (FLoadProblem.State == TReadState::Damaged) {
        // Its bytes are kept under the backup name before a save may write a fresh file.
        FKept = !BackupFile(FFileName, &FBackupName);
        if (FKept)
            FBackupName.clear();
        FText.clear();
        return true;
    }
    FText = ToFileText(bytes);
    std::string rest = FText;
    FValues.SetText(CutBeforeMarker(rest, KeyValuesMarker));
    FMultiLine = CutBeforeMarker(rest, MultiLineMarker);
    // The store finds its entries by their blocks, so it is given everything in front of its
    // marker.
    std::string whole = FText;
    FStocker.LoadFromText(CutBeforeMarker(whole, ComponentMarker));
    return true;
}

struct TZTIniFile::TRefused {
    std::string Message;
    std::vector<bool> Values;
    bool MultiLine = false;
    std::vector<bool> Props;
};

// The reader cuts the key-value division at the first marker after it and the component text at
// the first component marker; the store looks for each entry's first open and close tags in
// all that stands before that marker. So a value must hold none of those, and the divisions
// that run straight into their marker must not end in half a character.
TZTIniFile::TRefused TZTIniFile::FindRefused() {
    TRefused refused;
    std::vector<std::string> propTags;
    for (int i = 0; i < FStocker.Count(); ++i) {
        const TZTCompStockData& entry = FStocker.Item(i);
        if (entry.Kind != skOwnFile) {
            const std::string tag = entry.Key + std::string(PropsTagSuffix);
            propTags.push_back(OpenTag(tag));
            propTags.push_back(CloseTag(tag));
        }
    }
    const auto rules = [&propTags](std::string_view marker, std::string_view second) {
        TDataRules made{{marker, second}, true, false};
        made.Tags.insert(made.Tags.end(), propTags.begin(), propTags.end());
        return made;
    };
    const auto note = [&refused](std::string message) {
        if (refused.Message.empty())
            refused.Message = std::move(message);
    };
    const std::string field = Sjis("設定ファイルの値「");
    const TDataRules valueRules = rules(KeyValuesMarker, ComponentMarker);
    refused.Values.resize(static_cast<std::size_t>(FValues.Count()));
    for (int i = 0; i < FValues.Count(); ++i) {
        const std::string& line = FValues.At(i);
        const TDataCheck check = CheckBlockData(line, valueRules);
        if (!check.Faithful()) {
            refused.Values[static_cast<std::size_t>(i)] = true;
            note(RefusalMessage(field + line.substr(0, line.find('=')) + Sjis("」"), 0, check));
        }
    }
    const TDataCheck multiLine =
        CheckBlockData(StripLineBreaks(FMultiLine), rules(MultiLineMarker, ComponentMarker));
    if (!multiLine.Faithful()) {
        refused.MultiLine = true;
        note(RefusalMessage(Sjis("設定ファイルの複数行の値"), 0, multiLine));
    }
    const TDataRules propRules = rules(ComponentMarker, ComponentMarker);
    refused.Props.resize(static_cast<std::size_t>(FStocker.Count()));
    for (int i = 0; i < FStocker.Count(); ++i) {
        const TZTCompStockData& entry = FStocker.Item(i);
        if (entry.Kind == skOwnFile)
            continue;
        const TDataCheck check = CheckBlockData(FStocker.ReadProperty(i), propRules);
        if (!check.Faithful()) {
            refused.Props[static_cast<std::size_t>(i)] = true;
            note(RefusalMessage(field + entry.Key + Sjis("」"), 0, check));
        }
    }
    return refused;
}

std::string TZTIniFile::SaveRefusal() {
    return FindRefused().Message;
}

namespace {

// The three divisions of a settings text, cut as Load cuts them.
struct TSettingsParts {
    TLightStrings Values{"="};
    std::string MultiLine;
    std::string Props;
};

void SplitSettings(const std::string& text, TSettingsParts& parts) {
    std::string rest = text;
    parts.Values.SetText(CutBeforeMarker(rest, KeyValuesMarker));
    parts.MultiLine = CutBeforeMarker(rest, MultiLineMarker);
    std::string whole = text;
    parts.Props = CutBeforeMarker(whole, ComponentMarker);
}

} // namespace

bool TZTIniFile::Save() {
    if (FKept) {
        errno = EACCES;
        return false;
    }
    const TRefused refused = FindRefused();
    // A refused value counts as unchanged, so the file keeps what it holds for it.
    TLightStrings mine("=");
    for (int i = 0; i < FValues.Count(); ++i) {
        const std::string& line = FValues.At(i);
        if (!refused.Values[static_cast<std::size_t>(i)]) {
            mine.Add(line);
        } else if (const int was = FBaseValues.IndexOfName(line.substr(0, line.find('=')));
                   was >= 0) {
            mine.Add(FBaseValues.At(was));
        }
    }
    const std::string& mineMultiLine = refused.MultiLine ? FBaseMultiLine : FMultiLine;
    TSettingsParts disk;
    std::vector<bool> keep = refused.Props;
    bool merge = false;
    if (FileExists(FFileName)) {
        std::string bytes;
        if (!ReadWholeFile(FFileName, bytes))
            return false;
        if (SettingsDamage(bytes, FStocker).State == TReadState::Damaged) {
            // Its bytes stay whole under the backup name; this window's values go in its place.
            if (!BackupFile(FFileName))
                return false;
        } else {
            SplitSettings(ToFileText(bytes), disk);
            merge = true;
        }
    }
    TLightStrings values("=");
    std::string multiLine;
    if (merge) {
        MergeSettingValues(FBaseValues, mine, disk.Values, values);
        multiLine = MergeMultiLineValues(FBaseMultiLine, mineMultiLine, disk.MultiLine);
        for (int i = 0; i < FStocker.Count(); ++i) {
            const TZTCompStockData& entry = FStocker.Item(i);
            const std::string tag = entry.Key + std::string(PropsTagSuffix);
            const auto at = static_cast<std::size_t>(i);
            if (entry.Kind != skOwnFile && at < FBaseProps.size() &&
                FStocker.ReadProperty(i) == FBaseProps[at] &&
                FindBlock(disk.Props, OpenTag(tag), CloseTag(tag)))
                keep[at] = true;
        }
    } else {
        values.SetText(mine.GetText());
        multiLine = mineMultiLine;
    }
    std::string text = StripLineBreaks(values.GetText());
    text.append(KeyValuesMarker).append(StripLineBreaks(multiLine)).append(MultiLineMarker);
    text.append(StripLineBreaks(FStocker.SaveToText(keep, disk.Props))).append(ComponentMarker);
    const bool written = SaveTextFile(FFileName, text);
    if (written)
        RememberBase();
    if (written && !refused.Message.empty()) {
        errno = EINVAL;
        return false;
    }
    return written;
}

void TZTIniFile::SetValue(std::string_view name, std::string_view value) {
    const int index = FValues.IndexOfName(name);
    if (index >= 0) {
        FValues.Delete(index);
    }
    if (value.find_first_of("\r\n") == std::string_view::npos) {
        FValues.SetValue(name, value);
        return;
    }
    const std::string tag = MultiLineTag(name);
    CutBlock(FMultiLine, "<!--" + tag + "-->", "<!--/" + tag + "-->", {}, false);
    FMultiLine += WrapBlock(tag, value);
}

std::string TZTIniFile::GetValue(std::string_view name) const {
    if (FValues.IndexOfName(name) >= 0) {
        return FValues.GetValue(name);
    }
    std::string multiLine = FMultiLine;
    return ExtractBlock(multiLine, MultiLineTag(name), false);
}
