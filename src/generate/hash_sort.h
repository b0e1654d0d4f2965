#pragma once

#include "platform/casefold.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Finding equal texts among a million lines: each text's folded hash goes with its index into
// one number, the numbers are sorted, and only texts whose hashes meet are ever compared. The
// sort reads and writes memory in order, where a hash table would be read at random places all
// over a table far larger than the cache.

// A record: the 32-bit folded hash in the high half, the index in the low half.
std::uint64_t HashRecord(std::string_view text, std::uint32_t index);

inline std::uint32_t RecordHash(std::uint64_t record) {
    return static_cast<std::uint32_t>(record >> 32);
}
inline std::uint32_t RecordIndex(std::uint64_t record) {
    return static_cast<std::uint32_t>(record);
}

// Sorts the records by hash, keeping the order of indexes within equal hashes: a radix sort of
// four passes over eight bits each.
void SortByHash(std::vector<std::uint64_t>& records);
// The same with the room the passes write into given: sorts one after another then share it,
// and a million records' room is worth taking only once.
void SortByHash(std::vector<std::uint64_t>& records, std::vector<std::uint64_t>& scratch);

// The records of the count texts that textOf(i) gives, sorted by hash.
template <class TTextOf>
std::vector<std::uint64_t> SortedHashRecords(std::size_t count, const TTextOf& textOf) {
    std::vector<std::uint64_t> records(count);
    for (std::size_t i = 0; i < count; ++i)
        records[i] = HashRecord(textOf(i), static_cast<std::uint32_t>(i));
    SortByHash(records);
    return records;
}

// The end of the run of sorted records that share the hash of records[run].
inline std::size_t HashRunEnd(const std::vector<std::uint64_t>& records, std::size_t run) {
    std::size_t end = run + 1;
    while (end < records.size() && RecordHash(records[end]) == RecordHash(records[run]))
        ++end;
    return end;
}

// True when no two of the count texts that textOf(i) gives are equal ignoring case.
template <class TTextOf> bool AllDifferentIgnoringCase(std::size_t count, const TTextOf& textOf) {
    const std::vector<std::uint64_t> records = SortedHashRecords(count, textOf);
    for (std::size_t run = 0; run < count;) {
        const std::size_t end = HashRunEnd(records, run);
        for (std::size_t j = run; j < end; ++j) {
            for (std::size_t k = j + 1; k < end; ++k) {
                if (SameTextIgnoreCase(textOf(RecordIndex(records[j])),
                                       textOf(RecordIndex(records[k]))))
                    return false;
            }
        }
        run = end;
    }
    return true;
}
