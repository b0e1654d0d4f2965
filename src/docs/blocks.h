#pragma once

#include <string>
#include <string_view>

// Tagged blocks: "<!--" tag "-->" data "<!--/" tag "-->", nothing escaped, nothing added.
std::string WrapBlock(std::string_view tag, std::string_view data);
// The two tags of a block on their own, for a writer that must know what its data may not hold.
std::string OpenTag(std::string_view tag);
std::string CloseTag(std::string_view tag);

// Data of the first block of the tag (its outer CR LF pairs stripped); with cut set, the block
// is removed from the source. No block: empty data, source untouched.
std::string ExtractBlock(std::string& source, std::string_view tag, bool cut);

std::string CutBlock(std::string& source, std::string_view openTag, std::string_view closeTag,
                     std::string_view replacement, bool fromStart);
