#include "generate/shuffle.h"

#include "text/light_strings.h"

std::string ShuffleLines(std::string_view text, TRandomSource& random) {
    TLightStrings lines("=");
    lines.SetText(text);
    for (int i = lines.Count() - 1; i >= 0; --i) {
        const int j = i == 0 ? 0 : random.Below(i);
        lines.Exchange(i, j);
    }
    return lines.GetText();
}

// Why the drawer and ShuffleLines agree.
//
// Let a be the shuffled order, a[k] the original index of the line at position k. ShuffleLines
// makes (n-1)! equally likely choices (j below i for i = n-1 .. 1). Every outcome is a single
// n-cycle k -> a[k]: by induction on n, the first step puts the last line's value at j and
// leaves a[n-1] final, and the remaining steps act on positions 0 .. n-2 as the same
// shuffle of n-1 values, whose cycle is lengthened by splicing n-1 into it. Different choices
// give different outcomes (the value that ends at position i fixes j), and there are exactly
// (n-1)! n-cycles, so every n-cycle comes out with probability 1/(n-1)!.
//
// The drawer builds a uniform n-cycle position by position. After the images of positions
// 0 .. k-1 are fixed, the fixed arrows form c = n-k disjoint chains (a position without an
// arrow yet is a chain end; a value nobody points to yet is a chain start), and position k is
// the end of its chain. The n-cycles that extend these arrows are exactly the cyclic orders of
// the c chains: (c-1)! of them. Choosing a[k] = s for a start s of another chain joins the two
// chains and leaves (c-2)! extensions, the same for every such s; choosing the start of k's own
// chain would close a cycle early and has no extension unless c = 1. So under the uniform
// n-cycle, given the first k entries, a[k] is uniform over the c-1 starts of the other chains
// (and is k's own start when c = 1), which is exactly what Next draws. Multiplying these
// conditional laws gives every prefix its probability under the uniform n-cycle, hence under
// ShuffleLines. For n = 1 both give the identity.
//
// The starts live in a virtual array (pool) of c slots, initially slot i = i: a start is drawn
// from the first c-1 slots, and when that is k's own start the last slot's value takes its
// place, which leaves every other start equally likely; the used start is removed by moving
// the last slot's value into its slot.

void TCycleDrawer::Start(int count) {
    FCount = count < 0 ? 0 : count;
    FDrawn = 0;
    FPool.clear();
    FChainStartOfEnd.clear();
    FChainEndOfStart.clear();
}

int TCycleDrawer::Lookup(const std::unordered_map<int, int>& map, int key) {
    const auto found = map.find(key);
    return found == map.end() ? key : found->second;
}

int TCycleDrawer::Next(TRandomSource& random) {
    const int position = FDrawn++;
    const int starts = FCount - position;
    const int ownStart = Lookup(FChainStartOfEnd, position);
    if (starts <= 1)
        return ownStart;
    const int last = starts - 1;
    int slot = random.Below(last);
    int image = Lookup(FPool, slot);
    if (image == ownStart) {
        slot = last;
        image = Lookup(FPool, last);
    }
    if (slot != last)
        FPool[slot] = Lookup(FPool, last);
    // Joining k's chain to the chain that starts at image: the joint chain starts where k's did
    // and ends where image's did.
    const int end = Lookup(FChainEndOfStart, image);
    FChainStartOfEnd[end] = ownStart;
    FChainEndOfStart[ownStart] = end;
    return image;
}
