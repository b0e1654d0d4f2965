#pragma once

#include <cstdio>
#include <string_view>

// True when the stream goes to a terminal (a person watching), false when it goes to a file or
// a pipe, where a progress line would only be noise.
bool StandardErrorIsTerminal();
bool StandardOutputIsTerminal();

// The width in columns of the terminal standard error shows on, asked anew on every call (a
// window may be resized during a run); else the COLUMNS a shell exports; 0 when neither tells.
int StandardErrorColumns();

// Writes the text to the stream when it is a Windows console, in the console's own wide form,
// which shows every character whatever code page the console is set to; true when written. False
// elsewhere (a file, a pipe, any terminal of another system): the caller writes the bytes itself.
bool WriteTerminalUtf8(std::FILE* stream, std::string_view utf8);

// True when the console of this Windows process reads CP932 (its output code page is 932), so
// that text going out as bytes (redirected) is best sent as CP932; false on other systems.
bool ConsoleWantsCp932();
