#include "platform/casefold.h"

#include "platform/cp932.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// One character at offset i folded to a comparable code: a single byte stays a byte, a pair
// becomes lead << 8 | trail. Lower case maps onto upper case; a lead byte at the very end stands
// alone. len receives the character's byte length.
std::uint32_t FoldedCharAt(std::string_view s, std::size_t i, std::size_t& len) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (!IsLeadByte(b) || i + 1 >= s.size()) {
        len = 1;
        return (b >= 'a' && b <= 'z') ? b - 0x20u : b;
    }
    len = 2;
    const std::uint32_t code = b << 8 | static_cast<unsigned char>(s[i + 1]);
    if (code >= 0x8281 && code <= 0x829A) // full-width a-z
        return code - 0x8281 + 0x8260;
    if (code >= 0x83BF && code <= 0x83D6) // Greek small letters
        return code - 0x83BF + 0x839F;
    if (code >= 0x8470 && code <= 0x847E) // Cyrillic small letters, before the 0x7F gap
        return code - 0x8470 + 0x8440;
    if (code >= 0x8480 && code <= 0x8491) // the rest of them, after it
        return code - 0x8480 + 0x844F;
    return code;
}

bool MatchesAt(std::string_view text, std::size_t at, std::string_view pattern) {
    if (pattern.size() > text.size() - at)
        return false;
    std::size_t i = 0;
    while (i < pattern.size()) {
        std::size_t pl = 0;
        std::size_t tl = 0;
        const std::uint32_t p = FoldedCharAt(pattern, i, pl);
        // A pattern ending in a lone lead byte matches the first byte of a pair, as an exact
        // search does.
        if (pl == 1 && IsLeadByte(pattern[i])) {
            if (text[at + i] != pattern[i])
                return false;
            ++i;
            continue;
        }
        const std::uint32_t t = FoldedCharAt(text, at + i, tl);
        if (p != t || pl != tl)
            return false;
        i += pl;
    }
    return true;
}

// The next place at or after from where the byte is either of two values (the same value twice
// for a byte without letter case); text.size() when there is none.
std::size_t FindEither(std::string_view text, std::size_t from, unsigned char a, unsigned char b) {
    if (from >= text.size())
        return text.size();
    const std::size_t n = text.size() - from;
    const void* atA = std::memchr(text.data() + from, a, n);
    const std::size_t offsetA =
        atA == nullptr ? text.size()
                       : static_cast<std::size_t>(static_cast<const char*>(atA) - text.data());
    if (a == b)
        return offsetA;
    const void* atB = std::memchr(text.data() + from, b, std::min(n, offsetA - from));
    return atB == nullptr ? offsetA
                          : static_cast<std::size_t>(static_cast<const char*>(atB) - text.data());
}

// A pattern starting with a single-byte character can only match where the text holds that byte
// in either letter case: the search jumps there with memchr and compares only at those places
// that start a character, found by walking forward from the last known character start.
std::size_t FindFromFirstByte(std::string_view text, std::string_view pattern, std::size_t from,
                              unsigned char first) {
    const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
    const auto upper = static_cast<unsigned char>(letter ? (first & ~0x20u) : first);
    const auto lower = static_cast<unsigned char>(letter ? (first | 0x20u) : first);
    std::size_t boundary = from;
    for (std::size_t at = FindEither(text, from, upper, lower);
         at < text.size() && pattern.size() <= text.size() - at;
         at = FindEither(text, at + 1, upper, lower)) {
        while (boundary < at)
            boundary += IsLeadByte(text[boundary]) ? 2 : 1;
        if (boundary == at && MatchesAt(text, at, pattern))
            return at;
    }
    return std::string_view::npos;
}

} // namespace

bool SameTextIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    return MatchesAt(a, 0, b);
}

std::size_t HashIgnoreCase(std::string_view text) noexcept {
    // FNV-1a over the folded characters; a rare collision only costs one more comparison.
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < text.size();) {
        // Single-byte characters, by far the most, fold without the full character test.
        const auto b = static_cast<unsigned char>(text[i]);
        if (!IsLeadByte(b)) {
            hash = (hash ^ ((b >= 'a' && b <= 'z') ? b - 0x20u : b)) * 1099511628211ull;
            ++i;
            continue;
        }
        // Only pairs led by 0x82 to 0x84 hold letters with a case; others are their own fold.
        if ((b < 0x82 || b > 0x84) && i + 1 < text.size()) {
            hash = (hash ^ static_cast<unsigned char>(text[i + 1])) * 1099511628211ull;
            hash = (hash ^ b) * 1099511628211ull;
            i += 2;
            continue;
        }
        std::size_t length = 1;
        const std::uint32_t code = FoldedCharAt(text, i, length);
        hash = (hash ^ (code & 0xFF)) * 1099511628211ull;
        if (length == 2)
            hash = (hash ^ (code >> 8)) * 1099511628211ull;
        i += length;
    }
    return static_cast<std::size_t>(hash);
}

std::size_t FindIgnoreCase(std::string_view text, std::string_view pattern, std::size_t from) {
    if (pattern.empty())
        return std::string_view::npos;
    const auto first = static_cast<unsigned char>(pattern[0]);
    if (!IsLeadByte(first))
        return FindFromFirstByte(text, pattern, from, first);
    for (std::size_t i = from; i < text.size() && pattern.size() <= text.size() - i;) {
        if (MatchesAt(text, i, pattern))
            return i;
        i += IsLeadByte(text[i]) ? 2 : 1;
    }
    return std::string_view::npos;
}

std::size_t FindOnCharBoundary(std::string_view text, std::string_view pattern, std::size_t from) {
    if (pattern.empty())
        return std::string_view::npos;
    // The library's search finds the candidates; walking the characters from the last known
    // boundary up to each candidate tells whether it starts a character. The walk only ever
    // moves forward, so the search stays linear, and long texts without the pattern (escaping a
    // page without TABs) cost one fast scan.
    std::size_t boundary = from;
    for (std::size_t candidate = text.find(pattern, from); candidate != std::string_view::npos;
         candidate = text.find(pattern, boundary)) {
        while (boundary < candidate)
            boundary += IsLeadByte(text[boundary]) ? 2 : 1;
        if (boundary == candidate)
            return candidate;
    }
    return std::string_view::npos;
}
