/*
 * Copies a text with each match swapped for the replacement, in one forward pass. ReplaceAll is
 * AppendReplaced run into a fresh string.
 */
#include "text/replace.h"

#include "platform/casefold.h"

std::string ReplaceAll(std::string_view text, std::string_view pattern,
                       std::string_view replacement, bool ignoreCase) {
    std::string result;
    result.reserve(text.size());
    AppendReplaced(result, text, pattern, replacement, ignoreCase);
    return result;
}

void AppendReplaced(std::string& out, std::string_view text, std::string_view pattern,
                    std::string_view replacement, bool ignoreCase) {
    if (pattern.empty()) {
        out.append(text);
        return;
    }
    const auto find = ignoreCase ? &FindIgnoreCase : &FindOnCharBoundary;
    std::size_t from = 0;
    for (std::size_t at = find(text, pattern, from); at != std::string_view::npos;
         at = find(text, pattern, from)) {
        out.append(text.substr(from, at - from));
        out.append(replacement);
        // The search resumes behind the match, so "aa" in "aaa" is replaced once and the last "a"
        // is copied by the final append.
        from = at + pattern.size();
    }
    out.append(text.substr(from));
}
