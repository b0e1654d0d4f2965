#pragma once

#include "batch/job.h"
#include "batch/options.h"
#include "generate/random.h"

#include <cstdint>

// A run that writes the pages: the log, progress, signals, the summary and the exit code.
int RunGeneration(const TBatchJob& job, const TBatchOptions& options, TRandomSource& random,
                  std::uint64_t seed);
