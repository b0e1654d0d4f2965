#include "batch/batch_run.h"
#include "batch/console.h"
#include "batch/stop_signals.h"
#include "platform/command_line.h"
#include "platform/cp932.h"
#include "platform/standard_streams.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // First of all: a page opened on a closed descriptor 1 would receive the log.
    OpenClosedStandardStreams();
    IgnoreBrokenPipes();
    try {
        return RunBatch(ProgramArguments(argc, argv));
    } catch (const std::exception& e) {
        // Whatever went wrong, the run ends with a message and a code a schedule can see.
        WriteConsole(stderr, Sjis("quastor-batch: 処理を続けられませんでした: ") +
                                 Utf8ToCp932(e.what()) + "\n");
    } catch (...) {
        WriteConsole(stderr, Sjis("quastor-batch: 処理を続けられませんでした\n"));
    }
    return ExitIncomplete;
}
