#include "generate/shuffle.h"

#include "text/light_strings.h"

std::string ShuffleLines(std::string_view text, TRandomSource& random) {
    TLightStrings lines("=");
    lines.SetText(text);
    // Exchanging line 0 with itself changes nothing, so the loop stops above it; that spares a
    // draw without changing any outcome.
    for (int i = lines.Count() - 1; i >= 1; --i)
        lines.Exchange(i, random.Below(i + 1));
    return lines.GetText();
}

// Why the drawer and ShuffleLines agree.
//
// ShuffleLines makes n! equally likely choices (j from 0 to i for i = n-1 .. 1, i + 1 choices
// each), and different choices give different orders (the line that ends at place i fixes j),
// so each of the n! orders comes out with probability 1/n!.
//
// The drawer runs the same exchange from the front: at step k it swaps slot k with a slot j
// drawn from k to n-1 and answers the entry now at slot k. Again there are n! equally likely
// choices and each gives a different order, so the orders it draws are uniform as well; its
// first m entries are therefore distributed as the first m lines of ShuffleLines' result, and
// the later entries need never be drawn. Only slots k and j change at step k, and slot k is
// never read again, so the array is kept as the slots j that received another entry.

void TShuffleDrawer::Start(int count) {
    FCount = count < 0 ? 0 : count;
    FDrawn = 0;
    for (const std::uint32_t used : FUsed)
        FMoved[used].Slot = -1;
    FUsed.clear();
}

std::size_t TShuffleDrawer::Home(int slot) const noexcept {
    return static_cast<std::size_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(slot)) * 0x9E3779B97F4A7C15ULL) >>
        FShift);
}

int TShuffleDrawer::Lookup(int slot) const noexcept {
    const std::size_t mask = FMoved.size() - 1;
    for (std::size_t at = Home(slot);; at = (at + 1) & mask) {
        if (FMoved[at].Slot == slot)
            return FMoved[at].Entry;
        if (FMoved[at].Slot < 0)
            return slot;
    }
}

void TShuffleDrawer::Store(int slot, int entry) {
    // Kept at most half full, so a probe meets an empty place soon.
    if (2 * (FUsed.size() + 1) > FMoved.size()) {
        std::vector<TMoved> old(FMoved.size() * 2);
        old.swap(FMoved);
        --FShift;
        FUsed.clear();
        for (const TMoved& moved : old) {
            if (moved.Slot >= 0)
                Store(moved.Slot, moved.Entry);
        }
    }
    const std::size_t mask = FMoved.size() - 1;
    std::size_t at = Home(slot);
    while (FMoved[at].Slot >= 0 && FMoved[at].Slot != slot)
        at = (at + 1) & mask;
    if (FMoved[at].Slot < 0)
        FUsed.push_back(static_cast<std::uint32_t>(at));
    FMoved[at] = {slot, entry};
}

int TShuffleDrawer::Next(TRandomSource& random) {
    const int place = FDrawn++;
    // The last entry has no choice left; like ShuffleLines, no draw is spent on it.
    const int left = FCount - place;
    const int slot = left > 1 ? place + random.Below(left) : place;
    const int entry = Lookup(slot);
    if (slot != place)
        Store(slot, Lookup(place));
    return entry;
}
