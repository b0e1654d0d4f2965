#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Up to three byte values (repeat one for fewer) with a search for the first of them that tests
// eight bytes at a time: each word is xored with every value repeated eight times, and a zero
// byte in any result marks a find. Line scans over large texts and the field cuts of every link
// spend their time here; a byte-by-byte scan, or find_first_of calling memchr on the set for
// every byte, made them cost several times the text itself.
class TByteTrio {
public:
    constexpr TByteTrio(char a, char b, char c) noexcept
        : FA(Spread(a)), FB(Spread(b)), FC(Spread(c)) {}

    constexpr bool Contains(char x) const noexcept {
        const auto b = static_cast<unsigned char>(x);
        return b == (FA & 0xFF) || b == (FB & 0xFF) || b == (FC & 0xFF);
    }

    // Offset of the first byte of the set at or after from; npos when there is none.
    std::size_t Find(std::string_view text, std::size_t from = 0) const noexcept {
        std::size_t i = from;
        if constexpr (std::endian::native == std::endian::little) {
            for (; i + sizeof(std::uint64_t) <= text.size(); i += sizeof(std::uint64_t)) {
                std::uint64_t word;
                std::memcpy(&word, text.data() + i, sizeof word);
                const std::uint64_t marks =
                    ZeroBytes(word ^ FA) | ZeroBytes(word ^ FB) | ZeroBytes(word ^ FC);
                if (marks != 0)
                    return i + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
            }
        }
        for (; i < text.size(); ++i) {
            if (Contains(text[i]))
                return i;
        }
        return std::string_view::npos;
    }

private:
    static constexpr std::uint64_t Ones = 0x0101010101010101;
    static constexpr std::uint64_t Highs = 0x8080808080808080;

    static constexpr std::uint64_t Spread(char b) noexcept {
        return Ones * static_cast<unsigned char>(b);
    }
    // Marks the zero bytes of the word. A borrow can mark a byte above a real zero byte but
    // never below one, so the lowest mark, the first byte in memory, is always right.
    static constexpr std::uint64_t ZeroBytes(std::uint64_t word) noexcept {
        return (word - Ones) & ~word & Highs;
    }

    std::uint64_t FA;
    std::uint64_t FB;
    std::uint64_t FC;
};

// The stops of a line scan: CR, LF, and the zero byte that ends a text.
inline constexpr TByteTrio LineStopBytes{'\r', '\n', '\0'};
