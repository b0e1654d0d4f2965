#include "platform/cp932_tables.h"

#include <windows.h>

namespace {

constexpr UINT CodePage = 932;

// One character as the code page's own table reads it: its code point, or kInvalid for bytes
// the table gives no character.
char32_t Decode(const char* bytes, int length) {
    wchar_t wide[2];
    const int n = ::MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, bytes, length, wide, 2);
    return n == 1 ? static_cast<char32_t>(wide[0]) : kInvalid;
}

// The bytes the table writes for a code point, without best-fit guesses (which would turn "é"
// into "e"): 0 when it has none.
int Encode(char32_t cp, char* out) {
    const wchar_t wide = static_cast<wchar_t>(cp);
    BOOL usedDefault = FALSE;
    const int n = ::WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS, &wide, 1, out, 2, nullptr,
                                        &usedDefault);
    return usedDefault ? 0 : n;
}

// Keeps a character only when encoding its code point gives the same bytes back; characters
// with a twin elsewhere in the code page (the NEC and IBM duplicates) would otherwise come back
// as the twin.
char32_t DecodeRoundTrip(const char* bytes, int length) {
    const char32_t cp = Decode(bytes, length);
    if (cp == kInvalid)
        return kInvalid;
    char back[2];
    const int n = Encode(cp, back);
    return n == length && std::char_traits<char>::compare(back, bytes, n) == 0 ? cp : kInvalid;
}

// The characters that only encode one way: the JIS forms of characters the code page spells
// with other code points (the wave dash an input method types, the yen sign), each with its
// CP932 look-alike rather than "?", as the converters of other systems give them.
constexpr struct {
    char32_t CodePoint;
    std::uint16_t Code;
} OneWay[] = {
    {0x00A2, 0x8191}, {0x00A3, 0x8192}, {0x00A5, 0x5C},   {0x00AC, 0x81CA}, {0x2014, 0x815C},
    {0x2016, 0x8161}, {0x203E, 0x7E},   {0x2212, 0x817C}, {0x301C, 0x8160},
};

} // namespace

std::unique_ptr<Cp932Tables> BuildCp932Tables() {
    auto t = std::make_unique<Cp932Tables>();
    t->Single.fill(kInvalid);
    t->Double.fill(kInvalid);
    // Only ASCII and the half-width katakana are single-byte characters (see Cp932CharLength):
    // the table's private-use readings of 0x80, 0xA0 and 0xFD-0xFF stay raw bytes, as they do
    // on every other system.
    for (unsigned b = 1; b < 256; ++b) {
        if (b >= 0x80 && (b < 0xA1 || b > 0xDF))
            continue;
        const char c = static_cast<char>(b);
        t->Single[b] = DecodeRoundTrip(&c, 1);
    }
    t->Single[0] = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(static_cast<unsigned char>(lead)))
            continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            t->Double[lead << 8 | trail] = DecodeRoundTrip(pair, 2);
            t->PairIsCharacter[lead << 8 | trail] = Decode(pair, 2) != kInvalid;
        }
    }
    for (unsigned b = 1; b < 256; ++b)
        if (t->Single[b] != kInvalid && t->Single[b] < 0x10000)
            t->Encode[t->Single[b]] = static_cast<std::uint16_t>(b);
    for (unsigned code = 0x8140; code < 0x10000; ++code)
        if (t->Double[code] != kInvalid && t->Double[code] < 0x10000)
            t->Encode[t->Double[code]] = static_cast<std::uint16_t>(code);
    for (const auto& one : OneWay)
        if (t->Encode[one.CodePoint] == 0)
            t->Encode[one.CodePoint] = one.Code;
    return t;
}
