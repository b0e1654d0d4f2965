#pragma once

#include <string>
#include <string_view>

// The form two URLs are compared in to find the same site typed twice: scheme and host in small
// letters, the scheme's default port (http 80, https 443) dropped, and one trailing "/" dropped.
// The path keeps its letter case, as servers tell "/A" from "/a".
std::string UrlKey(std::string_view url);
// The same into a buffer kept from call to call.
void AssignUrlKey(std::string& key, std::string_view url);
// The same as a view: of the URL itself where its key is the URL, or the URL without its last
// "/", as for nearly every URL of a list; otherwise of the key made in the buffer.
std::string_view UrlKeyView(std::string& buffer, std::string_view url);
