#pragma once

#include "generate/engine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One thing a run could not do, taken from its log line (CP932).
struct TRunProblem {
    // The file or folder named; empty for a site told by its line.
    std::string Path;
    // The site list's line, 1-based; 0 when a path names it.
    int Line = 0;
    // The system's reason, or what the line says when it gives none.
    std::string Reason;
};

// What a run did, for the summary line and the JSON summary.
struct TRunReport {
    std::uint64_t Seed = 0;
    TGenerateCounts Counts;
    // All sites of the list; a stopped run's summary tells how far it got of them.
    int SiteCount = 0;
    double Seconds = 0;
    // The signal that stopped the run; 0 when it went to its end.
    int Signal = 0;
    std::vector<TRunProblem> FailedPages;
    std::vector<TRunProblem> SkippedSites;
    std::vector<TRunProblem> UnsyncedFolders;
};

// Whether an engine's log line tells of something not done: every line but a written page's.
bool IsProblemLine(std::string_view message);

// Files the engine's problem line under the failed pages or the skipped sites.
void AddEngineProblem(TRunReport& report, std::string_view message);

// The problem of a line "text[subject] reason", text ending in its "[": the subject, and the
// reason, else the text.
TRunProblem ProblemOfLine(std::string_view message, std::string_view text);

// The one summary line (CP932, ending in a line break).
std::string SummaryLine(const TRunReport& report);

// The summary as one JSON object on one line (UTF-8, ending in a line break), for scripts.
std::string SummaryJson(const TRunReport& report);

// The text on one line, its line breaks taken out: a line of standard error has no use for
// the blank lines a message box shows.
std::string OneLine(std::string_view text);

// A CP932 text as a JSON string, quotes included: valid UTF-8 whatever the bytes (the
// lossless conversion maps every byte to a character), and escaped where JSON asks it.
std::string JsonString(std::string_view cp932);
