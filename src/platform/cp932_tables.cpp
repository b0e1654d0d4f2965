#include "platform/cp932_tables.h"

#include <string>

namespace {

// Keeps a character only when encoding its code point gives the same bytes back; characters
// with a twin elsewhere in the code page (the NEC and IBM duplicates) would otherwise come back
// as the twin.
char32_t DecodeRoundTrip(TSystemCodePage& system, const char* bytes, int length) {
    const char32_t cp = system.Decode(bytes, length);
    if (cp == kInvalid)
        return kInvalid;
    char back[2];
    const int n = system.Encode(cp, back);
    return n == length && std::char_traits<char>::compare(back, bytes, n) == 0 ? cp : kInvalid;
}

// The characters that only encode one way: the JIS forms of characters the code page spells
// with other code points (the wave dash an input method types, the yen sign), each with its
// CP932 look-alike rather than "?", as the converters of both systems give them.
constexpr struct {
    char32_t CodePoint;
    std::uint16_t Code;
} OneWay[] = {
    {0x00A2, 0x8191}, {0x00A3, 0x8192}, {0x00A5, 0x5C},   {0x00AC, 0x81CA}, {0x2014, 0x815C},
    {0x2016, 0x8161}, {0x203E, 0x7E},   {0x2212, 0x817C}, {0x301C, 0x8160},
};

void FillFromSystem(Cp932Tables& t, TSystemCodePage& system) {
    // Only ASCII and the half-width katakana are single-byte characters (see Cp932CharLength):
    // private-use readings some converters give 0x80, 0xA0 and 0xFD-0xFF stay raw bytes.
    for (unsigned b = 1; b < 256; ++b) {
        if (b >= 0x80 && (b < 0xA1 || b > 0xDF))
            continue;
        const char c = static_cast<char>(b);
        t.Single[b] = DecodeRoundTrip(system, &c, 1);
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(static_cast<unsigned char>(lead)))
            continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            t.Double[lead << 8 | trail] = DecodeRoundTrip(system, pair, 2);
            t.PairIsCharacter[lead << 8 | trail] = system.Decode(pair, 2) != kInvalid;
        }
    }
}

} // namespace

std::unique_ptr<Cp932Tables> BuildCp932Tables() {
    auto t = std::make_unique<Cp932Tables>();
    t->Single.fill(kInvalid);
    t->Double.fill(kInvalid);
    const std::unique_ptr<TSystemCodePage> system = OpenSystemCodePage();
    if (system) {
        FillFromSystem(*t, *system);
    } else {
        // Without the system's converter ASCII still reads as itself.
        for (char32_t b = 1; b < 0x80; ++b)
            t->Single[b] = b;
    }
    t->Single[0] = 0;
    for (unsigned b = 1; b < 256; ++b)
        if (t->Single[b] != kInvalid && t->Single[b] < 0x10000)
            t->Encode[t->Single[b]] = static_cast<std::uint16_t>(b);
    for (unsigned code = 0x8140; code < 0x10000; ++code)
        if (t->Double[code] != kInvalid && t->Double[code] < 0x10000)
            t->Encode[t->Double[code]] = static_cast<std::uint16_t>(code);
    if (system) {
        for (const auto& one : OneWay)
            if (t->Encode[one.CodePoint] == 0)
                t->Encode[one.CodePoint] = one.Code;
    }
    return t;
}
