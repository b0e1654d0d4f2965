#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

// The system's texts are CP932 with CR LF; a terminal, a pipe or a log file here expects UTF-8
// with LF. Texts are converted at this edge and nowhere else. On Windows a console is handed
// the text wide, and redirected output follows the console's code page (CP932 or UTF-8).
std::string ToConsoleText(std::string_view cp932);

// Writes the text converted, as it is (no line break added). A stream whose reader went away
// or whose write failed takes nothing more; the run goes on without it.
void WriteConsole(std::FILE* stream, std::string_view cp932);
// The same for a text that already is UTF-8 (the progress line, the JSON summary).
void WriteConsoleUtf8(std::FILE* stream, std::string_view utf8);

// The same for a text that must stay UTF-8 when redirected, whatever the console's code page
// (the JSON summary: a JSON reader takes UTF-8 only). A console is still handed it wide.
void WriteConsoleUtf8Only(std::FILE* stream, std::string_view utf8);

// The bytes as they are, converted neither here nor by the stream (a page as its file holds it).
void WriteConsoleBytes(std::FILE* stream, std::string_view bytes);

// The same for a file's name as the system spells it, never through CP932.
void WriteConsoleName(std::FILE* stream, const std::filesystem::path& name);

// Starts a run's output afresh: every stream open again, nothing reported yet.
void ResetConsole();

// Puts out what the streams still hold. False when a write to standard output or standard
// error failed; the first such failure has then been told once on standard error, where it
// could be. A reader that went away (a closed pipe) is no failure: it asked for no more.
bool FinishConsole();
