#pragma once

#include "generate/random.h"

#include <string>
#include <string_view>

// The link template filled with one site: "{$Name}", then "{$URL}" over the result, then
// "{$Exp}" over that, so a name holding "{$URL}" receives the URL there.
std::string FillLinkTemplate(std::string_view linkTemplate, std::string_view name,
                             std::string_view url, std::string_view exp);

// The link template filled with the name, URL and description of a site line.
std::string FillLinkFromLine(std::string_view linkTemplate, std::string_view siteLine);

// One page, built the plain way: the candidate text shuffled with ShuffleLines, then
// linksPerPage lines cut from it (empty ones once it is used up), each filled into the link
// template and followed by CR LF, and the links put in place of every "{$Links}".
std::string BuildPage(std::string_view linkTemplate, std::string_view pageTemplate,
                      std::string_view candidateText, int linksPerPage, TRandomSource& random);
