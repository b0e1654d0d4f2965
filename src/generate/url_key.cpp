#include "generate/url_key.h"

#include "platform/cp932.h"

namespace {

// Only single-byte letters from the offset on: the second byte of a double-byte character may
// look like one.
void LowerAscii(std::string& text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        char& c = text[i];
        if (IsLeadByte(c))
            ++i;
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

} // namespace

std::string UrlKey(std::string_view url) {
    std::string key;
    AssignUrlKey(key, url);
    return key;
}

void AssignUrlKey(std::string& key, std::string_view url) {
    key.clear();
    std::string_view rest = url;
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd != std::string_view::npos) {
        key.append(url.substr(0, schemeEnd));
        LowerAscii(key, 0);
        const std::string_view defaultPort = key == "http" ? ":80" : key == "https" ? ":443" : "";
        rest = url.substr(schemeEnd + 3);
        // A plain loop: find_first_of asks memchr about every byte.
        std::size_t authorityEnd = 0;
        while (authorityEnd < rest.size() && rest[authorityEnd] != '/' &&
               rest[authorityEnd] != '?' && rest[authorityEnd] != '#')
            ++authorityEnd;
        std::string_view authority = rest.substr(0, authorityEnd);
        rest.remove_prefix(authorityEnd);
        if (!defaultPort.empty() && authority.ends_with(defaultPort))
            authority.remove_suffix(defaultPort.size());
        // Lowered on its own: the scheme ends on a character's end or in a lone lead byte, which
        // takes the ':', and the authority starts a character either way.
        key.append("://");
        const std::size_t authorityStart = key.size();
        key.append(authority);
        LowerAscii(key, authorityStart);
    }
    key += rest;
    if (key.ends_with('/'))
        key.pop_back();
}
