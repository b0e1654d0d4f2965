#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The system's texts are CP932 with CR LF; a terminal, a pipe or a log file here expects UTF-8
// with LF. Texts are converted at this edge and nowhere else.
std::string ToConsoleText(std::string_view cp932);

// Writes the text converted, as it is (no line break added).
void WriteConsole(std::FILE* stream, std::string_view cp932);
