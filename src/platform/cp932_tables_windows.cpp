/*
 * Converts one character at a time between code page 932 and UTF-16 through the Windows conversion
 * calls, behind the TSystemCodePage interface.
 */
#include "platform/cp932_tables.h"

#include <windows.h>

namespace {

constexpr UINT CodePage = 932;

// The code page's own table, without the process code page in between.
class TWindowsCodePage : public TSystemCodePage {
public:
    char32_t Decode(const char* bytes, int length) override {
        // Room for two units lets bytes that decode to two characters show as n == 2, which is
        // refused like the 0 of a failed call.
        wchar_t wide[2];
        const int n = ::MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, bytes, length, wide, 2);
        return n == 1 ? static_cast<char32_t>(wide[0]) : kInvalid;
    }

    int Encode(char32_t cp, char* out) override {
        // Above 0xFFFF a character takes two UTF-16 units, and wide holds one.
        if (cp > 0xFFFF)
            return 0;
        const wchar_t wide = static_cast<wchar_t>(cp);
        BOOL usedDefault = FALSE;
        const int n = ::WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS, &wide, 1, out, 2,
                                            nullptr, &usedDefault);
        return usedDefault ? 0 : n;
    }
};

} // namespace

std::unique_ptr<TSystemCodePage> OpenSystemCodePage() {
    return std::make_unique<TWindowsCodePage>();
}
