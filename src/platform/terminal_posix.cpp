#include "platform/terminal.h"

#include <unistd.h>

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

bool StandardOutputIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

bool WriteTerminalUtf8(std::FILE*, std::string_view) {
    return false;
}

bool ConsoleWantsCp932() {
    return false;
}
