#include "generate/random.h"

#include <chrono>
#include <random>

namespace {

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) noexcept {
    return (x << k) | (x >> (64 - k));
}

} // namespace

std::uint64_t SplitMix64(std::uint64_t& state) noexcept {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

void TXoshiroRandom::Seed(std::uint64_t seed) {
    for (std::uint64_t& word : FState)
        word = SplitMix64(seed);
}

std::uint64_t TXoshiroRandom::Next() noexcept {
    const std::uint64_t result = RotateLeft(FState[1] * 5, 7) * 9;
    const std::uint64_t t = FState[1] << 17;
    FState[2] ^= FState[0];
    FState[3] ^= FState[1];
    FState[1] ^= FState[2];
    FState[0] ^= FState[3];
    FState[2] ^= t;
    FState[3] = RotateLeft(FState[3], 45);
    return result;
}

int TXoshiroRandom::Below(int bound) {
    if (bound <= 1)
        return 0;
    return static_cast<int>(DrawBelow(static_cast<std::uint32_t>(bound),
                                      [this] { return static_cast<std::uint32_t>(Next() >> 32); }));
}

std::uint64_t TXoshiroRandom::FreshSeed() {
    std::uint64_t seed =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    seed ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
            << 17;
    // Without an entropy source (a bare container, a locked-down system) the clock alone has to
    // do; the window must start all the same.
    try {
        std::random_device device;
        seed ^= (std::uint64_t{device()} << 32) ^ device();
    } catch (...) {
    }
    // Mixed once more so that seeds of nearby ticks do not start from related states.
    return SplitMix64(seed);
}
