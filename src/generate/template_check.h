#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a run with these templates would quietly get wrong, one Japanese sentence (CP932) each:
// an empty page template writes empty pages, an empty link template empties every list of links.
// Nothing for templates that a run can use. A template of blanks and line breaks counts as empty.
std::vector<std::string> CheckTemplates(std::string_view linkTemplate,
                                        std::string_view pageTemplate);
