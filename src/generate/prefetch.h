#pragma once

// Asks the memory for a place that will be read soon. Long lists are read at random places;
// asking for several of them before reading any lets their fetches overlap instead of waiting
// for one after the other.
inline void Prefetch([[maybe_unused]] const void* address) noexcept {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#endif
}
