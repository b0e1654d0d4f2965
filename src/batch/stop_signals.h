#pragma once

#include <atomic>

// SIGINT and SIGTERM, while an object of this class lives, end the run after the page being
// written instead of the process: the engine watches the flag, and the program then sums up
// how far it got. A second signal of the same kind ends the process at once, for a user who
// will not wait for the page. A signal the process was started with ignored stays ignored.
// The program makes one, before it reads anything, so that a signal while the list loads or
// is checked is answered as one during the run.
class TStopSignals {
public:
    TStopSignals();
    ~TStopSignals();
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

    // The engine's stop flag.
    const std::atomic<bool>* Flag() const;
    // The signal that asked for the stop; 0 while none did.
    int Caught() const;
    bool Asked() const;

private:
    // Caught here, and so set back at the end; an ignored one is left alone.
    bool FInterrupt = false;
    bool FTerminate = false;
};

// The exit code of a run that a signal stopped: 128 and the signal's number, as shells report
// a process a signal ended (130 for SIGINT, 143 for SIGTERM).
int ExitCodeOfSignal(int signal);

// A reader that goes away (a pipe closed by "head") must end the output, not the process: the
// writes then fail with EPIPE, which the console takes as the end of that stream.
void IgnoreBrokenPipes();
