#pragma once

#include "generate/hash_sort.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A line's key as FindEarlierEquals takes it: 32 bits of its hash, never 0, which stands for a
// line without a key.
inline std::uint32_t LineKeyHash(std::uint64_t hash) {
    const auto folded = static_cast<std::uint32_t>(hash >> 32) ^ static_cast<std::uint32_t>(hash);
    return folded != 0 ? folded : 1;
}

// For keys compared exactly: a plain hash is cheaper than a folded one.
inline std::uint32_t ExactKeyHash(std::string_view key) {
    return LineKeyHash(std::hash<std::string_view>{}(key));
}

// For keys compared ignoring case.
inline std::uint32_t FoldedKeyHash(std::string_view key) {
    return LineKeyHash(HashIgnoreCase(key));
}

// What FindEarlierEquals works in, kept from one call to the next: every page a call takes
// new costs about as much as reading a page of the list.
struct TEarlierEqualsRoom {
    std::vector<std::uint64_t> Seen;
    std::vector<std::uint64_t> Twice;
    std::vector<std::uint64_t> Records;
    std::vector<std::uint64_t> Sorted;
};

// Which lines repeat an earlier line's key. hashes[line] is the LineKeyHash of the line's key, or
// 0 for a line without one. Most keys of a list differ, and a line whose hash no other line has
// needs no more than two bits of a table: the others become records of HashRecord's form,
// sorted, and keys are compared only where hashes meet. keyOf(line) gives the key again (a
// std::string); equal compares two keys, and equal keys must have equal hashes. The answer pairs
// each repeating line with the first line of its key, ascending by line.
template <class TKeyOf, class TEqual>
std::vector<std::pair<int, int>> FindEarlierEquals(const std::vector<std::uint32_t>& hashes,
                                                   const TKeyOf& keyOf, const TEqual& equal,
                                                   TEarlierEqualsRoom& room) {
    // Eight slots a line: when every key differs, about one line in nine shares its slot.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(hashes.size() * 8, 64));
    const auto slotOf = [slots](std::uint32_t hash) { return hash & (slots - 1); };
    const auto bitOf = [](std::size_t slot) { return std::uint64_t{1} << (slot % 64); };
    room.Seen.assign(slots / 64, 0);
    room.Twice.assign(slots / 64, 0);
    for (const std::uint32_t hash : hashes) {
        if (hash == 0)
            continue;
        const std::size_t slot = slotOf(hash);
        room.Twice[slot / 64] |= room.Seen[slot / 64] & bitOf(slot);
        room.Seen[slot / 64] |= bitOf(slot);
    }
    std::vector<std::uint64_t>& records = room.Records;
    records.clear();
    for (std::size_t line = 0; line < hashes.size(); ++line) {
        const std::uint32_t hash = hashes[line];
        if (hash != 0 && (room.Twice[slotOf(hash) / 64] & bitOf(slotOf(hash))) != 0)
            records.push_back(static_cast<std::uint64_t>(hash) << 32 | line);
    }
    SortByHash(records, room.Sorted);
    std::vector<std::pair<int, int>> found;
    std::vector<std::string> keys;
    for (std::size_t run = 0; run < records.size();) {
        const std::size_t end = HashRunEnd(records, run);
        if (end - run > 1) {
            keys.clear();
            for (std::size_t j = run; j < end; ++j)
                keys.push_back(keyOf(static_cast<int>(RecordIndex(records[j]))));
            // The sort keeps lines of one hash in line order, so the first equal key is the
            // earliest line.
            for (std::size_t j = 1; j < keys.size(); ++j) {
                for (std::size_t k = 0; k < j; ++k) {
                    if (!equal(keys[k], keys[j]))
                        continue;
                    found.emplace_back(static_cast<int>(RecordIndex(records[run + j])),
                                       static_cast<int>(RecordIndex(records[run + k])));
                    break;
                }
            }
        }
        run = end;
    }
    std::ranges::sort(found);
    return found;
}
