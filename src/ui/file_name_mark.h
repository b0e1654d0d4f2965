#pragma once

#include <filesystem>
#include <vector>

// A text shown to the user that names files (a box, the title, a status note) holds this mark
// where each name goes, in order; the names come beside it as the file system spells them and
// reach the screen without passing through CP932, so a name CP932 cannot spell shows as it is.
// A control byte, which no message holds, and never part of a double-byte character.
inline constexpr char FileNameMark = '\x1A';
using TFileNames = std::vector<std::filesystem::path>;
