#pragma once

#include <string>

// Whether the main window was maximized when it last closed. The settings file keeps the normal
// rectangle alone, in the form every copy of the tool reads; the state lives beside it in a file
// of its own: "maximized" or "normal", CR LF.
std::string WindowStateFileName();
// False for a missing, unreadable or unknown file: the window then opens normal.
bool LoadWindowMaximized(const std::string& fileName);
bool SaveWindowMaximized(const std::string& fileName, bool maximized);
