/*
 * Looks for data that would change between being written and being read back, and words the
 * refusal. The zero byte and the tags are checked for all data, the other two faults only when the
 * rules ask, and KeepFirst holds the one at the smallest offset. A tag fault's Text is a view of
 * the caller's tag, so that string must live until RefusalMessage has used it.
 */
#include "docs/data_check.h"

#include "platform/casefold.h"
#include "platform/cp932.h"
#include "text/mbstring.h"

#include <algorithm>

namespace {

// A tag's TAB bytes would show as blank space in a message box; the user is told where they
// stand.
std::string Visible(std::string_view tag) {
    // Going byte by byte splits no character here, since 0x09 is not a second byte in CP932.
    std::string shown;
    for (const char c : tag) {
        if (c == '\t')
            shown += "<TAB>";
        else
            shown += c;
    }
    return shown;
}

void KeepFirst(TDataCheck& first, TDataFault fault, std::size_t offset,
               std::string_view text = {}) {
    // Strictly smaller, so on a tie the earlier check stays: of two tags both found at 5, the one
    // listed first is reported.
    if (first.Faithful() || offset < first.Offset)
        first = TDataCheck{fault, offset, text};
}

} // namespace

TDataCheck CheckBlockData(std::string_view data, const TDataRules& rules) {
    TDataCheck first;
    if (const std::size_t zero = data.find('\0'); zero != std::string_view::npos)
        KeepFirst(first, TDataFault::ZeroByte, zero);
    for (const std::string_view tag : rules.Tags) {
        if (const std::size_t at = FindOnCharBoundary(data, tag); at != std::string_view::npos)
            KeepFirst(first, TDataFault::TagText, at, tag);
    }
    if (rules.OneLine) {
        if (const std::size_t at = data.find_first_of("\r\n"); at != std::string_view::npos)
            KeepFirst(first, TDataFault::LineBreak, at);
    }
    if (rules.TagFollows && !StartsCharacter(data, data.size()))
        KeepFirst(first, TDataFault::HalfCharacterAtEnd, data.size() - 1);
    return first;
}

int LineOfOffset(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    int line = 1;
    for (std::size_t at = 0; at < offset; ++at) {
        if (text[at] == '\n' ||
            (text[at] == '\r' && (at + 1 >= text.size() || text[at + 1] != '\n')))
            ++line;
    }
    return line;
}

std::string RefusalMessage(std::string_view field, int line, const TDataCheck& check) {
    // Each piece below starts with the particle that joins it to the field or line, so the field
    // must be a bare name.
    std::string message(field);
    if (line > 0)
        message += Sjis("の ") + std::to_string(line) + Sjis(" 行目");
    switch (check.Fault) {
    case TDataFault::ZeroByte:
        message += Sjis("に、ファイルに書けない文字 (NUL、0x00) があります。");
        break;
    case TDataFault::TagText:
        message += Sjis("に、ファイルの区切りに使う文字列「") + Visible(check.Text) +
                   Sjis("」があります。");
        break;
    case TDataFault::HalfCharacterAtEnd:
        message += Sjis("の最後が、2 バイト文字の 1 バイト目だけで終わっています。");
        break;
    case TDataFault::LineBreak:
        message += Sjis("に改行があります。");
        break;
    case TDataFault::None:
        break;
    }
    return message +
           Sjis("このまま保存すると読み戻したときに内容が変わるため、保存しませんでした。");
}
