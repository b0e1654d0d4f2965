#pragma once

// What a file rewritten in place leaves for the next program that meets it, should the save be
// cut off; not for use outside src/platform.
//
// Before a file's new bytes go over its old ones, its last whole version and the new bytes go to
// a journal, itself written whole and on the disk first. Every name of the file finds the journal:
// it is named by the file's identity (device and inode), not by one of its names. Comparing
// what the file holds with the journal tells a cut save from a finished one, or from a journal
// whose file is gone, so a question is asked only about a file that really holds part of a save.

#include <string>
#include <string_view>

namespace write_io {

struct TJournal {
    // The file's last whole version, and the bytes the save was putting in.
    std::string Whole;
    std::string Next;
};

// The journal's bytes, and back; false for bytes that are not a journal's, such as a safety file
// of an earlier version of the system, which holds the old bytes alone.
std::string JournalBytes(std::string_view whole, std::string_view next);
bool ParseJournal(std::string_view bytes, TJournal& journal);

#ifndef _WIN32
// Where the journal of the file with this identity lives: the user's state folder, or beside the
// file (its safety file name) when the user has none.
std::string JournalName(const std::string& path, unsigned long long device,
                        unsigned long long inode);
#endif

// What the file holds now, against its journal.
enum class TJournalMatch {
    // The whole version: the save never touched the file.
    Whole,
    // The new bytes: the save got them all in.
    Next,
    // The start of the new bytes over the whole version: the save was cut off there.
    Cut,
    // Neither: the journal is not this file's (its file went and another took its place).
    Other,
};
TJournalMatch MatchJournal(std::string_view content, const TJournal& journal);

} // namespace write_io
