#pragma once

#include "platform/casefold.h"

#include <cstddef>
#include <string_view>

// Hashing for texts compared with SameTextIgnoreCase: two texts that compare equal hash equal,
// so lists of many lines are grouped in one pass instead of comparing every pair.
std::size_t FoldedHash(std::string_view text) noexcept;

// A text with its hash worked out once. Hash tables look at the hashes of their neighbours
// while they search and grow; with a site line as the key, hashing it anew each time would cost
// more than the search itself.
struct TFoldedKey {
    explicit TFoldedKey(std::string_view text) : Text(text), Hash(FoldedHash(text)) {}
    std::string_view Text;
    std::size_t Hash;
};

struct TFoldedKeyHash {
    std::size_t operator()(const TFoldedKey& key) const noexcept { return key.Hash; }
};

struct TFoldedKeyEqual {
    bool operator()(const TFoldedKey& a, const TFoldedKey& b) const {
        return a.Hash == b.Hash && SameTextIgnoreCase(a.Text, b.Text);
    }
};
