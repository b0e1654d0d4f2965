#include "batch/console.h"

#include "platform/cp932.h"

std::string ToConsoleText(std::string_view cp932) {
    std::string utf8 = Cp932ToUtf8(cp932);
    std::string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            continue;
        text += utf8[i];
    }
    return text;
}

void WriteConsole(std::FILE* stream, std::string_view cp932) {
    const std::string text = ToConsoleText(cp932);
    std::fwrite(text.data(), 1, text.size(), stream);
}
