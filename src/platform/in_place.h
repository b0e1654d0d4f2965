#pragma once

// Rewriting a file in place, for a file that a new file renamed over it could not replace
// without losing what it is (other hard links, an owner a new file cannot take); not for use
// outside src/platform. Paths are the system's, links already followed.

#include <string>
#include <string_view>

namespace write_io {

// Under an exclusive lock on the file (two savers wait for each other), its last whole version and
// the new bytes go to its journal first (see save_journal.h), then the new bytes into the file;
// the journal is removed once the file holds the new bytes, or its whole version again. The
// last whole version is the file's bytes, unless a journal of a save cut off finds the file
// holding part of that save: then it is that journal's. With durable set each of these is on
// the disk before the next begins, so a power loss or a kill leaves the whole version in the
// file or in the journal, however many saves in a row are cut off.
bool RewriteInPlace(const std::string& path, std::string_view bytes, bool durable);

// Puts bytes that are already safe elsewhere into the file under the same lock, durably, with
// no safety copy of what it holds now.
bool OverwriteInPlace(const std::string& path, std::string_view bytes);

} // namespace write_io
