#include "platform/cp932_tables.h"

#include <cstdint>
#include <iconv.h>
#include <string>

namespace {

class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : FHandle(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (valid())
            iconv_close(FHandle);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool valid() const { return FHandle != reinterpret_cast<iconv_t>(-1); }

    // Converts exactly the given bytes; false when iconv rejects or leaves any of them.
    bool Convert(const char* in, std::size_t inLen, char* out, std::size_t outCap,
                 std::size_t& outLen) {
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        char* dst = out;
        std::size_t srcLeft = inLen;
        std::size_t dstLeft = outCap;
        if (iconv(FHandle, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) ||
            srcLeft != 0)
            return false;
        outLen = outCap - dstLeft;
        return true;
    }

private:
    iconv_t FHandle;
};

std::uint32_t ReadLe32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(u[0] | u[1] << 8 | u[2] << 16 | u[3] << 24);
}

// Decodes one CP932 character and keeps it only when encoding the code point gives the same
// bytes back; characters with a twin elsewhere in the code page (the NEC and IBM duplicates)
// would otherwise come back as the twin.
char32_t DecodeRoundTrip(IconvHandle& toUtf32, IconvHandle& fromUtf32, const char* bytes,
                         std::size_t len) {
    char utf32[16];
    std::size_t n = 0;
    if (!toUtf32.Convert(bytes, len, utf32, sizeof utf32, n) || n != 4)
        return kInvalid;
    char back[8];
    std::size_t m = 0;
    if (!fromUtf32.Convert(utf32, 4, back, sizeof back, m) || m != len ||
        std::char_traits<char>::compare(back, bytes, len) != 0)
        return kInvalid;
    return ReadLe32(utf32);
}

} // namespace

std::unique_ptr<Cp932Tables> BuildCp932Tables() {
    auto t = std::make_unique<Cp932Tables>();
    IconvHandle toUtf32("UTF-32LE", "CP932");
    IconvHandle fromUtf32("CP932", "UTF-32LE");
    t->Single.fill(kInvalid);
    t->Double.fill(kInvalid);
    if (!toUtf32.valid() || !fromUtf32.valid()) {
        for (char32_t b = 0; b < 0x80; ++b)
            t->Single[b] = b;
    } else {
        for (unsigned b = 1; b < 256; ++b) {
            if (IsLeadByte(static_cast<unsigned char>(b)))
                continue;
            const char c = static_cast<char>(b);
            t->Single[b] = DecodeRoundTrip(toUtf32, fromUtf32, &c, 1);
        }
        t->Single[0] = 0;
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsLeadByte(static_cast<unsigned char>(lead)))
                continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                t->Double[lead << 8 | trail] = DecodeRoundTrip(toUtf32, fromUtf32, pair, 2);
                char utf32[16];
                std::size_t n = 0;
                t->PairIsCharacter[lead << 8 | trail] =
                    toUtf32.Convert(pair, 2, utf32, sizeof utf32, n) && n == 4;
            }
        }
    }
    for (unsigned b = 1; b < 256; ++b)
        if (t->Single[b] != kInvalid && t->Single[b] < 0x10000)
            t->Encode[t->Single[b]] = static_cast<std::uint16_t>(b);
    for (unsigned code = 0x8140; code < 0x10000; ++code)
        if (t->Double[code] != kInvalid && t->Double[code] < 0x10000)
            t->Encode[t->Double[code]] = static_cast<std::uint16_t>(code);
    // Characters that only encode one way (the wave dash an input method types, the yen sign)
    // still deserve their CP932 look-alike rather than "?".
    if (fromUtf32.valid()) {
        for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
            if (t->Encode[cp] != 0 || (cp >= 0xD800 && cp <= 0xDFFF) ||
                (cp >= kRawByteBase && cp <= kRawByteBase + 0xFF))
                continue;
            const char utf32[4] = {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8 & 0xFF),
                                   0, 0};
            char out[8];
            std::size_t m = 0;
            if (!fromUtf32.Convert(utf32, 4, out, sizeof out, m) || m == 0 || m > 2)
                continue;
            const auto b0 = static_cast<unsigned char>(out[0]);
            t->Encode[cp] = static_cast<std::uint16_t>(
                m == 1 ? b0 : b0 << 8 | static_cast<unsigned char>(out[1]));
        }
    }
    return t;
}
