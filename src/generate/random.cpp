#include "generate/random.h"

#include <chrono>

int TMersenneRandom::Below(int bound) {
    if (bound <= 1)
        return 0;
    // The standard distribution rejects the engine's surplus values, so no outcome is favoured
    // however the bound divides 2^64.
    std::uniform_int_distribution<int> draw(0, bound - 1);
    return draw(FEngine);
}

std::uint64_t TMersenneRandom::ClockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}
