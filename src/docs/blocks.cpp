#include "docs/blocks.h"

#include "text/mbstring.h"

#include <utility>

std::string OpenTag(std::string_view tag) {
    std::string open;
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

// Positions are characters, so a tag is only seen where it starts on a character boundary.
// Only the first open and the first close tag count: a close tag ahead of the open tag means
// there is no block, even if a whole one follows later.
std::string CutBlock(std::string& source, std::string_view openTag, std::string_view closeTag,
                     std::string_view replacement, bool fromStart) {
    if (openTag.empty() || closeTag.empty())
        return {};
    const int open = CharPos(openTag, source);
    const int close = CharPos(closeTag, source);
    if (open == 0 || close == 0 || close < open)
        return {};
    const int dataStart = open + CharLength(openTag);
    std::string data = StripLineBreaks(CharCopy(source, dataStart, close - dataStart));
    const int blockEnd = close + CharLength(closeTag);
    if (fromStart)
        CharDelete(source, 1, blockEnd - 1);
    else
        CharDelete(source, open, blockEnd - open);
    if (!replacement.empty())
        CharInsert(replacement, source, open);
    return data;
}

std::string ExtractBlock(std::string& source, std::string_view tag, bool cut) {
    std::string rest = source;
    std::string data = CutBlock(rest, OpenTag(tag), CloseTag(tag), {}, false);
    if (cut)
        source = std::move(rest);
    return data;
}
