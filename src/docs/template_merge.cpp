/*
 * Three-way merge of template libraries: the common starting point, this window's version and the
 * version on disk. The result starts as a copy of the disk library, and each template this window
 * holds or has deleted is then compared across the three. Changes made on one side are settled
 * here, and only templates changed differently on both sides go to the resolver.
 */
#include "docs/template_merge.h"

#include <vector>

namespace {

std::string NameOf(const std::string& line, const std::string& separator) {
    return line.substr(0, line.find(separator));
}

// The whole line of the named template, so that a name typed in other letter case counts as a
// change too; nothing when the library has none.
std::optional<std::string> LineOf(const TLightStrings& library, const std::string& name) {
    const int index = library.IndexOfName(name);
    if (index < 0)
        return std::nullopt;
    return library.At(index);
}

std::optional<std::string> ValueOf(const std::optional<std::string>& line,
                                   const std::string& separator) {
    if (!line)
        return std::nullopt;
    const std::size_t at = line->find(separator);
    // Cuts at the first separator, so with "=" the line "A=x=y" gives "x=y". A line without one
    // gives an empty text, which still counts as present, unlike a deleted template.
    return at == std::string::npos ? std::string() : line->substr(at + separator.size());
}

// Brings one template in merged to the given state: no line deletes it, a known name is replaced
// in its place, and a new one goes to the end. Deleting a name that is already absent does
// nothing.
void Apply(TLightStrings& merged, const std::string& name, const std::optional<std::string>& line) {
    const int index = merged.IndexOfName(name);
    if (!line) {
        if (index >= 0)
            merged.Delete(index);
    } else if (index >= 0) {
        merged.Put(index, *line);
    } else {
        merged.Add(*line);
    }
}

} // namespace

std::string FreeTemplateName(const std::string& name, const TLightStrings& a,
                             const TLightStrings& b) {
    // With "Top (2)" in one library and "Top (3)" in the other, "Top" becomes "Top (4)".
    for (int number = 2;; ++number) {
        std::string candidate = name + " (" + std::to_string(number) + ")";
        if (a.IndexOfName(candidate) < 0 && b.IndexOfName(candidate) < 0)
            return candidate;
    }
}

void MergeTemplates(const TLightStrings& base, const TLightStrings& mine, const TLightStrings& disk,
                    const TClashResolver& resolve, TLightStrings& merged) {
    // This one separator splits the lines of all the libraries, so they have to agree on it.
    const std::string& separator = mine.Separator();
    // merged is overwritten before mine and base are read, so it must be a different object from
    // both.
    merged.SetText(disk.GetText());
    // This window's order decides where its new templates go; the templates it deleted follow.
    std::vector<std::string> names;
    for (const TLightStrings* side : {&mine, &base}) {
        for (int i = 0; i < side->Count(); ++i) {
            const std::string& line = side->At(i);
            if (line.find(separator) == std::string::npos)
                continue;
            const std::string name = NameOf(line, separator);
            if (side == &base && mine.IndexOfName(name) >= 0)
                continue;
            names.push_back(name);
        }
    }
    for (const std::string& name : names) {
        const std::optional<std::string> was = LineOf(base, name);
        const std::optional<std::string> now = LineOf(mine, name);
        const std::optional<std::string> there = LineOf(disk, name);
        // Either this window changed nothing, or both sides ended up the same, including both
        // deleting it; merged already holds the disk's state.
        if (now == was || now == there)
            continue;
        // Only this window changed it: was "A=1", disk "A=1", now "A=2" puts "A=2" without asking.
        if (there == was) {
            Apply(merged, name, now);
            continue;
        }
        TTemplateClash clash{name, ValueOf(now, separator), ValueOf(there, separator), {}};
        const bool twoTexts = clash.Mine && clash.Disk;
        // Checked against merged rather than disk, so that names added by earlier clashes in this
        // loop are taken into account.
        if (twoTexts)
            clash.SecondName = FreeTemplateName(name, merged, mine);
        switch (resolve(clash)) {
        case TClashChoice::Mine:
            Apply(merged, name, now);
            break;
        case TClashChoice::Disk:
            break;
        case TClashChoice::Both:
            if (twoTexts)
                merged.Add(clash.SecondName + separator + *clash.Mine);
            else if (clash.Mine)
                Apply(merged, name, now);
            break;
        }
    }
}
