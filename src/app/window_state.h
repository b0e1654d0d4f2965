#pragma once

#include <filesystem>

// Whether the main window was maximized when it last closed. The settings file keeps the normal
// rectangle alone, in the form every copy of the tool reads; the state lives beside it in a file
// of its own: "maximized" or "normal", CR LF.
std::filesystem::path WindowStateFileName();
// False for a missing, unreadable or unknown file: the window then opens normal.
bool LoadWindowMaximized(const std::filesystem::path& fileName);
bool SaveWindowMaximized(const std::filesystem::path& fileName, bool maximized);
