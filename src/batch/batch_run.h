#pragma once

#include <string>
#include <vector>

// Exit codes scripts can rely on.
enum TBatchExit : int {
    // Every page was written; or the check found no error.
    ExitOk = 0,
    // A page could not be written or a site was skipped; or the check found an error; or the
    // output could not be written (a full disk; a closed pipe is no failure).
    ExitIncomplete = 1,
    // Bad usage, an unreadable or wrong set file or template file, an unknown template name.
    ExitUsage = 2,
    // SIGINT and SIGTERM stop a run after the page being written; it ends with 128 and the
    // signal's number, as a shell tells a process the signal ended.
    ExitInterrupted = 130,
    ExitTerminated = 143,
};

// The whole program: args are the arguments after the program name (UTF-8). The summary (or
// with --verbose the log lines and the summary), the check's count line, a preview, --help and
// --version go to standard output; errors and warnings, the progress line and notes to
// standard error.
int RunBatch(const std::vector<std::string>& args);
