#pragma once

#include "generate/random.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text's lines (split at CR LF, lone CR or lone LF) in random order, each followed by CR LF.
// From the last line down, line i is exchanged with a line j drawn from 0 to i, itself included:
// every order of the lines is equally likely, so every line is equally likely at every place.
std::string ShuffleLines(std::string_view text, TRandomSource& random);

// Draws the places of a uniformly random order of count entries one at a time, without building
// it: after Start(count), successive calls of Next give the entries at places 0, 1, 2, ... of an
// order with the same law as ShuffleLines gives (each entry is uniform over those not drawn yet).
// Drawing m entries costs O(m) time and memory whatever count is, so a page of a few links out of
// a long list costs only those links; the memory is kept from one Start to the next.
class TShuffleDrawer {
public:
    void Start(int count);
    // True once every one of the count entries has been drawn.
    bool Done() const noexcept { return FDrawn >= FCount; }
    // The next entry; only valid while not Done.
    int Next(TRandomSource& random);

private:
    // The entry in a slot of the virtual array of all entries, which starts as 0, 1, 2, ...; only
    // the slots that received another entry are kept, in a small open-addressing table.
    int Lookup(int slot) const noexcept;
    void Store(int slot, int entry);
    std::size_t Home(int slot) const noexcept;

    struct TMoved {
        int Slot = -1;
        int Entry = 0;
    };
    int FCount = 0;
    int FDrawn = 0;
    std::vector<TMoved> FMoved = std::vector<TMoved>(16);
    std::vector<std::uint32_t> FUsed;
    int FShift = 60;
};
