#pragma once

#include <string>
#include <string_view>

// Which files the window opens how, by extension ignoring letter case.

// ".vqk": a set file; anything else opened or saved is a plain site list.
bool IsSetFileName(std::string_view path);
// A drop loads only ".txt", ".dat" and ".vqk".
bool IsDroppableFileName(std::string_view path);

// The error box texts for a plain site-list file: what failed, the file on a line of its own
// (a long path wraps there rather than inside the sentence), and the reason of the errno value.
std::string OpenFailedMessage(std::string_view path, int errorNumber);
std::string SaveFailedMessage(std::string_view path, int errorNumber);
