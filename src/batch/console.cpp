#include "batch/console.h"

#include "platform/cp932.h"

namespace {

// Log lines repeat the same few messages around their paths, so the last piece converted is
// kept: most lines then need no converter at all.
void AppendConverted(std::string& text, std::string_view piece) {
    thread_local std::string lastPiece;
    thread_local std::string lastConverted;
    if (piece != lastPiece) {
        lastPiece.assign(piece);
        lastConverted = Cp932ToUtf8(piece);
    }
    text += lastConverted;
}

} // namespace

std::string ToConsoleText(std::string_view cp932) {
    std::string text;
    text.reserve(cp932.size() + cp932.size() / 2);
    const std::size_t n = cp932.size();
    for (std::size_t i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(cp932[i]);
        if (b >= 0x80) {
            // Single-byte characters below 0x80 are ASCII in CP932 too, so only the runs of
            // other characters need the converter; a log line is mostly an ASCII path. A run
            // ends on a character boundary, where the converter would be too.
            std::size_t end = i;
            while (end < n && static_cast<unsigned char>(cp932[end]) >= 0x80) {
                const bool pair = IsLeadByte(cp932[end]) && end + 1 < n &&
                                  IsTrailByteValue(static_cast<unsigned char>(cp932[end + 1]));
                end += pair ? 2 : 1;
            }
            AppendConverted(text, cp932.substr(i, end - i));
            i = end;
        } else if (b == '\r' && i + 1 < n && cp932[i + 1] == '\n') {
            ++i; // CR LF becomes LF; a lone CR stays
        } else {
            text += static_cast<char>(b);
            ++i;
        }
    }
    return text;
}

void WriteConsole(std::FILE* stream, std::string_view cp932) {
    const std::string text = ToConsoleText(cp932);
    std::fwrite(text.data(), 1, text.size(), stream);
}
