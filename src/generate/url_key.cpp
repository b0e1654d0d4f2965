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

// True when LowerAscii would change the text.
bool HasUpperAscii(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsLeadByte(text[i]))
            ++i;
        else if (text[i] >= 'A' && text[i] <= 'Z')
            return true;
    }
    return false;
}

// The authority ends at the path, the query or the fragment.
std::size_t AuthorityEnd(std::string_view rest) {
    // A plain loop: find_first_of asks memchr about every byte.
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != '/' && rest[end] != '?' && rest[end] != '#')
        ++end;
    return end;
}

std::string_view DefaultPort(std::string_view lowerScheme) {
    return lowerScheme == "http" ? ":80" : lowerScheme == "https" ? ":443" : "";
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
        const std::string_view defaultPort = DefaultPort(key);
        rest = url.substr(schemeEnd + 3);
        const std::size_t authorityEnd = AuthorityEnd(rest);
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

std::string_view UrlKeyView(std::string& buffer, std::string_view url) {
    if (const std::size_t schemeEnd = url.find("://"); schemeEnd != std::string_view::npos) {
        // Where nothing is lowered and no port dropped, the key is the URL as it stands; an
        // unlowered scheme is then its own lowered form, which names the default port.
        const std::string_view scheme = url.substr(0, schemeEnd);
        const std::string_view rest = url.substr(schemeEnd + 3);
        const std::string_view authority = rest.substr(0, AuthorityEnd(rest));
        const std::string_view defaultPort = DefaultPort(scheme);
        if (HasUpperAscii(scheme) || HasUpperAscii(authority) ||
            (!defaultPort.empty() && authority.ends_with(defaultPort))) {
            AssignUrlKey(buffer, url);
            return buffer;
        }
    }
    return url.substr(0, url.size() - (url.ends_with('/') ? 1 : 0));
}
