#include "platform/write_steps.h"

#include <atomic>

namespace {

// Read on every step of every page, so a plain load with no ordering beyond the pointer itself.
std::atomic<TWriteStepHook> Hook{nullptr};

} // namespace

void SetWriteStepHook(TWriteStepHook hook) {
    Hook.store(hook, std::memory_order_release);
}

int AnnounceWriteStep(TWriteStep step, const char* path) {
    const TWriteStepHook hook = Hook.load(std::memory_order_acquire);
    return hook ? hook(step, path) : 0;
}
