#pragma once

#include "platform/cp932.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

// Random CP932-ish byte strings for the robustness tests. Half of the bytes come from a small
// alphabet of troublemakers (separators, CR, LF, TAB, spaces, lead bytes, trail bytes that look
// like ASCII) so that the interesting collisions happen often; the rest are any byte at all.
inline std::string RandomText(std::mt19937& rng, std::size_t maxLength) {
    static constexpr unsigned char Troublemakers[] = {',',  '\\', '\r', '\n', '\t', ' ',  '#',
                                                      0x40, 0x81, 0x83, 0x5C, 0x9F, 0xE0, 0xFC,
                                                      'a',  'A',  '=',  '{',  '$',  '}'};
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(Troublemakers) - 1);
    std::bernoulli_distribution fromAlphabet(0.5);
    std::string text(length(rng), '\0');
    for (char& c : text) {
        c = static_cast<char>(fromAlphabet(rng) ? Troublemakers[pick(rng)] : anyByte(rng));
    }
    return text;
}

// The walk that defines characters, written out plainly as the oracle: entry i is true when
// byte i (0-based) starts a character.
inline std::vector<bool> CharStarts(std::string_view text) {
    std::vector<bool> starts(text.size(), false);
    for (std::size_t i = 0; i < text.size(); i += IsLeadByte(text[i]) ? 2 : 1) {
        starts[i] = true;
    }
    return starts;
}
