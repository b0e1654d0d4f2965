#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Scrambling hides a value from a casual glance at a settings file; anyone holding the
// alphabet, or patience, reads it back. It is obfuscation and must never be sold as more.

enum TScrambleMode : std::uint8_t { smToggle = 0, smScramble = 1, smUnscramble = 2 };

// The shortest alphabet that has a symbol for every hexadecimal digit.
inline constexpr std::size_t MinAlphabetLength = 16;

// The scrambled form is "_" and four alphabet symbols per byte of the value. Empty value or an
// unknown mode: empty text. An alphabet shorter than 16 bytes: std::nullopt, for the caller to
// report.
std::optional<std::string> ScrambleText(std::string_view value, std::string_view alphabet,
                                        TScrambleMode mode);

// The stages, open for tests of the hexadecimal forms.
std::string HexEncode(std::string_view text);
std::string HexDecode(std::string_view text);
std::string AlphabetEncode(std::string_view digits, std::string_view alphabet);
std::string AlphabetDecode(std::string_view text, std::string_view alphabet);
