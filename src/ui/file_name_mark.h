#pragma once

#include "platform/files.h"

#include <filesystem>
#include <vector>

// A text shown to the user that names files (a box, the title, a status note) holds
// FileNameMark where each name goes, in order; the names come beside it as the file system
// spells them and reach the screen without passing through CP932, so a name CP932 cannot spell
// shows as it is.
using TFileNames = std::vector<std::filesystem::path>;
