#include "generate/link_store.h"

#include "generate/hash_sort.h"
#include "platform/casefold.h"
#include "platform/cp932.h"
#include "text/escape.h"

#include <algorithm>
#include <bit>

TLinkStoreWriter::TLinkStoreWriter(TLightStrings& store, std::size_t expected, bool distinctNames)
    : FStore(store), FDistinct(distinctNames) {
    FStore.Clear();
    FStore.ReserveSlots(static_cast<int>(std::min<std::size_t>(expected, INT32_MAX)));
    // Without an index a million stored pages save 16 MB, a good part of what a run needs
    // beyond the pages themselves.
    if (!FDistinct)
        FSlots.resize(std::bit_ceil(std::max<std::size_t>(16, 2 * expected)));
}

bool TLinkStoreWriter::NameIsWhole(std::string_view name, std::string_view separator) {
    std::size_t walk = 0;
    while (walk < name.size())
        walk += IsLeadByte(name[walk]) ? 2 : 1;
    return walk == name.size() && FindOnCharBoundary(name, separator) == std::string_view::npos;
}

bool TLinkStoreWriter::NamesAreDistinct(const std::vector<std::string_view>& names,
                                        std::string_view separator) {
    return std::ranges::all_of(names,
                               [separator](auto name) { return NameIsWhole(name, separator); }) &&
           AllDifferentIgnoringCase(names.size(), [&names](std::size_t i) { return names[i]; });
}

std::string_view TLinkStoreWriter::NameOf(int index) const {
    const std::string& line = FStore.At(index);
    const std::size_t at = FindOnCharBoundary(line, FStore.Separator());
    return at == std::string::npos ? std::string_view{} : std::string_view(line).substr(0, at);
}

void TLinkStoreWriter::Grow() {
    std::vector<TSlot> old(FSlots.size() * 2);
    old.swap(FSlots);
    const std::size_t mask = FSlots.size() - 1;
    for (const TSlot& slot : old) {
        if (slot.Line == 0)
            continue;
        std::size_t at = slot.Hash & mask;
        while (FSlots[at].Line != 0)
            at = (at + 1) & mask;
        FSlots[at] = slot;
    }
}

// Indexes the line under its name as IndexOfName sees it: the text before the first separator
// that starts a character. A line without one has no name and is never found; an earlier line
// with the same name keeps the entry, as the first match wins.
void TLinkStoreWriter::IndexLine(int index) {
    const std::string& line = FStore.At(index);
    if (FindOnCharBoundary(line, FStore.Separator()) == std::string::npos)
        return;
    const std::string_view name = NameOf(index);
    const auto hash = static_cast<std::uint32_t>(HashIgnoreCase(name));
    if (2 * (FUsed + 1) > FSlots.size())
        Grow();
    const std::size_t mask = FSlots.size() - 1;
    std::size_t at = hash & mask;
    for (; FSlots[at].Line != 0; at = (at + 1) & mask) {
        if (FSlots[at].Hash == hash &&
            SameTextIgnoreCase(NameOf(static_cast<int>(FSlots[at].Line - 1)), name))
            return;
    }
    FSlots[at] = {hash, static_cast<std::uint32_t>(index) + 1};
    ++FUsed;
}

// FLine holds the new line; it replaces the first line named name or is added.
void TLinkStoreWriter::Store(std::string_view name) {
    if (FDistinct) {
        FStore.Add(std::string(FLine));
        return;
    }
    const auto hash = static_cast<std::uint32_t>(HashIgnoreCase(name));
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t at = hash & mask; FSlots[at].Line != 0; at = (at + 1) & mask) {
        const int index = static_cast<int>(FSlots[at].Line - 1);
        if (FSlots[at].Hash == hash && SameTextIgnoreCase(NameOf(index), name)) {
            // The given name equals the stored one, which holds no separator and ends on a
            // character boundary, so the new line's name is the given name and hashes the same:
            // the slot stays right.
            FStore.Put(index, std::string(FLine));
            return;
        }
    }
    // An exact-size copy: the store keeps it for the whole run, the buffer its room.
    IndexLine(FStore.Add(std::string(FLine)));
}

void TLinkStoreWriter::SetValue(std::string_view name, std::string_view value) {
    // The line SetValue builds: name, separator, and the value with its CR LF pairs deleted.
    FLine.assign(name).append(FStore.Separator());
    std::size_t from = 0;
    for (std::size_t pair = value.find("\r\n"); pair != std::string_view::npos;
         pair = value.find("\r\n", from)) {
        FLine.append(value.substr(from, pair - from));
        from = pair + 2;
    }
    FLine.append(value.substr(from));
    Store(name);
}

void TLinkStoreWriter::SetEscapedValue(std::string_view name, std::string_view page) {
    FLine.assign(name).append(FStore.Separator());
    const std::size_t valueStart = FLine.size();
    AppendEscapedLineBreaks(FLine, page);
    // A CR LF pair can only survive escaping where the CR is the trail byte of a double-byte
    // character; SetValue deletes it all the same.
    if (FLine.find("\r\n", valueStart) != std::string::npos) {
        std::string value = FLine.substr(valueStart);
        FLine.resize(valueStart);
        std::size_t from = 0;
        for (std::size_t pair = value.find("\r\n"); pair != std::string::npos;
             pair = value.find("\r\n", from)) {
            FLine.append(value, from, pair - from);
            from = pair + 2;
        }
        FLine.append(value, from);
    }
    Store(name);
}
