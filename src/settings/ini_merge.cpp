/*
 * Reconciles three copies of the settings, starting from the disk's and laying over it what
 * differs between mine and base. Both merges walk the names of mine first and then those of base,
 * since a name found only in base is one this window has dropped and has to leave the result too.
 * An optional keeps a missing entry apart from an empty one in the comparisons.
 */
#include "settings/ini_merge.h"

#include "docs/blocks.h"

#include <optional>
#include <vector>

namespace {

// AddBlockNames takes a tag for a block name only when it ends in this, so other "<!--" text
// within a value is passed over.
constexpr std::string_view TagSuffix = "\t_ZTTags_\t";

// Gives the whole line, name included, so a name whose case alone differs between two copies
// counts as a change.
std::optional<std::string> LineOf(const TLightStrings& values, std::string_view name) {
    const int index = values.IndexOfName(name);
    if (index < 0)
        return std::nullopt;
    return values.At(index);
}

// The names of the multi-line blocks, in the order of their open tags.
void AddBlockNames(std::string_view text, std::vector<std::string>& names) {
    const std::string end = std::string(TagSuffix) + "-->";
    for (std::size_t open = text.find("<!--"); open != std::string_view::npos;
         open = text.find("<!--", open + 4)) {
        const std::size_t start = open + 4;
        if (start < text.size() && text[start] == '/')
            continue;
        const std::size_t stop = text.find("-->", start);
        // With no "-->" from here on, no later tag can be complete either.
        if (stop == std::string_view::npos)
            break;
        const std::string_view tag = text.substr(start, stop + 3 - start);
        if (!tag.ends_with(end))
            continue;
        std::string name(tag.substr(0, tag.size() - end.size()));
        bool known = false;
        for (const std::string& seen : names)
            known = known || seen == name;
        if (!known)
            names.push_back(std::move(name));
    }
}

// FindBlock is asked first so that a missing block gives nullopt and not the empty text of an
// empty block.
std::optional<std::string> BlockOf(std::string_view text, const std::string& tag) {
    if (!FindBlock(text, OpenTag(tag), CloseTag(tag)))
        return std::nullopt;
    std::string copy(text);
    return ExtractBlock(copy, tag, false);
}

} // namespace

void MergeSettingValues(const TLightStrings& base, const TLightStrings& mine,
                        const TLightStrings& disk, TLightStrings& merged) {
    merged.SetText(disk.GetText());
    const std::string& separator = mine.Separator();
    for (const TLightStrings* side : {&mine, &base}) {
        for (int i = 0; i < side->Count(); ++i) {
            const std::string& line = side->At(i);
            // A line without the separator has no name to match by; the disk's own such lines
            // stay, those of mine are not carried over.
            if (line.find(separator) == std::string::npos)
                continue;
            const std::string name = line.substr(0, line.find(separator));
            const std::optional<std::string> now = LineOf(mine, name);
            const std::optional<std::string> there = LineOf(merged, name);
            // Skipped when both agree already, or when this window left the line alone and the
            // file has one. With base "A=1" and disk "A=2", mine "A=1" leaves "A=2" and mine "A=3"
            // replaces it; if the disk has no A, mine "A=1" is added.
            if (now == there || (now == LineOf(base, name) && there))
                continue;
            const int index = merged.IndexOfName(name);
            // The file still has the line here, as two missing lines were skipped as equal, so the
            // index is valid.
            if (!now)
                merged.Delete(index);
            else if (index >= 0)
                merged.Put(index, *now);
            else
                merged.Add(*now);
        }
    }
}

std::string MergeMultiLineValues(std::string_view base, std::string_view mine,
                                 std::string_view disk) {
    std::vector<std::string> names;
    AddBlockNames(mine, names);
    AddBlockNames(base, names);
    std::string merged(disk);
    for (const std::string& name : names) {
        const std::string tag = name + std::string(TagSuffix);
        const std::optional<std::string> now = BlockOf(mine, tag);
        const std::optional<std::string> there = BlockOf(merged, tag);
        if (now == there || (now == BlockOf(base, tag) && there))
            continue;
        // The old block is cut before the new one is appended, so the name does not end up with
        // two; a block this window dropped is only cut.
        CutBlock(merged, OpenTag(tag), CloseTag(tag), {}, false);
        if (now)
            merged += WrapBlock(tag, *now);
    }
    return merged;
}
