/*
 * Converts single characters between CP932 and UTF-32 through two iconv handles, one for each
 * direction. OpenSystemCodePage hands out the converter only when both handles opened, so Decode
 * and Encode use them without checking again. Both treat a conversion that fails or leaves input
 * over as no character.
 */
#include "platform/cp932_tables.h"

#include <cstdint>
#include <iconv.h>

namespace {

class TIconv {
public:
    TIconv(const char* to, const char* from) : FHandle(iconv_open(to, from)) {}
    ~TIconv() {
        if (Valid())
            iconv_close(FHandle);
    }
    // The destructor closes the handle, so a copy would close it a second time.
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;
    bool Valid() const { return FHandle != reinterpret_cast<iconv_t>(-1); }

    // Converts exactly the given bytes; the length written, or 0 when iconv rejects or leaves
    // any of them.
    std::size_t Convert(const char* in, std::size_t inLen, char* out, std::size_t outCap) {
        // Puts the handle back in its initial state, so that an earlier rejected character cannot
        // affect this one.
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        char* dst = out;
        std::size_t srcLeft = inLen;
        std::size_t dstLeft = outCap;
        if (iconv(FHandle, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) ||
            srcLeft != 0)
            return 0;
        return outCap - dstLeft;
    }

private:
    iconv_t FHandle;
};

class TIconvCodePage : public TSystemCodePage {
public:
    bool Valid() const { return FToUtf32.Valid() && FFromUtf32.Valid(); }

    char32_t Decode(const char* bytes, int length) override {
        unsigned char utf32[16];
        // One code point is exactly 4 bytes; a result of two code points would be 8 and counts as
        // kInvalid.
        if (FToUtf32.Convert(bytes, static_cast<std::size_t>(length),
                             reinterpret_cast<char*>(utf32), sizeof utf32) != 4)
            return kInvalid;
        return static_cast<char32_t>(utf32[0] | utf32[1] << 8 | utf32[2] << 16 | utf32[3] << 24);
    }

    int Encode(char32_t cp, char* out) override {
        const char utf32[4] = {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8 & 0xFF),
                               static_cast<char>(cp >> 16 & 0xFF), 0};
        char bytes[8];
        const std::size_t n = FFromUtf32.Convert(utf32, sizeof utf32, bytes, sizeof bytes);
        if (n == 0 || n > 2)
            return 0;
        std::char_traits<char>::copy(out, bytes, n);
        return static_cast<int>(n);
    }

private:
    // Naming the byte order keeps a byte order mark out of the output, which would upset Decode's
    // length test.
    TIconv FToUtf32{"UTF-32LE", "CP932"};
    TIconv FFromUtf32{"CP932", "UTF-32LE"};
};

} // namespace

std::unique_ptr<TSystemCodePage> OpenSystemCodePage() {
    auto system = std::make_unique<TIconvCodePage>();
    if (!system->Valid())
        return nullptr;
    return system;
}
