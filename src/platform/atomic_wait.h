#pragma once

#include <atomic>
#include <cstdint>

// Sleeping until an atomic word changes, and waking a sleeper, as std::atomic's wait and
// notify_one do. GCC 12's library waits on the word itself only on Linux (a futex); elsewhere
// it parks waiters on a shared pool of condition variables, with which the page writers were
// seen to sleep for ever on Windows. There the word is waited on itself (WaitOnAddress).

// Returns once the word no longer holds old (it may return early; callers look again).
void WaitWhileEqual(const std::atomic<std::uint32_t>& word, std::uint32_t old);
void WakeOne(std::atomic<std::uint32_t>& word);
