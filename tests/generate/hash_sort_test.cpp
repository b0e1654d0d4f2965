#include "generate/hash_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Hashes that share some of their bytes and differ in others, so every pass of the sort moves
// records, a pass is skipped where a byte is the same in all, and equal hashes keep their order.
TEST(HashSort, SortsByHashAndKeepsTheOrderOfEqualHashes) {
    std::mt19937_64 rng(3);
    for (const std::size_t size : {0u, 1u, 2u, 17u, 1000u, 70000u}) {
        for (const std::uint64_t hashMask : {0xFFFFFFFFull, 0x00FF00FFull, 0x3ull, 0x0ull}) {
            std::vector<std::uint64_t> records(size);
            for (std::size_t i = 0; i < size; ++i)
                records[i] = ((rng() & hashMask) << 32) | static_cast<std::uint32_t>(i);
            std::vector<std::uint64_t> expected = records;
            std::stable_sort(
                expected.begin(), expected.end(),
                [](std::uint64_t a, std::uint64_t b) { return RecordHash(a) < RecordHash(b); });
            SortByHash(records);
            ASSERT_EQ(records, expected) << size << " records, mask " << hashMask;
        }
    }
}

TEST(HashSort, EqualTextsIgnoringCaseGetEqualHashes) {
    EXPECT_EQ(RecordHash(HashRecord("http://Example.jp/", 1)),
              RecordHash(HashRecord("HTTP://example.JP/", 2)));
    EXPECT_EQ(RecordIndex(HashRecord("a", 7)), 7u);
    EXPECT_NE(RecordHash(HashRecord("a", 1)), RecordHash(HashRecord("b", 1)));
}

} // namespace
