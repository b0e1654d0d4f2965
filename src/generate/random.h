#pragma once

#include <cstdint>

// Where the generator gets its chance from. The window owns one seeded once at start-up; tests
// pass a fixed seed, or a scripted source, so every run of a test draws the same pages.
class TRandomSource {
public:
    virtual ~TRandomSource() = default;
    // Uniform in [0, bound); a bound of 1 or less answers 0.
    virtual int Below(int bound) = 0;
};

// Lemire's multiply-and-reject draw of a number uniform in [0, bound) from uniform 32-bit words
// (bound at least 1). The product's high word is the answer; the few low words that would
// favour some answers (fewer than bound of the 2^32) are drawn again, so every answer has
// exactly the same number of words leading to it. Written out rather than left to a standard
// distribution, whose algorithm differs between libraries: a seed must give the same pages on
// every machine.
template <typename TNextWord> std::uint32_t DrawBelow(std::uint32_t bound, TNextWord&& nextWord) {
    std::uint64_t product = std::uint64_t{nextWord()} * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        // 2^32 mod bound, in 32-bit arithmetic.
        const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
        while (low < threshold) {
            product = std::uint64_t{nextWord()} * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

// xoshiro256** (Blackman and Vigna), its state filled from a 64-bit seed by SplitMix64 as its
// authors recommend, so that every seed, 0 included, starts from a well-mixed state. A seed
// gives the same draws everywhere.
class TXoshiroRandom final : public TRandomSource {
public:
    explicit TXoshiroRandom(std::uint64_t seed = 0) { Seed(seed); }
    void Seed(std::uint64_t seed);
    // The next raw 64-bit output.
    std::uint64_t Next() noexcept;
    // Takes one output per word (its high half, the generator's strongest bits); a bound of 1
    // or less answers 0 without drawing.
    int Below(int bound) override;

    // A seed from the clock and the system's entropy source, for the one seeding at start-up:
    // two windows started in the same tick still draw differently.
    static std::uint64_t FreshSeed();

private:
    std::uint64_t FState[4] = {};
};

// One step of SplitMix64: advances state and answers the mixed value.
std::uint64_t SplitMix64(std::uint64_t& state) noexcept;
