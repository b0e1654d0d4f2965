#include "batch/console.h"

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/standard_streams.h"
#include "platform/system_error.h"
#include "platform/terminal.h"

#include <cerrno>

namespace {

struct TStreamState {
    // The reader went away (EPIPE): what it would have read is dropped, which is no error.
    bool Closed = false;
    // The errno of the write that failed; 0 while the stream takes text.
    int Error = 0;
};

TStreamState OutState;
TStreamState ErrState;
bool FailureTold = false;

TStreamState& StateOf(std::FILE* stream) {
    return stream == stderr ? ErrState : OutState;
}

void TellFailure(std::FILE* stream, int reason) {
    if (FailureTold)
        return;
    FailureTold = true;
    if (ErrState.Closed || ErrState.Error != 0)
        return;
    const std::string text =
        ToConsoleText(Sjis(stream == stderr ? "quastor-batch: 標準エラーに書き出せませんでした: "
                                            : "quastor-batch: 標準出力に書き出せませんでした: ") +
                      SystemErrorMessage(reason) + "\n");
    // Told once and never again, so it goes out at once and its own failure ends the story.
    if (std::fwrite(text.data(), 1, text.size(), stderr) != text.size() || std::fflush(stderr) != 0)
        ErrState.Error = errno != 0 ? errno : EIO;
}

// A stdio stream keeps its error; errno at the failing call tells which it was.
void Failed(std::FILE* stream, int reason) {
    TStreamState& state = StateOf(stream);
    if (reason == EPIPE) {
        state.Closed = true;
        return;
    }
    state.Error = reason != 0 ? reason : EIO;
    TellFailure(stream, state.Error);
}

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

void WriteConsoleName(std::FILE* stream, const std::filesystem::path& name) {
    WriteConsoleUtf8(stream, PathBytes(name));
}

namespace {

void WriteUtf8(std::FILE* stream, std::string_view utf8, bool followCodePage) {
    const TStreamState& state = StateOf(stream);
    if (state.Closed || state.Error != 0)
        return;
    // A Windows console shows the text right whatever its code page when handed it wide.
    if (WriteTerminalUtf8(stream, utf8))
        return;
    // Redirected output of a console that reads CP932 is read back in CP932 (type, findstr,
    // a batch file), so it is written so; the conversion back is lossless.
    std::string cp932;
    if (followCodePage && ConsoleWantsCp932()) {
        cp932 = Utf8ToCp932(utf8);
        utf8 = cp932;
    }
    errno = 0;
    if (std::fwrite(utf8.data(), 1, utf8.size(), stream) != utf8.size())
        Failed(stream, errno);
}

} // namespace

void WriteConsoleUtf8(std::FILE* stream, std::string_view utf8) {
    WriteUtf8(stream, utf8, true);
}

void WriteConsoleUtf8Only(std::FILE* stream, std::string_view utf8) {
    WriteUtf8(stream, utf8, false);
}

void WriteConsoleBytes(std::FILE* stream, std::string_view bytes) {
    const TStreamState& state = StateOf(stream);
    if (state.Closed || state.Error != 0)
        return;
    SetBinaryStream(stream);
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size())
        Failed(stream, errno);
}

void WriteConsole(std::FILE* stream, std::string_view cp932) {
    const TStreamState& state = StateOf(stream);
    if (state.Closed || state.Error != 0)
        return;
    WriteConsoleUtf8(stream, ToConsoleText(cp932));
}

void ResetConsole() {
    std::clearerr(stdout);
    std::clearerr(stderr);
    OutState = {};
    ErrState = {};
    FailureTold = false;
}

bool FinishConsole() {
    for (std::FILE* stream : {stdout, stderr}) {
        const TStreamState& state = StateOf(stream);
        if (state.Closed || state.Error != 0)
            continue;
        errno = 0;
        if (std::fflush(stream) != 0)
            Failed(stream, errno);
    }
    return OutState.Error == 0 && ErrState.Error == 0;
}
