#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Code page 932 (Shift-JIS as Windows speaks it). System texts are CP932 byte strings; Unicode
// is met only where a text reaches Qt or the file system.

// True for 0x81-0x9F and 0xE0-0xFC: the bytes that start a double-byte character.
constexpr bool IsLeadByte(unsigned char b) noexcept {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool IsLeadByte(char b) noexcept {
    return IsLeadByte(static_cast<unsigned char>(b));
}

// True for the values a second byte of a double-byte character can take (0x40-0x7E, 0x80-0xFC).
// Paths use it: a stray lead byte before a path delimiter must not hide the delimiter.
constexpr bool IsTrailByteValue(unsigned char b) noexcept {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Lossless for every byte string: a byte that is not part of a valid CP932 character (a stray
// trail byte, a lead byte with an impossible follower, a lead byte at the end, or a character
// whose code point would encode back to other bytes) becomes the private-use code point
// U+F700 + byte, which Utf8ToCp932 turns back into that byte.
std::string Cp932ToUtf8(std::string_view cp932);

enum class TLineBreaks { Keep, AsLineFeeds };
// The same in UTF-16, where every character is one unit: written to out, which must have room
// for as many units as cp932 has bytes; answers how many were written. AsLineFeeds turns every
// CR LF and lone CR into one LF on the way, as Qt's editors hold lines.
std::size_t Cp932ToUtf16(std::string_view cp932, char16_t* out, TLineBreaks breaks);

// A code point with no CP932 form becomes "?", as an ANSI conversion on Windows does. Invalid
// UTF-8 bytes become "?" as well.
std::string Utf8ToCp932(std::string_view utf8);
// The same, telling where it put each such "?": offsets into the result, ascending.
std::string Utf8ToCp932(std::string_view utf8, std::vector<std::size_t>& unmapped);

// The byte length (1 or 2) of the CP932 character at the 0-based offset, or 0 when the bytes
// there are no character of the code page: a byte no character starts with (0x80, 0xA0,
// 0xFD-0xFF), a lead byte at the end or before a byte that cannot follow it, an unassigned pair.
// Characters Windows reads are characters here too: the user-defined area and both forms of the
// NEC and IBM extensions. A zero byte is a character (a control one).
int Cp932CharLength(std::string_view text, std::size_t offset);
// The offset of the first byte from which no CP932 character can be read, walking character by
// character from the given offset; npos when the rest is all characters.
std::size_t FindNonCp932(std::string_view text, std::size_t from = 0);
// What FindNonCp932 asks of a lead byte and the byte after it, for walks that look at every
// character anyway: indexed by lead << 8 | follower, true where the pair is a character.
const std::array<bool, 65536>& Cp932Pairs();

// The system's literals are written once as UTF-8 in the source and turned into CP932 here.
std::string Sjis(std::string_view utf8Literal);
