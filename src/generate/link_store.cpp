#include "generate/link_store.h"

#include "platform/casefold.h"

#include <utility>

TLinkStoreWriter::TLinkStoreWriter(TLightStrings& store, std::size_t expected) : FStore(store) {
    FStore.Clear();
    // The index views names inside the lines, so the lines must never move: reserving for every
    // value keeps short lines in place, whose text lives inside the string itself.
    FLines.reserve(expected);
    FIndex.reserve(expected);
}

// Indexes the line under its name as IndexOfName sees it: the text before the first separator
// that starts a character. A line without one has no name and is never found; an earlier line
// with the same name keeps the entry, as the first match wins.
void TLinkStoreWriter::IndexLine(int index) {
    const std::string& line = FLines[static_cast<std::size_t>(index)];
    const std::size_t at = FindOnCharBoundary(line, FStore.Separator());
    if (at != std::string::npos)
        FIndex.try_emplace(TFoldedKey(std::string_view(line).substr(0, at)), index);
}

void TLinkStoreWriter::SetValue(std::string_view name, std::string_view value) {
    // The line SetValue builds: name, separator, and the value with its CR LF pairs deleted.
    std::string line;
    line.reserve(name.size() + FStore.Separator().size() + value.size());
    line.append(name).append(FStore.Separator());
    std::size_t from = 0;
    for (std::size_t pair = value.find("\r\n"); pair != std::string_view::npos;
         pair = value.find("\r\n", from)) {
        line.append(value.substr(from, pair - from));
        from = pair + 2;
    }
    line.append(value.substr(from));
    const auto found = FIndex.find(TFoldedKey(name));
    if (found == FIndex.end()) {
        const bool moves = FLines.size() == FLines.capacity();
        FLines.push_back(std::move(line));
        if (!moves) {
            IndexLine(static_cast<int>(FLines.size() - 1));
            return;
        }
        // More values than announced moved the lines: the views are built anew.
        FIndex.clear();
        for (std::size_t i = 0; i < FLines.size(); ++i)
            IndexLine(static_cast<int>(i));
        return;
    }
    // The given name equals a stored one, which holds no separator and ends on a character
    // boundary, so the new line's name is the given name: the entry keeps its place in the
    // index and only its view moves to the new text, letter case and all.
    const int index = found->second;
    auto node = FIndex.extract(found);
    FLines[static_cast<std::size_t>(index)] = std::move(line);
    node.key().Text =
        std::string_view(FLines[static_cast<std::size_t>(index)]).substr(0, name.size());
    FIndex.insert(std::move(node));
}

void TLinkStoreWriter::Finish() {
    FIndex.clear();
    // Room for all lines first, so that Add never has to grow the list on the way; then the
    // capacity successive SetValue calls leave behind: whole steps of 32 lines.
    const int count = static_cast<int>(FLines.size());
    FStore.SetCapacity(count);
    for (std::string& line : FLines)
        FStore.Add(std::move(line));
    FLines.clear();
    constexpr int GrowthStep = 32;
    FStore.SetCapacity((count + GrowthStep - 1) / GrowthStep * GrowthStep);
}
