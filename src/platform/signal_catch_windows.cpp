#include "platform/signal_catch.h"

#include <csignal>

// The C runtime offers no way to ask for a disposition without setting one, so an ignored
// signal is set back at once; one arriving in the moment between the two calls is caught.
bool CatchSignalUnlessIgnored(int signal, void (*handler)(int)) {
    const auto old = std::signal(signal, handler);
    if (old == SIG_ERR)
        return false;
    if (old != SIG_IGN)
        return true;
    std::signal(signal, SIG_IGN);
    return false;
}

const char* InterruptName() {
    return "Ctrl+C";
}

bool TerminateSignalArrives() {
    return false;
}
