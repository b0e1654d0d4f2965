#pragma once

#include <string>
#include <string_view>

// Every occurrence of pattern replaced, left to right, without overlaps; an occurrence never
// starts on a trail byte and inserted text is not searched again. With ignoreCase the letters
// fold as the platform's case folding says. An empty pattern leaves the text unchanged.
std::string ReplaceAll(std::string_view text, std::string_view pattern,
                       std::string_view replacement, bool ignoreCase);

// The same, appended to out, so a buffer kept from call to call needs no allocation.
void AppendReplaced(std::string& out, std::string_view text, std::string_view pattern,
                    std::string_view replacement, bool ignoreCase);
