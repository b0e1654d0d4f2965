#pragma once

#include "generate/random.h"

#include <string>
#include <string_view>
#include <unordered_map>

// The text's lines (split at CR LF, lone CR or lone LF) in random order, each followed by CR LF.
// Line i is exchanged with a line j drawn below i, never with itself, so every line leaves its
// place: the order is a random cyclic arrangement.
std::string ShuffleLines(std::string_view text, TRandomSource& random);

// Draws the entries of the same arrangement as ShuffleLines one position at a time, without
// building it: after Start(n), the k-th call of Next gives the original index of the line that
// ShuffleLines would put at position k, with the same distribution. Drawing m entries costs
// O(m) expected time and memory whatever n is, so a page of a few links out of a long list
// costs only those links.
class TCycleDrawer {
public:
    void Start(int count);
    // True once every one of the count entries has been drawn.
    bool Done() const noexcept { return FDrawn >= FCount; }
    // The next entry; only valid while not Done.
    int Next(TRandomSource& random);

private:
    static int Lookup(const std::unordered_map<int, int>& map, int key);

    int FCount = 0;
    int FDrawn = 0;
    // Only touched slots are kept; every absent key maps to itself.
    std::unordered_map<int, int> FPool;
    std::unordered_map<int, int> FChainStartOfEnd;
    std::unordered_map<int, int> FChainEndOfStart;
};
