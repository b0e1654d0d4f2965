#pragma once

#include <string>
#include <string_view>

// Turns a multi-line text into one line: "##CRLF##" for every CR LF pair, "##TAB##" for every
// TAB (with a caller template and number the markers change as described at the definition).
std::string EscapeLineBreaks(std::string_view text, std::string_view crlfMarkerTemplate = {},
                             int number = 0);
std::string UnescapeLineBreaks(std::string_view text, std::string_view crlfMarkerTemplate = {},
                               int number = 0);
