/*
 * Keeps one line per URL beside a parallel list of URL lengths, so a line can be split without
 * searching it for the separator. The writer empties the store, builds each line in a reused
 * buffer and hands a copy to StoreLine, which appends it or, through a hash table of line indexes,
 * replaces the line whose name matches apart from case. Reading needs no writer: FindStoredPage
 * scans the lines against their recorded lengths, and StoredFirstPage cuts out what follows URL
 * and separator and unescapes it.
 */
#include "generate/link_store.h"

#include "generate/hash_sort.h"
#include "platform/casefold.h"
#include "text/escape.h"

#include <algorithm>
#include <bit>
#include <optional>

void TLinkStore::Clear() {
    TLightStrings::Clear();
    FUrlLengths.clear();
}

// Lines and lengths belong together by index, so both lists have to change hands in one call.
void TLinkStore::Swap(TLinkStore& other) noexcept {
    TLightStrings::Swap(other);
    FUrlLengths.swap(other.FUrlLengths);
}

std::optional<std::size_t> TLinkStore::UrlLength(int index) const {
    if (index < 0 || index >= Count() || static_cast<std::size_t>(index) >= FUrlLengths.size())
        return std::nullopt;
    return FUrlLengths[static_cast<std::size_t>(index)];
}

TLinkStoreWriter::TLinkStoreWriter(TLinkStore& store, std::size_t expected, bool distinctNames)
    : FStore(store), FDistinct(distinctNames) {
    // The index starts empty, so a line left from earlier could never be found and replaced
    // through it.
    FStore.Clear();
    const std::size_t room = std::min<std::size_t>(expected, INT32_MAX);
    FStore.ReserveSlots(static_cast<int>(room));
    FStore.FUrlLengths.reserve(room);
    // Without an index a million stored pages save 16 MB, a good part of what a run needs
    // beyond the pages themselves.
    if (!FDistinct)
        FSlots.resize(std::bit_ceil(std::max<std::size_t>(16, 2 * expected)));
}

bool TLinkStoreWriter::NamesAreDistinct(const std::vector<std::string_view>& names) {
    return AllDifferentIgnoringCase(names.size(), [&names](std::size_t i) { return names[i]; });
}

void TLinkStoreWriter::Grow() {
    std::vector<TSlot> old(FSlots.size() * 2);
    old.swap(FSlots);
    const std::size_t mask = FSlots.size() - 1;
    // Slots move by their kept hash, without reading a line; the names already differ, so the
    // first free slot will do.
    for (const TSlot& slot : old) {
        if (slot.Line == 0)
            continue;
        std::size_t at = slot.Hash & mask;
        while (FSlots[at].Line != 0)
            at = (at + 1) & mask;
        FSlots[at] = slot;
    }
}

// The line replaces the line named name or is added.
void TLinkStoreWriter::StoreLine(std::string_view name, std::string&& line) {
    const auto length = static_cast<std::uint32_t>(name.size());
    // This has to return before the probing below: FSlots is empty in this mode, and the mask
    // would wrap around and index past its end.
    if (FDistinct) {
        FStore.Add(std::move(line));
        FStore.FUrlLengths.push_back(length);
        return;
    }
    const auto hash = static_cast<std::uint32_t>(HashIgnoreCase(name));
    const std::size_t mask = FSlots.size() - 1;
    std::size_t at = hash & mask;
    // At least half the slots are free, so probing ends at a match or at the free slot the new
    // name then takes.
    for (; FSlots[at].Line != 0; at = (at + 1) & mask) {
        const TSlot& slot = FSlots[at];
        const int index = static_cast<int>(slot.Line - 1);
        if (slot.Hash == hash && slot.NameLength == length &&
            SameTextIgnoreCase(std::string_view(FStore.At(index)).substr(0, length), name)) {
            // A match has the same name length, so the slot and the entry in FUrlLengths stay
            // right.
            FStore.Put(index, std::move(line));
            return;
        }
    }
    const int index = FStore.Add(std::move(line));
    FStore.FUrlLengths.push_back(length);
    FSlots[at] = {hash, static_cast<std::uint32_t>(index) + 1, length};
    // With 16 slots the ninth new name gives 18 > 16 and doubles the table to 32.
    if (2 * ++FUsed > FSlots.size())
        Grow();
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
    // An exact-size copy: the store keeps it for the whole run, the buffer its room.
    StoreLine(name, std::string(FLine));
}

void TLinkStoreWriter::MakeEscapedLine(std::string& line, std::string_view name,
                                       std::string_view separator, std::string_view page) {
    line.assign(name).append(separator);
    // The search starts behind the separator, so a CR LF inside the name is left alone.
    const std::size_t valueStart = line.size();
    AppendEscapedLineBreaks(line, page);
    // A CR LF pair can only survive escaping where the CR is the trail byte of a double-byte
    // character; SetValue deletes it all the same.
    if (line.find("\r\n", valueStart) != std::string::npos) {
        // The value is copied out because the line is cut back and refilled in place.
        std::string value = line.substr(valueStart);
        line.resize(valueStart);
        std::size_t from = 0;
        for (std::size_t pair = value.find("\r\n"); pair != std::string::npos;
             pair = value.find("\r\n", from)) {
            line.append(value, from, pair - from);
            from = pair + 2;
        }
        line.append(value, from);
    }
}

void TLinkStoreWriter::SetEscapedValue(std::string_view name, std::string_view page) {
    MakeEscapedLine(FLine, name, FStore.Separator(), page);
    StoreLine(name, std::string(FLine));
}

int FindStoredPage(const TLinkStore& store, std::string_view url) {
    for (int i = 0; i < store.Count(); ++i) {
        // Looking for "?p" passes over a line stored for "?p=2": its first two bytes match, but
        // its length is 4, not 2.
        if (store.UrlLength(i) == url.size() &&
            SameTextIgnoreCase(std::string_view(store.At(i)).substr(0, url.size()), url))
            return i;
    }
    return -1;
}

std::string StoredFirstPage(const TLinkStore& store, std::string_view url) {
    const int index = FindStoredPage(store, url);
    if (index < 0)
        return {};
    // The match proved the stored URL as long as url, so for "?p=2" and the separator "=" the page
    // starts at byte 5.
    return UnescapeLineBreaks(
        std::string_view(store.At(index)).substr(url.size() + store.Separator().size()));
}
