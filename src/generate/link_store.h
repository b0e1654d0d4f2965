#pragma once

#include "text/light_strings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The store of first pages: one line per URL, the URL, the separator and the escaped page, in
// the order the URLs first come. Beside its lines it keeps where each line's URL ends: a URL may
// hold the separator itself ("?p=2"), and a page may begin with anything, so the text of a line
// alone cannot tell "?p" and a page "2=..." from "?p=2" and a page "...".
class TLinkStore : public TLightStrings {
public:
    TLinkStore() : TLightStrings("=") {}

    // Also forgets where the URLs end.
    void Clear();
    void Swap(TLinkStore& other) noexcept;
    // The length of the URL that begins the line; nothing for a line the writer did not store.
    std::optional<std::size_t> UrlLength(int index) const;

private:
    friend class TLinkStoreWriter;
    std::vector<std::uint32_t> FUrlLengths;
};

// Fills the store. A URL is matched whole, ignoring letter case: SetValue would
// take the text before the first separator for the name, and a URL with a query string
// ("?a=b") would then never be found again, and two of them ("?id=1", "?id=2") would share one
// line.
//
// The writer finds the line to replace through a hash index instead of scanning every line, so
// storing one page per site stays linear in the number of sites. Lines go straight into the
// store, each held once.
class TLinkStoreWriter {
public:
    // Empties the store; expected is how many values may come (room is taken for them). With
    // distinctNames the caller vouches that no two names are equal ignoring case (see
    // NamesAreDistinct): every value then adds a line, and no index is kept.
    TLinkStoreWriter(TLinkStore& store, std::size_t expected, bool distinctNames = false);
    TLinkStoreWriter(const TLinkStoreWriter&) = delete;
    TLinkStoreWriter& operator=(const TLinkStoreWriter&) = delete;

    // The value goes in with its CR LF pairs deleted, as SetValue stores values.
    void SetValue(std::string_view name, std::string_view value);
    // SetValue of the page escaped with EscapeLineBreaks, without building the escaped page on
    // its own.
    void SetEscapedValue(std::string_view name, std::string_view page);

    const std::string& Separator() const noexcept { return FStore.Separator(); }
    // The line SetEscapedValue stores, built into line (which keeps its room), so that lines
    // can be made on other threads and stored in order with StoreLine.
    static void MakeEscapedLine(std::string& line, std::string_view name,
                                std::string_view separator, std::string_view page);
    // Stores a line MakeEscapedLine made for the name: it replaces the line of that name or is
    // added.
    void StoreLine(std::string_view name, std::string&& line);

    // True when no two names are equal ignoring case.
    static bool NamesAreDistinct(const std::vector<std::string_view>& names);

private:
    void Grow();

    struct TSlot {
        std::uint32_t Hash = 0;
        // Line index + 1; 0 marks a free slot.
        std::uint32_t Line = 0;
        // The line's name is its first NameLength bytes: the line alone cannot tell, as both
        // names and pages may hold the separator.
        std::uint32_t NameLength = 0;
    };
    TLinkStore& FStore;
    // The line being built, kept from call to call.
    std::string FLine;
    // Open addressing over the names of the lines; kept at most half full.
    std::vector<TSlot> FSlots;
    std::size_t FUsed = 0;
    bool FDistinct = false;
};

// The index of the line the writer stored for the URL, whose URL is the whole of it (letter case
// aside); -1 when there is none.
int FindStoredPage(const TLinkStore& store, std::string_view url);

// The first page stored for the URL as the preview shows it (line breaks unescaped); empty when
// none is stored.
std::string StoredFirstPage(const TLinkStore& store, std::string_view url);
