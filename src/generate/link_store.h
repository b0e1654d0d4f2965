#pragma once

#include "text/light_strings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Fills a TLightStrings exactly as successive SetValue calls would, but finds the entry to
// replace through a hash index instead of scanning every line, so storing one page per site
// stays linear in the number of sites. Lines go straight into the store, each held once.
class TLinkStoreWriter {
public:
    // Empties the store; expected is how many values may come (room is taken for them). With
    // distinctNames the caller vouches that no two names will match each other (see
    // NamesAreDistinct): every value then adds a line, and no index is kept.
    TLinkStoreWriter(TLightStrings& store, std::size_t expected, bool distinctNames = false);
    TLinkStoreWriter(const TLinkStoreWriter&) = delete;
    TLinkStoreWriter& operator=(const TLinkStoreWriter&) = delete;

    void SetValue(std::string_view name, std::string_view value);
    // SetValue of the page escaped with EscapeLineBreaks, without building the escaped page on
    // its own.
    void SetEscapedValue(std::string_view name, std::string_view page);

    // True when every line these names make gets the name itself as its name (NameIsWhole) and
    // no two of them are equal ignoring case.
    static bool NamesAreDistinct(const std::vector<std::string_view>& names,
                                 std::string_view separator);
    // True when the line a name makes gets the name itself as its name: no separator starts a
    // character in it, and it does not end in half a character, which would take the separator
    // as its trail byte.
    static bool NameIsWhole(std::string_view name, std::string_view separator);

private:
    void Store(std::string_view name);
    std::string_view NameOf(int index) const;
    void IndexLine(int index);
    void Grow();

    struct TSlot {
        std::uint32_t Hash = 0;
        // Line index + 1; 0 marks a free slot.
        std::uint32_t Line = 0;
    };
    TLightStrings& FStore;
    // The line being built, kept from call to call.
    std::string FLine;
    // Open addressing over the names of the lines, as IndexOfName sees them (the first line
    // with a name keeps it); kept at most half full.
    std::vector<TSlot> FSlots;
    std::size_t FUsed = 0;
    bool FDistinct = false;
};
