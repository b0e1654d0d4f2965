#pragma once

#include "platform/casefold.h"

#include <cstddef>
#include <string_view>

// A text with its hash worked out once. Hash tables look at the hashes of their neighbours
// while they search and grow; with a site line as the key, hashing it anew each time would cost
// more than the search itself.
struct TFoldedKey {
    explicit TFoldedKey(std::string_view text) : Text(text), Hash(HashIgnoreCase(text)) {}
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
