#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// A set of byte values with a search for the first of them, one table lookup per byte. The
// library's find_first_of calls memchr on the set for every byte of the text, which made line
// scans of large texts cost several times the text itself.
class TByteSet {
public:
    constexpr explicit TByteSet(std::string_view bytes) {
        for (const char b : bytes)
            FIn[static_cast<unsigned char>(b)] = true;
    }

    constexpr bool Contains(char b) const noexcept { return FIn[static_cast<unsigned char>(b)]; }

    // Offset of the first byte of the set at or after from; npos when there is none.
    std::size_t Find(std::string_view text, std::size_t from = 0) const noexcept {
        for (std::size_t i = from; i < text.size(); ++i) {
            if (FIn[static_cast<unsigned char>(text[i])])
                return i;
        }
        return std::string_view::npos;
    }

private:
    std::array<bool, 256> FIn{};
};

// The stops of a line scan: CR, LF, and the zero byte that ends a text.
inline constexpr TByteSet LineStopBytes{std::string_view("\r\n\0", 3)};
