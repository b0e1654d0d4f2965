#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Letter case, as the system ignores it: ASCII letters, full-width Latin letters and the Greek
// and Cyrillic letters of CP932 fold; widths and kana never do. Comparisons walk characters
// (a lead byte takes its follower), so a trail byte never matches on its own.

// Equal when both texts have the same characters after folding.
bool SameTextIgnoreCase(std::string_view a, std::string_view b);

// A hash that agrees with SameTextIgnoreCase: texts that compare equal hash equal, so many
// lines can be grouped in one pass instead of comparing every pair.
std::size_t HashIgnoreCase(std::string_view text) noexcept;

// Byte offset (0-based) of the first occurrence of pattern in text at or after byte offset
// from, starting on a character boundary and compared ignoring case; npos when none.
// An empty pattern is not searched for: the answer is npos.
std::size_t FindIgnoreCase(std::string_view text, std::string_view pattern, std::size_t from = 0);

// Byte offset of the first exact (case-sensitive) occurrence starting on a character boundary.
std::size_t FindOnCharBoundary(std::string_view text, std::string_view pattern,
                               std::size_t from = 0);
