#pragma once

#include <filesystem>

// A file with other hard links is rewritten in place, its old bytes kept in a safety file beside
// it until the new ones are on the disk. A save that was cut off (a kill, a power loss) leaves
// the safety file behind, holding the whole old bytes while the file itself may be half
// written; these let the program that opens the file next say so and offer the bytes back.
// Documents are known by their file-system names.

// The safety file of a document (the file a symbolic link leads to, for a link); empty for a
// path no file can have.
std::filesystem::path SafetyFilePath(const std::filesystem::path& path);

// Whether a safety file waits beside the document.
bool HasSafetyFile(const std::filesystem::path& path);

// Puts the safety file's bytes back into the document, durably and keeping what the document is
// (its other names see them too), then removes the safety file. False, with errno telling why,
// when that failed; the safety file then stays.
bool RestoreSafetyFile(const std::filesystem::path& path);
