#include "platform/cp932.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <memory>

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;
// Bytes that are not valid CP932 travel through Unicode as U+F700 + byte; a lead byte whose
// follower cannot be a trail byte stands alone, so the follower (a path delimiter, say) keeps
// its meaning. CP932 itself maps its
// user-defined area to U+E000-U+E757 only, so this block never collides with a real character.
constexpr char32_t kRawByteBase = 0xF700;

// Both directions as flat tables, built once through iconv. Converting a 10 MB site list then
// costs a table lookup per character instead of an iconv call.
struct Cp932Tables {
    std::array<char32_t, 256> Single{};
    std::array<char32_t, 65536> Double{};      // indexed by lead << 8 | trail
    std::array<std::uint16_t, 65536> Encode{}; // BMP code point -> CP932 code, 0 = none
    // Pairs the code page gives a character, twins of the NEC and IBM extensions included, which
    // Double leaves out because they encode back to their twin.
    std::array<bool, 65536> PairIsCharacter{};
};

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

std::unique_ptr<Cp932Tables> BuildTables() {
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

const Cp932Tables& Tables() {
    static const std::unique_ptr<Cp932Tables> tables = BuildTables();
    return *tables;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// One code point from UTF-8 at i (advanced past it); kInvalid for a malformed sequence, which
// then consumes one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return kInvalid;
    }
    if (i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return kInvalid;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kInvalid;
        }
        cp = cp << 6 | (b & 0x3F);
    }
    i += static_cast<std::size_t>(len);
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kInvalid;
    return cp;
}

} // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    const Cp932Tables& t = Tables();
    std::string out;
    out.reserve(cp932.size() * 3 / 2 + 8);
    const std::size_t n = cp932.size();
    for (std::size_t i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(cp932[i]);
        if (IsLeadByte(b)) {
            if (i + 1 < n && IsTrailByteValue(static_cast<unsigned char>(cp932[i + 1]))) {
                const auto trail = static_cast<unsigned char>(cp932[i + 1]);
                const char32_t cp = t.Double[b << 8 | trail];
                if (cp != kInvalid) {
                    AppendUtf8(out, cp);
                } else {
                    AppendUtf8(out, kRawByteBase + b);
                    AppendUtf8(out, kRawByteBase + trail);
                }
                i += 2;
            } else {
                AppendUtf8(out, kRawByteBase + b);
                ++i;
            }
            continue;
        }
        const char32_t cp = t.Single[b];
        AppendUtf8(out, cp != kInvalid ? cp : kRawByteBase + b);
        ++i;
    }
    return out;
}

namespace {

std::string ToCp932(std::string_view utf8, std::vector<std::size_t>* unmapped) {
    const Cp932Tables& t = Tables();
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp == 0) {
            out += '\0';
        } else if (cp >= kRawByteBase && cp <= kRawByteBase + 0xFF) {
            out += static_cast<char>(cp - kRawByteBase);
        } else if (cp < 0x10000 && t.Encode[cp] != 0) {
            const std::uint16_t code = t.Encode[cp];
            if (code > 0xFF)
                out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        } else {
            if (unmapped)
                unmapped->push_back(out.size());
            out += '?';
        }
    }
    return out;
}

} // namespace

std::string Utf8ToCp932(std::string_view utf8) {
    return ToCp932(utf8, nullptr);
}

std::string Utf8ToCp932(std::string_view utf8, std::vector<std::size_t>& unmapped) {
    return ToCp932(utf8, &unmapped);
}

int Cp932CharLength(std::string_view text, std::size_t offset) {
    const auto b = static_cast<unsigned char>(text[offset]);
    if (b < 0x80 || (b >= 0xA1 && b <= 0xDF))
        return 1;
    if (!IsLeadByte(b) || offset + 1 >= text.size())
        return 0;
    const auto trail = static_cast<unsigned char>(text[offset + 1]);
    return Tables().PairIsCharacter[b << 8 | trail] ? 2 : 0;
}

const std::array<bool, 65536>& Cp932Pairs() {
    return Tables().PairIsCharacter;
}

std::size_t FindNonCp932(std::string_view text, std::size_t from) {
    const Cp932Tables& t = Tables();
    const std::size_t n = text.size();
    std::size_t i = from;
    while (i < n) {
        // Most of a site list is ASCII: eight bytes at a time while none has its high bit set.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            if (word & 0x8080808080808080u)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) {
            ++i;
        } else if (IsLeadByte(b) && i + 1 < n &&
                   t.PairIsCharacter[b << 8 | static_cast<unsigned char>(text[i + 1])]) {
            i += 2;
        } else {
            return i;
        }
    }
    return std::string_view::npos;
}

std::string Sjis(std::string_view utf8Literal) {
    return Utf8ToCp932(utf8Literal);
}
