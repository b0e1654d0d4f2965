/*
 * Answers the terminal questions from the standard descriptors themselves, and reports false for
 * the two abilities that belong to a Windows console.
 */
#include "platform/terminal.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

bool StandardOutputIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

int StandardErrorColumns() {
    winsize size{};
    // A terminal may report zero columns, which counts as no answer and leads on to COLUMNS.
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    const char* exported = std::getenv("COLUMNS");
    const std::string_view text = exported ? exported : "";
    int columns = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), columns);
    // The whole text must be a positive number: "80" gives 80, while "80x", "-5" or an unset
    // variable gives 0.
    return error == std::errc() && end == text.data() + text.size() && columns > 0 ? columns : 0;
}

bool WriteTerminalUtf8(std::FILE*, std::string_view) {
    return false;
}

bool ConsoleWantsCp932() {
    return false;
}
