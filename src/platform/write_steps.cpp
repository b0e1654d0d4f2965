#include "platform/write_steps.h"

#include <atomic>

namespace {

// Read on every step of every page, so a plain load with no ordering beyond the pointer itself.
std::atomic<TWriteStepHook> Hook{nullptr};
// Bytes left before the cut point, and whether there is one.
std::atomic<std::uint64_t> CutLeft{0};
std::atomic<bool> CutSet{false};

} // namespace

void SetWriteStepHook(TWriteStepHook hook) {
    Hook.store(hook, std::memory_order_release);
}

int AnnounceWriteStep(TWriteStep step, const char* path) {
    const TWriteStepHook hook = Hook.load(std::memory_order_acquire);
    return hook ? hook(step, path) : 0;
}

void SetWriteCutPoint(std::uint64_t bytes) {
    CutLeft.store(bytes, std::memory_order_relaxed);
    CutSet.store(bytes != 0, std::memory_order_release);
}

std::uint64_t TakeWriteAllowance(std::uint64_t wanted) {
    if (!CutSet.load(std::memory_order_acquire))
        return wanted;
    const std::uint64_t left = CutLeft.load(std::memory_order_relaxed);
    const std::uint64_t allowed = wanted < left ? wanted : left;
    CutLeft.store(left - allowed, std::memory_order_relaxed);
    return allowed;
}

bool AtWriteCutPoint() {
    return CutSet.load(std::memory_order_acquire) && CutLeft.load(std::memory_order_relaxed) == 0;
}
