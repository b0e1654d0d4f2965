#include "platform/atomic_wait.h"

#ifdef __linux__
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

// A lock-free atomic word is the word itself, which is what the futex compares.
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
              std::atomic<std::uint32_t>::is_always_lock_free);

// The futex itself, without the library's spinning and yielding before it sleeps: the callers
// sleep only when there is nothing to do for a while, and wake a sleeper only when they know of
// one, so every call here is one the work needs.
void WaitWhileEqual(const std::atomic<std::uint32_t>& word, std::uint32_t old) {
    while (word.load(std::memory_order_acquire) == old)
        ::syscall(SYS_futex, &word, FUTEX_WAIT_PRIVATE, old, nullptr, nullptr, 0);
}

void WakeOne(std::atomic<std::uint32_t>& word) {
    ::syscall(SYS_futex, &word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}
#else
void WaitWhileEqual(const std::atomic<std::uint32_t>& word, std::uint32_t old) {
    word.wait(old, std::memory_order_acquire);
}

void WakeOne(std::atomic<std::uint32_t>& word) {
    word.notify_one();
}
#endif
