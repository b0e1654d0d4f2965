/*
 * Builds tagged blocks and finds, cuts or copies them out of text with double-byte characters. The
 * searches go through FindEachOnCharBoundary, which gives one offset for each pattern, and SpanOf
 * turns a pair of offsets into a span or into nothing. CutBlock and ExtractBlock copy the data
 * before they change the source, because the span's Data is a view into it.
 */
#include "docs/blocks.h"

#include "text/mbstring.h"

#include <algorithm>
#include <array>

std::string OpenTag(std::string_view tag) {
    std::string open;
    // Seven bytes are the fixed ends of an open tag. The slash makes eight for a close tag, so a
    // whole block needs 15 beyond its data and its tag twice.
    open.reserve(tag.size() + 7);
    open.append("<!--").append(tag).append("-->");
    return open;
}

std::string CloseTag(std::string_view tag) {
    std::string close;
    close.reserve(tag.size() + 8);
    close.append("<!--/").append(tag).append("-->");
    return close;
}

std::string WrapBlock(std::string_view tag, std::string_view data) {
    std::string block;
    block.reserve(2 * tag.size() + data.size() + 15);
    block.append(OpenTag(tag)).append(data).append(CloseTag(tag));
    return block;
}

namespace {

// Offset just past the tag found at the offset. A tag ending in half a character takes the
// source's next byte with it, as a walk over the source's characters does.
std::size_t TagEnd(std::string_view source, std::size_t at, std::string_view tag) {
    const std::size_t half = StartsCharacter(tag, tag.size()) ? 0 : 1;
    // A tag ending in a lead byte may be the last thing in the source. There is no next byte to
    // take then, and the minimum keeps the offset inside.
    return std::min(at + tag.size() + half, source.size());
}

std::optional<TBlockSpan> SpanOf(std::string_view source, std::size_t open, std::size_t close,
                                 std::string_view openTag, std::string_view closeTag) {
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    // With the close tag inside the open tag the block has no data but is still cut whole.
    const std::size_t dataBegin = TagEnd(source, open, openTag);
    // Without the test the unsigned subtraction would wrap: an open tag of 8 bytes at 10 with the
    // close tag at 14 gives dataBegin 18, and 14 - 18 becomes a huge length.
    const std::string_view data =
        dataBegin < close ? source.substr(dataBegin, close - dataBegin) : std::string_view();
    return TBlockSpan{open, TagEnd(source, close, closeTag), StripLineBreaksView(data)};
}

} // namespace

std::optional<TBlockSpan> FindBlock(std::string_view source, std::string_view openTag,
                                    std::string_view closeTag) {
    const std::array<std::string_view, 2> tags{openTag, closeTag};
    const std::vector<std::size_t> at = FindEachOnCharBoundary(source, tags);
    return SpanOf(source, at[0], at[1], openTag, closeTag);
}

std::vector<std::optional<TBlockSpan>> FindBlocks(std::string_view source,
                                                  std::span<const std::string_view> tags) {
    std::vector<std::string> texts;
    texts.reserve(2 * tags.size());
    for (const std::string_view tag : tags) {
        texts.push_back(OpenTag(tag));
        texts.push_back(CloseTag(tag));
    }
    // Made only once texts is full, because the views point into its strings. Tag i has its open
    // tag at 2i and its close tag at 2i + 1, so the third tag reads at[4] and at[5].
    const std::vector<std::string_view> patterns(texts.begin(), texts.end());
    const std::vector<std::size_t> at = FindEachOnCharBoundary(source, patterns);
    std::vector<std::optional<TBlockSpan>> blocks;
    blocks.reserve(tags.size());
    for (std::size_t i = 0; i < tags.size(); ++i) {
        blocks.push_back(SpanOf(source, at[2 * i], at[2 * i + 1], texts[2 * i], texts[2 * i + 1]));
    }
    return blocks;
}

// With fromStart, everything ahead of the block goes with it. An empty result means either no
// block or a block without data.
std::string CutBlock(std::string& source, std::string_view openTag, std::string_view closeTag,
                     std::string_view replacement, bool fromStart) {
    const std::optional<TBlockSpan> block = FindBlock(source, openTag, closeTag);
    if (!block)
        return {};
    std::string data(block->Data);
    if (!fromStart) {
        source.replace(block->Begin, block->End - block->Begin, replacement);
    } else if (replacement.empty()) {
        source.erase(0, block->End);
    } else {
        // The replacement goes where the open tag stood counted in characters, now in what
        // follows the block.
        const int open = CharLength(std::string_view(source).substr(0, block->Begin)) + 1;
        // The position is counted before this erase, which removes the very text it is counted
        // over. Three characters ahead of the block give 4.
        source.erase(0, block->End);
        CharInsert(replacement, source, open);
    }
    return data;
}

std::string ExtractBlock(std::string& source, std::string_view tag, bool cut) {
    const std::optional<TBlockSpan> block = FindBlock(source, OpenTag(tag), CloseTag(tag));
    if (!block)
        return {};
    std::string data(block->Data);
    if (cut)
        source.erase(block->Begin, block->End - block->Begin);
    return data;
}
