#include "batch/console.h"

#include "platform/cp932.h"

std::string ToConsoleText(std::string_view cp932) {
    std::string text = Cp932ToUtf8(cp932);
    // CR LF to LF in place: a CR is kept unless an LF follows it.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n')
            text[kept++] = text[i];
    text.resize(kept);
    return text;
}

void WriteConsole(std::FILE* stream, std::string_view cp932) {
    const std::string text = ToConsoleText(cp932);
    std::fwrite(text.data(), 1, text.size(), stream);
}
