#include "settings/scrambler.h"

#include "platform/cp932.h"

#include <algorithm>

namespace {

constexpr std::string_view HexDigits = "0123456789ABCDEF";

// Each symbol is written with the alphabet turned one step further than for the symbol
// before, so a run of equal digits does not show as a run of equal symbols. A longer alphabet
// keeps only 17 symbols after the first turn; both directions turn alike, so it still decodes.
void TurnAlphabet(std::string& alphabet) {
    if (alphabet.size() > MinAlphabetLength + 1) {
        alphabet.resize(MinAlphabetLength + 1);
    }
    if (!alphabet.empty()) {
        std::rotate(alphabet.begin(), alphabet.begin() + 1, alphabet.end());
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::string HexNumber(std::size_t value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), HexDigits[value % 16]);
        value /= 16;
    } while (value != 0);
    return digits;
}

std::size_t CharSize(std::string_view text, std::size_t at) {
    return IsLeadByte(text[at]) && at + 1 < text.size() ? 2 : 1;
}

std::string Scramble(std::string_view value, std::string_view alphabet) {
    std::string scrambled = "_";
    scrambled += AlphabetEncode(HexEncode(HexEncode(value)), alphabet);
    return scrambled;
}

std::string Unscramble(std::string_view value, std::string_view alphabet) {
    return HexDecode(HexDecode(AlphabetDecode(value, alphabet)));
}

} // namespace

std::string HexEncode(std::string_view text) {
    std::string digits;
    digits.reserve(2 * text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        digits += HexDigits[byte >> 4];
        digits += HexDigits[byte & 0x0F];
    }
    return digits;
}

// Reads characters in pairs; a pair that is no hexadecimal number leaves its first character
// and loses the second, so a damaged text decodes to something rather than to nothing. A
// single digit left at the end is a number of its own.
std::string HexDecode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 2 + 1);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t firstSize = CharSize(text, at);
        const std::size_t second = at + firstSize;
        const std::size_t secondSize = second < text.size() ? CharSize(text, second) : 0;
        const int high = firstSize == 1 ? HexValue(text[at]) : -1;
        const int low = secondSize == 1 ? HexValue(text[second]) : -1;
        if (high >= 0 && secondSize == 0) {
            bytes += static_cast<char>(high);
        } else if (high >= 0 && low >= 0) {
            bytes += static_cast<char>(high * 16 + low);
        } else {
            bytes.append(text.substr(at, firstSize));
        }
        at = second + secondSize;
    }
    return bytes;
}

std::string AlphabetEncode(std::string_view digits, std::string_view alphabet) {
    std::string turning(alphabet);
    std::string symbols;
    symbols.reserve(digits.size());
    for (const char digit : digits) {
        const std::size_t position = HexDigits.find(digit);
        if (position != std::string_view::npos && position < turning.size()) {
            symbols += turning[position];
        }
        TurnAlphabet(turning);
    }
    return symbols;
}

std::string AlphabetDecode(std::string_view text, std::string_view alphabet) {
    std::string turning(alphabet);
    std::string digits;
    digits.reserve(text.size());
    for (const char symbol : text) {
        const std::size_t position = turning.find(symbol);
        if (position == std::string::npos) {
            // A stranger to the alphabet stands for -1, written as the 32-bit number it is.
            digits += "FFFFFFFF";
        } else {
            digits += HexNumber(position);
        }
        TurnAlphabet(turning);
    }
    return digits;
}

std::optional<std::string> ScrambleText(std::string_view value, std::string_view alphabet,
                                        TScrambleMode mode) {
    if (value.empty()) {
        return std::string();
    }
    if (alphabet.size() < MinAlphabetLength) {
        return std::nullopt;
    }
    const bool scrambled = value.front() == '_';
    switch (mode) {
    case smToggle:
        return scrambled ? Unscramble(value.substr(1), alphabet) : Scramble(value, alphabet);
    // A value that begins with "_" is scrambled whole, "_" and all: unscrambling takes off the
    // one "_" the scrambled form begins with and gives back the value as it was.
    case smScramble:
        return Scramble(value, alphabet);
    case smUnscramble:
        return Unscramble(scrambled ? value.substr(1) : value, alphabet);
    default:
        return std::string();
    }
}
