/*
 * Puts the terminal questions to the Windows console behind each standard handle. Text goes out by
 * flushing the C stream, converting UTF-8 to UTF-16 and writing that to the console handle, past
 * the stream's own buffer.
 */
#include "platform/terminal.h"

#include <climits>
#include <io.h>
#include <string>
#include <windows.h>

namespace {

// A console answers GetConsoleMode; a file, a pipe or the null device does not.
bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           ::GetConsoleMode(handle, &mode) != 0;
}

} // namespace

bool StandardErrorIsTerminal() {
    return IsConsole(::GetStdHandle(STD_ERROR_HANDLE));
}

bool StandardOutputIsTerminal() {
    return IsConsole(::GetStdHandle(STD_OUTPUT_HANDLE));
}

int StandardErrorColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info))
        return 0;
    // Both edges are inclusive, so Left 0 and Right 119 make 120 columns.
    return info.srWindow.Right - info.srWindow.Left + 1;
}

bool WriteTerminalUtf8(std::FILE* stream, std::string_view utf8) {
    const int fd = stream ? ::_fileno(stream) : -1;
    const auto handle =
        fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    // The conversion below takes its length as an int, hence the size limit.
    if (!IsConsole(handle) || utf8.size() > INT_MAX)
        return false;
    // What the stream holds goes out first, so the lines keep their order.
    std::fflush(stream);
    // MultiByteToWideChar fails on a length of zero, so empty text is answered as written before
    // it gets there.
    if (utf8.empty())
        return true;
    const int length = static_cast<int>(utf8.size());
    const int needed = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    if (needed <= 0)
        return false;
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
    const wchar_t* next = wide.data();
    DWORD left = static_cast<DWORD>(wide.size());
    // A call may take fewer units than offered, so the rest is offered again; one that succeeds
    // with nothing written ends the loop, which would otherwise spin forever.
    while (left > 0) {
        DWORD written = 0;
        if (!::WriteConsoleW(handle, next, left, &written, nullptr) || written == 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

bool ConsoleWantsCp932() {
    return ::GetConsoleOutputCP() == 932;
}
