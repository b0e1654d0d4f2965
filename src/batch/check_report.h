#pragma once

#include "generate/site_check.h"

#include <string>
#include <vector>

// One finding as a line of the report (CP932, no line break): where, how bad, what.
std::string FormatFinding(const TCheckFinding& finding);

struct TCheckReport {
    // Every finding a line; CP932 with LF.
    std::string Findings;
    // How many of each severity, on one line.
    std::string CountLine;
    int Errors = 0;
    int Warnings = 0;
};

// errorsOnly leaves the warnings out of Findings (quiet runs); they are counted all the same.
TCheckReport ReportFindings(const std::vector<TCheckFinding>& findings, bool errorsOnly = false);
