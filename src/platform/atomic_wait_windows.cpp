#include "platform/atomic_wait.h"

#include <windows.h>

// A lock-free atomic word is the word itself, which is what the address wait compares.
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
              std::atomic<std::uint32_t>::is_always_lock_free);

void WaitWhileEqual(const std::atomic<std::uint32_t>& word, std::uint32_t old) {
    while (word.load(std::memory_order_acquire) == old)
        ::WaitOnAddress(const_cast<std::atomic<std::uint32_t>*>(&word), &old, sizeof old, INFINITE);
}

void WakeOne(std::atomic<std::uint32_t>& word) {
    ::WakeByAddressSingle(&word);
}
