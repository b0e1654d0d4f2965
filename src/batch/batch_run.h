#pragma once

#include <string>
#include <vector>

// Exit codes scripts can rely on.
enum TBatchExit : int {
    // Every page was written; or the check found no error.
    ExitOk = 0,
    // A page could not be written or a site was skipped; or the check found an error.
    ExitIncomplete = 1,
    // Bad usage, an unreadable or wrong set file or template file, an unknown template name.
    ExitUsage = 2,
};

// The whole program: args are the arguments after the program name (UTF-8). Log lines, the
// summary, the check's report and a preview go to standard output, everything else to
// standard error.
int RunBatch(const std::vector<std::string>& args);
