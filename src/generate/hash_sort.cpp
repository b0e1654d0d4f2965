/*
 * Packs a text's case-ignoring hash and its index into one number, and sorts such numbers by the
 * hash half alone, so equal hashes end up side by side in the order they came.
 */
#include "generate/hash_sort.h"

#include "platform/casefold.h"

#include <array>
#include <cstddef>

std::uint64_t HashRecord(std::string_view text, std::uint32_t index) {
    const std::uint64_t hash = HashIgnoreCase(text);
    // Both halves of the hash count: 0x0000000500000003 folds to 5 ^ 3 = 6.
    const auto folded = static_cast<std::uint32_t>(hash >> 32) ^ static_cast<std::uint32_t>(hash);
    return (static_cast<std::uint64_t>(folded) << 32) | index;
}

void SortByHash(std::vector<std::uint64_t>& records) {
    std::vector<std::uint64_t> scratch;
    SortByHash(records, scratch);
}

void SortByHash(std::vector<std::uint64_t>& records, std::vector<std::uint64_t>& scratch) {
    constexpr int Digits = 4;
    constexpr std::size_t Buckets = 256;
    // Every pass's counts come from one read of the records.
    std::array<std::array<std::size_t, Buckets>, Digits> counts{};
    for (const std::uint64_t record : records) {
        for (int d = 0; d < Digits; ++d)
            ++counts[d][(record >> (32 + 8 * d)) & 0xFF];
    }
    std::vector<std::uint64_t>& other = scratch;
    other.resize(records.size());
    // Lowest byte first, as each pass keeps the earlier order among equal bytes; passes only move
    // records, so the counts stay right.
    for (int d = 0; d < Digits; ++d) {
        // A digit that is the same in every record leaves the order as it is.
        if (counts[d][(records.empty() ? 0 : records.front() >> (32 + 8 * d)) & 0xFF] ==
            records.size())
            continue;
        // Each byte value's first place: counts 2, 0, 3 give 0, 2, 2.
        std::array<std::size_t, Buckets> next{};
        for (std::size_t b = 1; b < Buckets; ++b)
            next[b] = next[b - 1] + counts[d][b - 1];
        for (const std::uint64_t record : records)
            other[next[(record >> (32 + 8 * d)) & 0xFF]++] = record;
        // Leaves the result in records, whichever passes are skipped.
        records.swap(other);
    }
}
