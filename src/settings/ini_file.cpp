#include "settings/ini_file.h"

#include "docs/blocks.h"
#include "docs/data_check.h"
#include "docs/text_files.h"
#include "platform/app_folders.h"
#include "platform/casefold.h"
#include "platform/cp932.h"
#include "platform/exe_path.h"
#include "platform/files.h"
#include "text/mbstring.h"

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

bool TZTIniFile::Load() {
    if (!FileExists(FFileName)) {
        return false;
    }
    FText = LoadTextFile(FFileName);
    std::string rest = FText;
    FValues.SetText(CutBeforeMarker(rest, KeyValuesMarker));
    FMultiLine = CutBeforeMarker(rest, MultiLineMarker);
    // The store finds its entries by their blocks, so it is given everything in front of its
    // marker.
    std::string whole = FText;
    FStocker.LoadFromText(CutBeforeMarker(whole, ComponentMarker));
    return true;
}

// The reader cuts the key-value division at the first marker after it and the component text at
// the first component marker; the store looks for each entry's first open and close tags in
// all that stands before that marker. So a value must hold none of those, and the divisions
// that run straight into their marker must not end in half a character.
std::string TZTIniFile::SaveRefusal() {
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
    const std::string field = Sjis("設定ファイルの値「");
    const TDataRules valueRules = rules(KeyValuesMarker, ComponentMarker);
    for (int i = 0; i < FValues.Count(); ++i) {
        const std::string& line = FValues.At(i);
        const TDataCheck check = CheckBlockData(line, valueRules);
        if (!check.Faithful())
            return RefusalMessage(field + line.substr(0, line.find('=')) + Sjis("」"), 0, check);
    }
    const TDataCheck multiLine =
        CheckBlockData(StripLineBreaks(FMultiLine), rules(MultiLineMarker, ComponentMarker));
    if (!multiLine.Faithful())
        return RefusalMessage(Sjis("設定ファイルの複数行の値"), 0, multiLine);
    const TDataRules propRules = rules(ComponentMarker, ComponentMarker);
    for (int i = 0; i < FStocker.Count(); ++i) {
        const TZTCompStockData& entry = FStocker.Item(i);
        if (entry.Kind == skOwnFile)
            continue;
        const TDataCheck check = CheckBlockData(FStocker.ReadProperty(i), propRules);
        if (!check.Faithful())
            return RefusalMessage(field + entry.Key + Sjis("」"), 0, check);
    }
    return {};
}

bool TZTIniFile::Save() {
    if (!SaveRefusal().empty()) {
        errno = EINVAL;
        return false;
    }
    std::string text = StripLineBreaks(FValues.GetText());
    text.append(KeyValuesMarker).append(StripLineBreaks(FMultiLine)).append(MultiLineMarker);
    text.append(StripLineBreaks(FStocker.SaveToText())).append(ComponentMarker);
    return SaveTextFile(FFileName, text);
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
