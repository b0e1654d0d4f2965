#pragma once

// The steps of a save, announced by the writer before it takes each one, so that a test can see
// their order, stop a process in the middle of a save, or make a step fail as a sick disk would.
// Nothing in the programs listens.

#include <cstdint>

enum class TWriteStep {
    Write,          // bytes go into a file: a new one, or the file itself when rewritten in place
    SyncFile,       // a file's bytes are forced to the disk
    Name,           // a file made without a name gets its temporary name
    Rename,         // a new file takes its final name
    Remove,         // a safety copy or a leftover temporary file is removed
    SyncFolder,     // a folder's entries are forced to the disk
    SyncFileSystem, // everything written to a file system is forced to the disk
};

// path is the file or folder of the step as the system names it (on Windows its full path in
// CP932). An answer of 0 lets the step go on; any other answer is an errno value the step then
// fails with.
using TWriteStepHook = int (*)(TWriteStep step, const char* path);

// Installs the hook for every thread of the process; nullptr removes it.
void SetWriteStepHook(TWriteStepHook hook);

// For the writer: tells the hook, answers its errno value (0 without a hook).
int AnnounceWriteStep(TWriteStep step, const char* path);

// For tests, in a process of their own: once this many more bytes went into files, the process
// is killed in the middle of the write, as a kill or a power loss would cut a save anywhere. 0
// takes the cut point away.
void SetWriteCutPoint(std::uint64_t bytes);

// For the writer: how many of the bytes it is about to write it may write before the cut point
// (all of them without one), which it then counts as written.
std::uint64_t TakeWriteAllowance(std::uint64_t wanted);
// For the writer, after a write that took all of its allowance: true when that was the cut point.
bool AtWriteCutPoint();
