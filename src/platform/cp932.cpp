#include "platform/cp932.h"

#include "platform/cp932_tables.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

const Cp932Tables& Tables() {
    static const std::unique_ptr<Cp932Tables> tables = BuildCp932Tables();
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

namespace {

// The code points of a CP932 text, each handed to put: a character's own, or for a byte that is
// no part of one the raw byte's. With line feeds, every CR LF and lone CR is handed over as one
// LF; no trail byte is a CR or an LF, so a break is found byte by byte.
template <class TPut> void DecodeCp932(std::string_view cp932, bool lineFeeds, TPut&& put) {
    const Cp932Tables& t = Tables();
    const std::size_t n = cp932.size();
    for (std::size_t i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(cp932[i]);
        if (IsLeadByte(b)) {
            if (i + 1 < n && IsTrailByteValue(static_cast<unsigned char>(cp932[i + 1]))) {
                const auto trail = static_cast<unsigned char>(cp932[i + 1]);
                const char32_t cp = t.Double[b << 8 | trail];
                if (cp != kInvalid) {
                    put(cp);
                } else {
                    put(kRawByteBase + b);
                    put(kRawByteBase + trail);
                }
                i += 2;
            } else {
                put(kRawByteBase + b);
                ++i;
            }
            continue;
        }
        if (lineFeeds && b == '\r') {
            put(U'\n');
            i += i + 1 < n && cp932[i + 1] == '\n' ? 2 : 1;
            continue;
        }
        const char32_t cp = t.Single[b];
        put(cp != kInvalid ? cp : kRawByteBase + b);
        ++i;
    }
}

} // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    std::string out;
    out.reserve(cp932.size() * 3 / 2 + 8);
    DecodeCp932(cp932, false, [&out](char32_t cp) { AppendUtf8(out, cp); });
    return out;
}

std::size_t Cp932ToUtf16(std::string_view cp932, char16_t* out, TLineBreaks breaks) {
    char16_t* const start = out;
    // Every character of the code page, and every byte kept raw, is one unit of the Basic
    // Multilingual Plane.
    DecodeCp932(cp932, breaks == TLineBreaks::AsLineFeeds,
                [&out](char32_t cp) { *out++ = static_cast<char16_t>(cp); });
    return static_cast<std::size_t>(out - start);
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
