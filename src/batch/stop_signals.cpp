#include "batch/stop_signals.h"

#include <csignal>

namespace {

// Only lock-free atomics may be touched from a signal handler.
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

std::atomic<bool> StopFlag{false};
std::atomic<int> CaughtSignal{0};

using THandler = void (*)(int);
THandler OldInterrupt = SIG_DFL;
THandler OldTerminate = SIG_DFL;

extern "C" void OnStopSignal(int signal) {
    CaughtSignal.store(signal, std::memory_order_relaxed);
    StopFlag.store(true, std::memory_order_relaxed);
    // The next one of the same kind is not asked politely.
    std::signal(signal, SIG_DFL);
}

} // namespace

TStopSignals::TStopSignals() {
    StopFlag.store(false);
    CaughtSignal.store(0);
    OldInterrupt = std::signal(SIGINT, OnStopSignal);
    OldTerminate = std::signal(SIGTERM, OnStopSignal);
}

TStopSignals::~TStopSignals() {
    std::signal(SIGINT, OldInterrupt == SIG_ERR ? SIG_DFL : OldInterrupt);
    std::signal(SIGTERM, OldTerminate == SIG_ERR ? SIG_DFL : OldTerminate);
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
