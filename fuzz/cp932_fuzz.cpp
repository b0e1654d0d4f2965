// The code page border and case folding: every byte string survives the trip to UTF-8 and
// back, and folding agrees with itself, its hash and the exact search.

#include "fuzz_input.h"
#include "platform/casefold.h"
#include "platform/cp932.h"

namespace {

// Bytes of the UTF-8 sequence a byte starts; 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char b) {
    if (b < 0x80)
        return 1;
    if (b < 0xC2)
        return 0;
    if (b < 0xE0)
        return 2;
    if (b < 0xF0)
        return 3;
    return b < 0xF5 ? 4 : 0;
}

// Well-formed sequences only (overlong three- and four-byte forms are not looked into).
bool ValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = SequenceLength(static_cast<unsigned char>(s[i]));
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += n;
    }
    return true;
}

// Byte offsets where characters start, walking as the system walks a text.
std::string CharStarts(std::string_view s) {
    std::string starts(s.size() + 1, '\0');
    for (std::size_t i = 0; i < s.size(); i += IsLeadByte(s[i]) ? 2 : 1)
        starts[i] = 1;
    starts[s.size()] = 1;
    return starts;
}

// The first exact occurrence starting on a character boundary, found the slow way.
std::size_t SlowFind(std::string_view text, std::string_view pattern) {
    const std::string starts = CharStarts(text);
    for (std::size_t i = 0; i + pattern.size() <= text.size(); ++i) {
        if (starts[i] && text.substr(i, pattern.size()) == pattern)
            return i;
    }
    return std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string utf8 = Cp932ToUtf8(bytes);
    Require(ValidUtf8(utf8), "CP932 -> UTF-8 gives valid UTF-8");
    Require(Utf8ToCp932(utf8) == bytes, "CP932 -> UTF-8 -> CP932 gives the same bytes");

    // Read as UTF-8, any bytes give a CP932 text, which then makes the round trip too. (The
    // UTF-8 itself need not come back: characters such as U+00A3 have a nearest CP932 form.)
    const std::string cp932 = Utf8ToCp932(bytes);
    Require(Utf8ToCp932(Cp932ToUtf8(cp932)) == cp932, "a converted text survives the trip");

    TFuzzInput input(data, size);
    const std::string a = input.Text();
    const std::string b = input.Rest();
    Require(SameTextIgnoreCase(a, a), "folding is reflexive");
    const bool same = SameTextIgnoreCase(a, b);
    Require(same == SameTextIgnoreCase(b, a), "folding is symmetric");
    if (same)
        Require(HashIgnoreCase(a) == HashIgnoreCase(b), "equal texts hash equal");

    if (b.empty())
        return 0;
    const std::size_t exact = FindOnCharBoundary(a, b);
    Require(exact == SlowFind(a, b), "the exact search finds the first occurrence on a boundary");
    if (exact != std::string::npos)
        Require(FindIgnoreCase(a, b) <= exact, "an exact match is also a folded match");
    const std::size_t folded = FindIgnoreCase(a, b);
    if (folded != std::string::npos)
        Require(CharStarts(a)[folded] != 0, "a folded match starts on a character boundary");
    return 0;
}
