#include "generate/fold_hash.h"

#include "platform/cp932.h"

#include <cstdint>

namespace {

// The character at offset i with its letter case folded the way the comparison folds it: lower
// case onto upper case for ASCII, full-width Latin, Greek and Cyrillic, walking by lead byte; a
// lead byte at the very end stands alone.
std::uint32_t FoldedChar(std::string_view s, std::size_t i, std::size_t& length) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (!IsLeadByte(b) || i + 1 >= s.size()) {
        length = 1;
        return (b >= 'a' && b <= 'z') ? b - 0x20u : b;
    }
    length = 2;
    const std::uint32_t code =
        static_cast<std::uint32_t>(b) << 8 | static_cast<unsigned char>(s[i + 1]);
    if (code >= 0x8281 && code <= 0x829A)
        return code - 0x8281 + 0x8260;
    if (code >= 0x83BF && code <= 0x83D6)
        return code - 0x83BF + 0x839F;
    // Cyrillic small letters skip 0x847F, so they come in two runs.
    if (code >= 0x8470 && code <= 0x847E)
        return code - 0x8470 + 0x8440;
    if (code >= 0x8480 && code <= 0x8491)
        return code - 0x8480 + 0x844F;
    return code;
}

} // namespace

std::size_t FoldedHash(std::string_view text) noexcept {
    // FNV-1a over the folded characters. Equal texts must hash equal; a rare collision only
    // costs one more comparison.
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const std::uint32_t code = FoldedChar(text, i, length);
        hash = (hash ^ (code & 0xFF)) * 1099511628211ull;
        if (length == 2)
            hash = (hash ^ (code >> 8)) * 1099511628211ull;
        i += length;
    }
    return static_cast<std::size_t>(hash);
}
