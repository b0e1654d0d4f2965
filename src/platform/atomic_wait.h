#pragma once

#include <atomic>
#include <cstdint>

// Sleeping until an atomic word changes, and waking a sleeper, as std::atomic's wait and
// notify_one do, on the word itself: a futex on Linux, WaitOnAddress on Windows. GCC 12's library
// spins and yields before it sleeps, which a thread handing work to others pays for every time,
// and off Linux it parks waiters on a shared pool of condition variables, with which the page
// writers were seen to sleep for ever on Windows.

// Returns once the word no longer holds old.
void WaitWhileEqual(const std::atomic<std::uint32_t>& word, std::uint32_t old);
// Wakes one thread sleeping on the word. It may cost a call into the system even when no thread
// sleeps, so a caller wakes only a sleeper it knows of.
void WakeOne(std::atomic<std::uint32_t>& word);
