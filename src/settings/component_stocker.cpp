/*
 * Turns each registered property into a tagged block, or into a file of its own, and puts such
 * text back. Saving goes through ReadProperty and loading through WriteProperty, which reverse
 * each other's conversions, so the two must change together. Blocks are matched by key, not
 * position, so registration order may differ between save and load. Entries must be added before a
 * load, which reaches just those present at that moment. Building the text also writes the own
 * files, so SaveToText touches the disk.
 */
#include "settings/component_stocker.h"

#include "docs/blocks.h"
#include "docs/text_files.h"
#include "platform/app_folders.h"
#include "platform/casefold.h"
#include "platform/files.h"
#include "settings/prop_text.h"
#include "settings/scramble_value.h"
#include "ui/properties.h"

#include <exception>

namespace {

std::string TagOf(const TZTCompStockData& entry) {
    return entry.Key + std::string(PropsTagSuffix);
}

} // namespace

TZTComponentStocker::TZTComponentStocker() : FExeFolder(ExecutableFolder()) {
    SetStockFolder(ConfigFolder());
}

int TZTComponentStocker::Add(QObject* component, std::string_view propName,
                             std::string_view subName, TZTStockKind kind,
                             std::string_view keyName) {
    auto entry = std::make_unique<TZTCompStockData>();
    entry->Component = component;
    entry->PropName = propName;
    entry->SubName = subName;
    entry->Kind = kind;
    // The key is fixed here from the component's present name; renaming the component later does
    // not change where its value is kept.
    entry->Key = StockKey(GetPropertyText(component, "Name"), propName, subName, kind, keyName);
    FItems.push_back(std::move(entry));
    return Count() - 1;
}

std::string TZTComponentStocker::ReadProperty(int index) const {
    try {
        // A negative index turns into a huge unsigned one, so at() throws for it as for one past
        // the end, and the handler answers empty.
        const TZTCompStockData& entry = *FItems.at(static_cast<std::size_t>(index));
        if (entry.Component == nullptr) {
            return {};
        }
        std::string text = GetPropText(entry.Component, entry.PropName, entry.SubName);
        if (entry.Kind == skScrambled) {
            text = ScrambleValue(text, entry.Alphabet, smScramble);
        } else if (entry.Kind == skRunningFolder) {
            // Just the first occurrence is replaced, here and on the way back, so a kept path
            // follows the program to another folder.
            text = ReplaceFirst(text, FExeFolder, RunningFolderMarker);
        }
        return text;
    } catch (const std::exception&) {
        return {};
    }
}

void TZTComponentStocker::WriteProperty(int index, std::string_view text) {
    try {
        const TZTCompStockData& entry = *FItems.at(static_cast<std::size_t>(index));
        if (entry.Component == nullptr) {
            return;
        }
        std::string applied(text);
        if (entry.Kind == skScrambled) {
            // Needs the alphabet the text was scrambled with; an entry's alphabet must not change
            // between save and load.
            applied = ScrambleValue(applied, entry.Alphabet, smUnscramble);
        } else if (entry.Kind == skRunningFolder) {
            applied = ReplaceFirst(applied, RunningFolderMarker, FExeFolder);
        }
        SetPropText(entry.Component, entry.PropName, entry.SubName, applied);
    } catch (const std::exception&) {
        // A kept value that does not fit leaves the property as the form has it.
    }
}

// Own files already written to an earlier folder stay there; later saves and loads look in the new
// one.
void TZTComponentStocker::SetStockFolder(const std::filesystem::path& path) {
    if (!DirectoryExists(path)) {
        ForceDirectories(path);
    }
    FStockFolder = path;
}

std::string TZTComponentStocker::SaveToText() const {
    return SaveToText({}, {});
}

std::string TZTComponentStocker::SaveToText(const std::vector<bool>& refused,
                                            std::string_view oldText) const {
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        const TZTCompStockData& entry = *FItems[static_cast<std::size_t>(i)];
        // Entries past the end of refused count as not refused, which lets the plain overload pass
        // an empty list. With three entries and a list of one, entries 1 and 2 are read afresh.
        if (static_cast<std::size_t>(i) < refused.size() && refused[static_cast<std::size_t>(i)]) {
            std::string old(oldText);
            // Without this test an entry the old text lacks would get an empty block, and the next
            // load would blank its property.
            if (FindBlock(old, OpenTag(TagOf(entry)), CloseTag(TagOf(entry))))
                text.append(WrapBlock(TagOf(entry), ExtractBlock(old, TagOf(entry), false)))
                    .append("\r\n");
            continue;
        }
        const std::string value = ReadProperty(i);
        if (entry.Kind == skOwnFile) {
            // An own file that cannot be written keeps its previous content; the other
            // entries are still kept.
            SaveTextFile(OwnFilePath(FStockFolder, entry.Key), value);
        } else {
            text.append(WrapBlock(TagOf(entry), value)).append("\r\n");
        }
    }
    return text;
}

void TZTComponentStocker::LoadFromText(std::string_view text) {
    std::string source(text);
    // Applied in registration order, so of two entries for the same property the later one wins.
    for (int i = 0; i < Count(); ++i) {
        const TZTCompStockData& entry = *FItems[static_cast<std::size_t>(i)];
        if (entry.Kind == skOwnFile) {
            std::string bytes;
            if (ReadWholeFile(OwnFilePath(FStockFolder, entry.Key), bytes)) {
                WriteProperty(i, ToFileText(bytes));
            }
        } else if (FindOnCharBoundary(source, entry.Key) != std::string::npos) {
            WriteProperty(i, ExtractBlock(source, TagOf(entry), false));
        }
    }
}
