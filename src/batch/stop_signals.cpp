/*
 * Turns the first SIGINT or SIGTERM into a flag that running code polls, and gives the next signal
 * of that kind back to the system's default action. The constructor clears both process-wide
 * atomics before it installs the handler, so a signal that lands at once is not wiped out. The
 * destructor resets only the signals the constructor caught.
 */
#include "batch/stop_signals.h"

#include "platform/signal_catch.h"

#include <csignal>

namespace {

// Only lock-free atomics may be touched from a signal handler.
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

std::atomic<bool> StopFlag{false};
std::atomic<int> CaughtSignal{0};

extern "C" void OnStopSignal(int signal) {
    CaughtSignal.store(signal);
    StopFlag.store(true);
    // The next one of the same kind is not asked politely.
    std::signal(signal, SIG_DFL);
}

} // namespace

TStopSignals::TStopSignals() {
    StopFlag.store(false);
    CaughtSignal.store(0);
    FInterrupt = CatchSignalUnlessIgnored(SIGINT, OnStopSignal);
    FTerminate = CatchSignalUnlessIgnored(SIGTERM, OnStopSignal);
}

TStopSignals::~TStopSignals() {
    if (FInterrupt)
        std::signal(SIGINT, SIG_DFL);
    if (FTerminate)
        std::signal(SIGTERM, SIG_DFL);
}

bool TStopSignals::Asked() const {
    return StopFlag.load(std::memory_order_relaxed);
}

const std::atomic<bool>* TStopSignals::Flag() const {
    return &StopFlag;
}

int TStopSignals::Caught() const {
    return CaughtSignal.load(std::memory_order_relaxed);
}

int ExitCodeOfSignal(int signal) {
    return 128 + signal;
}

void IgnoreBrokenPipes() {
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
}
