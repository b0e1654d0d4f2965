#include "text/replace.h"

#include "platform/casefold.h"

std::string ReplaceAll(std::string_view text, std::string_view pattern,
                       std::string_view replacement, bool ignoreCase) {
    if (pattern.empty()) {
        return std::string(text);
    }
    const auto find = ignoreCase ? &FindIgnoreCase : &FindOnCharBoundary;
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = find(text, pattern, from); at != std::string_view::npos;
         at = find(text, pattern, from)) {
        result.append(text.substr(from, at - from));
        result.append(replacement);
        from = at + pattern.size();
    }
    result.append(text.substr(from));
    return result;
}
