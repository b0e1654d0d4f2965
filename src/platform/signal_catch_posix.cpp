#include "platform/signal_catch.h"

#include <csignal>

bool CatchSignalUnlessIgnored(int signal, void (*handler)(int)) {
    // Asked first and installed after: installing to see the old disposition would let a
    // signal through in between.
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
        return false;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Reads and writes in progress go on after the handler: the run watches its flag instead.
    action.sa_flags = SA_RESTART;
    return ::sigaction(signal, &action, nullptr) == 0;
}

const char* InterruptName() {
    return "SIGINT";
}

bool TerminateSignalArrives() {
    return true;
}
