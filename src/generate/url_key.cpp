#include "generate/url_key.h"

#include "platform/cp932.h"

namespace {

// Only single-byte letters: the second byte of a double-byte character may look like one.
void LowerAscii(std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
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
        std::string scheme(url.substr(0, schemeEnd));
        LowerAscii(scheme);
        rest = url.substr(schemeEnd + 3);
        // A plain loop: find_first_of asks memchr about every byte.
        std::size_t authorityEnd = 0;
        while (authorityEnd < rest.size() && rest[authorityEnd] != '/' &&
               rest[authorityEnd] != '?' && rest[authorityEnd] != '#')
            ++authorityEnd;
        if (authorityEnd == rest.size())
            authorityEnd = std::string_view::npos;
        std::string_view authority = rest.substr(0, authorityEnd);
        rest =
            authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
        const std::string_view defaultPort = scheme == "http"    ? ":80"
                                             : scheme == "https" ? ":443"
                                                                 : "";
        if (!defaultPort.empty() && authority.ends_with(defaultPort))
            authority.remove_suffix(defaultPort.size());
        key.append(scheme).append("://").append(authority);
        LowerAscii(key);
    }
    key += rest;
    if (key.ends_with('/'))
        key.pop_back();
}
