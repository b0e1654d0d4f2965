#pragma once

#include "generate/fold_hash.h"
#include "text/light_strings.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Fills a TLightStrings exactly as successive SetValue calls would, but finds the entry to
// replace through a hash index instead of scanning every line, so storing one page per site
// stays linear in the number of sites. The lines are kept here and handed over by Finish.
class TLinkStoreWriter {
public:
    // Empties the store; expected is how many values may come (the index is sized for it).
    TLinkStoreWriter(TLightStrings& store, std::size_t expected);
    TLinkStoreWriter(const TLinkStoreWriter&) = delete;
    TLinkStoreWriter& operator=(const TLinkStoreWriter&) = delete;

    void SetValue(std::string_view name, std::string_view value);
    // Moves the lines into the store, as SetValue would have left it.
    void Finish();

private:
    void IndexLine(int index);

    TLightStrings& FStore;
    std::vector<std::string> FLines;
    // Each name, viewed in its line, to the first line that has it.
    std::unordered_map<TFoldedKey, int, TFoldedKeyHash, TFoldedKeyEqual> FIndex;
};
