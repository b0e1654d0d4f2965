#pragma once

#include <cstdint>
#include <random>

// Where the generator gets its chance from. The window owns one seeded once at start-up; tests
// pass a fixed seed, or a scripted source, so every run of a test draws the same pages.
class TRandomSource {
public:
    virtual ~TRandomSource() = default;
    // Uniform in [0, bound); a bound of 1 or less answers 0.
    virtual int Below(int bound) = 0;
};

// Mersenne twister with unbiased bounded draws.
class TMersenneRandom final : public TRandomSource {
public:
    explicit TMersenneRandom(std::uint64_t seed = 0) : FEngine(seed) {}
    void Seed(std::uint64_t seed) { FEngine.seed(seed); }
    int Below(int bound) override;

    // A seed taken from the clock, for the one seeding at start-up.
    static std::uint64_t ClockSeed();

private:
    std::mt19937_64 FEngine;
};
