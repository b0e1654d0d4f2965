/*
 * Settles whether a file's bytes are UTF-8 or CP932 and returns them as CP932. DecodeTextInput
 * picks the encoding first, asking ReadsAsUtf8 only under Auto. CP932 bytes are moved through
 * unchanged; UTF-8 loses its mark and goes through Utf8ToCp932, and LinesOf turns the offsets that
 * call reports into line numbers.
 */
#include "text/utf8_input.h"

#include "platform/cp932.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The length of the UTF-8 character at i, or 0 when the bytes there are not one.
std::size_t Utf8CharLength(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80)
        return 1;
    // Past the end this yields 0, which no continuation range accepts, so a character cut off by
    // the end of the text is invalid.
    const auto at = [&](std::size_t k) {
        return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u;
    };
    const auto cont = [](unsigned b) { return (b & 0xC0) == 0x80; };
    const unsigned b1 = at(1);
    // C0 and C1 could only begin overlong forms, so two-byte leads start at C2.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        return cont(b1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        // E0 needs A0 and up (no overlong form), ED stays below A0 (no surrogate).
        const bool second = b0 == 0xE0   ? b1 >= 0xA0 && b1 <= 0xBF
                            : b0 == 0xED ? b1 >= 0x80 && b1 <= 0x9F
                                         : cont(b1);
        return second && cont(at(2)) ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        // F0 needs 90 and up (no overlong form), F4 stays below 90 (nothing beyond U+10FFFF).
        const bool second = b0 == 0xF0   ? b1 >= 0x90 && b1 <= 0xBF
                            : b0 == 0xF4 ? b1 >= 0x80 && b1 <= 0x8F
                                         : cont(b1);
        return second && cont(at(2)) && cont(at(3)) ? 4 : 0;
    }
    return 0;
}

std::vector<int> LinesOf(std::string_view text, const std::vector<std::size_t>& offsets) {
    std::vector<int> lines;
    int line = 1;
    std::size_t pos = 0;
    for (const std::size_t offset : offsets) {
        for (; pos < offset; ++pos) {
            if (text[pos] == '\n' ||
                (text[pos] == '\r' && (pos + 1 >= text.size() || text[pos + 1] != '\n')))
                ++line;
        }
        if (lines.empty() || lines.back() != line)
            lines.push_back(line);
    }
    return lines;
}

} // namespace

bool HasUtf8ByteOrderMark(std::string_view bytes) {
    return bytes.starts_with(ByteOrderMark);
}

bool IsValidUtf8(std::string_view bytes) {
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        // Eight bytes with every top bit clear are all ASCII and are skipped together; otherwise
        // one character is checked. memcpy allows a read from an unaligned address.
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            if ((word & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        const std::size_t length = Utf8CharLength(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

bool ReadsAsUtf8(std::string_view bytes) {
    // UTF-8 first: CP932 beyond ASCII stops being valid UTF-8 within a few characters, where
    // telling valid CP932 from invalid takes every byte.
    return HasUtf8ByteOrderMark(bytes) ||
           (IsValidUtf8(bytes) && FindNonCp932(bytes) != std::string_view::npos);
}

TTextInput DecodeTextInput(std::string bytes, TInputEncoding encoding) {
    TTextInput input;
    const bool utf8 = encoding == TInputEncoding::Utf8 ||
                      (encoding == TInputEncoding::Auto && ReadsAsUtf8(bytes));
    if (!utf8) {
        input.Text = std::move(bytes);
        return input;
    }
    std::string_view text = bytes;
    if (HasUtf8ByteOrderMark(text))
        text.remove_prefix(ByteOrderMark.size());
    std::vector<std::size_t> unmapped;
    input.Text = Utf8ToCp932(text, unmapped);
    input.Converted = true;
    // The offsets are walked through the converted text, not the input bytes.
    input.LossyLines = LinesOf(input.Text, unmapped);
    return input;
}
