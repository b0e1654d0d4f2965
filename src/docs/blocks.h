#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Tagged blocks: "<!--" tag "-->" data "<!--/" tag "-->", nothing escaped, nothing added.
std::string WrapBlock(std::string_view tag, std::string_view data);
// The two tags of a block on their own, for a writer that must know what its data may not hold.
std::string OpenTag(std::string_view tag);
std::string CloseTag(std::string_view tag);

// Where a block stands in its source, in bytes. A tag is only seen where it starts a character,
// and only the first open and the first close tag count: a close tag ahead of the open tag means
// there is no block, even if a whole one follows later.
struct TBlockSpan {
    std::size_t Begin = 0; // the open tag's first byte
    std::size_t End = 0;   // just past the close tag's last character
    // The data between the tags with its outer CR LF pairs stripped, a view into the source.
    std::string_view Data;
};

// The block between the first open and the first close tag, found in one pass without copying.
std::optional<TBlockSpan> FindBlock(std::string_view source, std::string_view openTag,
                                    std::string_view closeTag);
// The first block of each tag, all looked for in the same pass over the source.
std::vector<std::optional<TBlockSpan>> FindBlocks(std::string_view source,
                                                  std::span<const std::string_view> tags);

// Data of the first block of the tag (its outer CR LF pairs stripped); with cut set, the block
// is removed from the source. No block: empty data, source untouched.
std::string ExtractBlock(std::string& source, std::string_view tag, bool cut);

std::string CutBlock(std::string& source, std::string_view openTag, std::string_view closeTag,
                     std::string_view replacement, bool fromStart);
