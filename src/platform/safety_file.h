#pragma once

#include <filesystem>

// A file with other hard links is rewritten in place, its last whole version kept in a journal
// until the new bytes are on the disk (see save_journal.h). A save that was cut off (a kill, a
// power loss) leaves the journal behind, holding the whole version while the file itself holds
// part of the save; these let the program that opens the file next, through any of its names,
// say so and offer the whole version back. A safety file beside the document, left by an earlier
// version of the system, holds the old bytes alone and is offered back the same way.

// Where the document's pending journal or safety file is, for a message to name (the file a
// symbolic link leads to, for a link); empty when none waits or for a path no file can have.
std::filesystem::path SafetyFilePath(const std::filesystem::path& path);

// Whether the document holds part of a save that was cut off (or a safety file of old waits
// beside it). A journal the document has moved past (the save got all its bytes in, or never
// began to) is removed on the way, so that no question is ever asked about a whole file.
bool HasSafetyFile(const std::filesystem::path& path);

// Puts the whole version back into the document, durably and keeping what the document is (its
// other names see it too), then removes the journal. False, with errno telling why, when that
// failed; the journal then stays.
bool RestoreSafetyFile(const std::filesystem::path& path);
