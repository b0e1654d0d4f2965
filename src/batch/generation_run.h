#pragma once

#include "batch/job.h"
#include "batch/options.h"
#include "batch/stop_signals.h"

#include <cstdint>

class TSiteList;

// A run that writes the pages: the log, progress, the summary and the exit code. A signal
// caught before it starts (while the list loaded or was checked) ends it before the first
// site, with the summary of a run that did nothing. sites, when given, is the job's list
// already taken apart.
int RunGeneration(const TBatchJob& job, const TBatchOptions& options, std::uint64_t seed,
                  const TStopSignals& signals, const TSiteList* sites = nullptr);

// A check or a preview a signal stopped: told on standard error, ended with the signal's code.
int StoppedBeforeRun(int signal);
