#pragma once

#include <string>
#include <string_view>

// Turns a multi-line text into one line: "##CRLF##" for every CR LF pair, "##TAB##" for every
// TAB (with a caller template and number the markers change as described at the definition).
std::string EscapeLineBreaks(std::string_view text, std::string_view crlfMarkerTemplate = {},
                             int number = 0);
// EscapeLineBreaks with the default markers, appended to out in one pass over the text, for a
// caller that escapes many texts into buffers of its own.
void AppendEscapedLineBreaks(std::string& out, std::string_view text);
std::string UnescapeLineBreaks(std::string_view text, std::string_view crlfMarkerTemplate = {},
                               int number = 0);
