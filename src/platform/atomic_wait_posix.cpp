#include "platform/atomic_wait.h"

void WaitWhileEqual(const std::atomic<std::uint32_t>& word, std::uint32_t old) {
    word.wait(old, std::memory_order_acquire);
}

void WakeOne(std::atomic<std::uint32_t>& word) {
    word.notify_one();
}
