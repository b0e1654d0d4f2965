#pragma once

#include <string>
#include <string_view>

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

// A code point with no CP932 form becomes "?", as an ANSI conversion on Windows does. Invalid
// UTF-8 bytes become "?" as well.
std::string Utf8ToCp932(std::string_view utf8);

// The system's literals are written once as UTF-8 in the source and turned into CP932 here.
std::string Sjis(std::string_view utf8Literal);
