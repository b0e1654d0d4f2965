#pragma once

#include "generate/hash_sort.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A record as HashRecord makes it, for keys compared exactly: a plain hash is cheaper than a
// folded one.
inline std::uint64_t ExactHashRecord(std::string_view key, std::uint32_t index) {
    const std::uint64_t hash = std::hash<std::string_view>{}(key);
    const auto folded = static_cast<std::uint32_t>(hash >> 32) ^ static_cast<std::uint32_t>(hash);
    return (static_cast<std::uint64_t>(folded) << 32) | index;
}

// Which lines repeat an earlier line's key, found as hash_sort finds equal texts: records of
// HashRecord(key, line) (or ExactHashRecord) made in line order, sorted, and keys compared only
// where hashes meet. keyOf(line) gives the key again (a std::string); equal compares two keys. The
// answer pairs each repeating line with the first line of its key, ascending by line.
template <class TKeyOf, class TEqual>
std::vector<std::pair<int, int>> FindEarlierEquals(std::vector<std::uint64_t> records,
                                                   const TKeyOf& keyOf, const TEqual& equal) {
    SortByHash(records);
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
