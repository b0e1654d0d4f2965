#pragma once

// The conversion tables of code page 932, built once from the system's own converter; not for
// use outside src/platform.

#include "platform/cp932.h"

#include <array>
#include <cstdint>
#include <memory>

inline constexpr char32_t kInvalid = 0xFFFFFFFF;
// Bytes that are not valid CP932 travel through Unicode as U+F700 + byte; a lead byte whose
// follower cannot be a trail byte stands alone, so the follower (a path delimiter, say) keeps
// its meaning. CP932 itself maps its user-defined area to U+E000-U+E757 only, so this block
// never collides with a real character.
inline constexpr char32_t kRawByteBase = 0xF700;

// Both directions as flat tables. Converting a 10 MB site list then costs a table lookup per
// character instead of a call into the system's converter.
struct Cp932Tables {
    std::array<char32_t, 256> Single{};
    std::array<char32_t, 65536> Double{};      // indexed by lead << 8 | trail
    std::array<std::uint16_t, 65536> Encode{}; // BMP code point -> CP932 code, 0 = none
    // Pairs the code page gives a character, twins of the NEC and IBM extensions included, which
    // Double leaves out because they encode back to their twin.
    std::array<bool, 65536> PairIsCharacter{};
};

std::unique_ptr<Cp932Tables> BuildCp932Tables();

// The system's own converter for code page 932, one character at a time; for BuildCp932Tables
// alone, which builds the same tables from it on every system.
class TSystemCodePage {
public:
    virtual ~TSystemCodePage() = default;
    // The code point of one character's bytes; kInvalid when the converter gives none.
    virtual char32_t Decode(const char* bytes, int length) = 0;
    // The bytes of a code point (one or two) written to out; 0 when the code page has no exact
    // form of it (a best-fit guess, which would turn "é" into "e", is none).
    virtual int Encode(char32_t cp, char* out) = 0;
};

// Null when the system has no converter for the code page.
std::unique_ptr<TSystemCodePage> OpenSystemCodePage();
