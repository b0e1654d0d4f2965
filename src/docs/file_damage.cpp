/*
 * Judges whether a keyed file is whole, tells where it broke and rescues what a broken one still
 * holds. CheckKeyedFile works from the outside in, first the key block, then the contents tags,
 * then the inner blocks through InnerDamage. Once the contents' start tag is found it hands out
 * Contents even for a damaged file, and SalvageBlock can work on that. The views it and
 * SalvageBlock return point into the caller's bytes, which must outlive them.
 */
#include "docs/file_damage.h"

#include "docs/blocks.h"
#include "docs/data_check.h"
#include "docs/text_files.h"
#include "platform/cp932.h"
#include "platform/system_error.h"
#include "text/mbstring.h"

#include <array>
#include <cerrno>
#include <optional>
#include <vector>

namespace {

constexpr std::string_view KeyTag = "\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t";
constexpr std::size_t None = std::string_view::npos;

TFilePlace PlaceOf(std::string_view text, std::size_t offset) {
    return {LineOfOffset(text, offset), offset};
}

} // namespace

TFileRead DamagedAt(std::string_view text, std::string part, TDamageKind kind, std::size_t at) {
    TFileRead read;
    read.State = TReadState::Damaged;
    read.Part = std::move(part);
    read.Damage = kind;
    read.At = PlaceOf(text, at);
    // The line of the last byte: a file ending in a line break ends on that line.
    read.End = {LineOfOffset(text, text.empty() ? 0 : text.size() - 1), text.size()};
    return read;
}

namespace {

TFileRead Damaged(std::string_view text, std::string part, TDamageKind kind, std::size_t at) {
    return DamagedAt(text, std::move(part), kind, at);
}

// The first broken block of the contents, by where its tag stands; the positions are those of
// the file. With cut, each whole block is taken out before the next one is looked for, as a
// reader that cuts its blocks in turn sees them.
std::optional<TFileRead> InnerDamage(std::string_view text, std::string_view contents,
                                     std::size_t base, std::span<const TBlockName> blocks,
                                     bool cut = false) {
    std::optional<TFileRead> first;
    // A copy, because cutting shortens it while the contents stay as they are for the caller.
    std::string rest(contents);
    // Where each cut stood in the text it was cut from, and how long it was.
    std::vector<std::pair<std::size_t, std::size_t>> cuts;
    // Undoes the cuts newest first, since each was noted in the text the earlier ones had left.
    // With cuts (10, 5) and then (4, 3), offset 8 becomes 11 and then 16, before the base is
    // added. An offset equal to a cut's start stood behind the cut, so it moves too.
    const auto inFile = [&cuts, base](std::size_t at) {
        for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
            if (at >= it->first)
                at += it->second;
        }
        return base + at;
    };
    for (const TBlockName& block : blocks) {
        const std::string open = OpenTag(block.Tag);
        const std::string close = CloseTag(block.Tag);
        const std::array<std::string_view, 2> tags{open, close};
        const std::vector<std::size_t> at = FindEachOnCharBoundary(rest, tags);
        std::optional<TFileRead> found;
        // Only first occurrences are known, so an end tag ahead of the start tag is a stray one
        // even if another end tag follows later. When neither tag is there the block is merely
        // absent, which is no damage.
        if (at[1] != None && (at[0] == None || at[1] < at[0]))
            found = Damaged(text, block.Label, TDamageKind::NoStartTag, inFile(at[1]));
        else if (at[0] != None && at[1] == None)
            found = Damaged(text, block.Label, TDamageKind::NoEndTag, inFile(at[0]));
        // The blocks come in the caller's order, not the file's, so the offset decides which
        // damage is told.
        if (found && (!first || found->At.Offset < first->At.Offset))
            first = std::move(found);
        // An optional still holds a value after being moved from, so this also skips a broken
        // block that has just become the first.
        if (cut && !found && at[0] != None) {
            const std::optional<TBlockSpan> span = FindBlock(rest, open, close);
            if (span) {
                cuts.emplace_back(span->Begin, span->End - span->Begin);
                rest.erase(span->Begin, span->End - span->Begin);
            }
        }
    }
    return first;
}

// A close tag cut off by the file's end: the bytes before it were whole.
std::size_t CutTagLength(std::string_view text, std::string_view tag) {
    // Tries the longest piece first, starting one byte short of the whole tag: a text ending in
    // the tag's first five bytes gives 5. The tag must not be empty, or the size minus one would
    // wrap.
    for (std::size_t k = std::min(text.size(), tag.size() - 1); k > 0; --k) {
        if (text.ends_with(tag.substr(0, k)))
            return k;
    }
    return 0;
}

} // namespace

TFileRead BlockDamage(std::string_view file, std::string_view text, std::size_t base,
                      std::span<const TBlockName> blocks) {
    // Each block is looked for in the full text here, with nothing cut out in between.
    std::optional<TFileRead> found = InnerDamage(file, text, base, blocks);
    return found ? std::move(*found) : TFileRead();
}

TFileRead ReadFailure(int errorNumber) {
    TFileRead read;
    // Only ENOENT counts as missing. Any other value, such as EACCES or ENOMEM, means the file
    // could not be read.
    read.State = errorNumber == ENOENT ? TReadState::Missing : TReadState::Unreadable;
    read.Error = errorNumber;
    return read;
}

TKeyedCheck CheckKeyedFile(std::string_view bytes, std::string_view expectedKey,
                           std::span<const TBlockName> blocks, bool cutInOrder) {
    TKeyedCheck check;
    // Without a zero byte find gives npos, and substr then keeps everything.
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    const std::string keyOpen = OpenTag(KeyTag);
    const std::string keyClose = CloseTag(KeyTag);
    const std::string contentsOpen = OpenTag(ContentsTag);
    const std::string contentsClose = CloseTag(ContentsTag);
    const std::array<std::string_view, 4> tags{keyOpen, keyClose, contentsOpen, contentsClose};
    const std::vector<std::size_t> at = FindEachOnCharBoundary(text, tags);
    const std::string keyPart = Sjis("ファイルの種類を示すキー");
    // An empty file is taken for another kind, not for a damaged one.
    if (at[0] == None) {
        // Cut inside the very first tag: nothing but the start of a keyed file is left.
        if (!text.empty() && std::string_view(keyOpen).starts_with(text))
            check.Read = Damaged(text, keyPart, TDamageKind::NoEndTag, 0);
        else
            check.Read.State = TReadState::OtherKey;
        return check;
    }
    // An end tag ahead of the start tag is told as a missing end tag, at the start tag's place.
    // InnerDamage calls the same order a missing start tag.
    if (at[1] == None || at[1] < at[0]) {
        check.Read = Damaged(text, keyPart, TDamageKind::NoEndTag, at[0]);
        return check;
    }
    // The key's end tag cannot begin inside its start tag, which holds "<" only as its first byte,
    // so the length below does not wrap.
    const std::size_t keyBegin = at[0] + keyOpen.size();
    // The key is compared before the contents are looked at, so a file with another key is not
    // called damaged for what it lacks after it.
    if (StripLineBreaksView(text.substr(keyBegin, at[1] - keyBegin)) != expectedKey) {
        check.Read.State = TReadState::OtherKey;
        return check;
    }
    const std::string contentsPart = Sjis("ファイルの本体");
    if (at[2] == None) {
        check.Read = at[3] == None ? Damaged(text, contentsPart, TDamageKind::NoContents, at[1])
                                   : Damaged(text, contentsPart, TDamageKind::NoStartTag, at[3]);
        return check;
    }
    // An end tag ahead of the start tag does not close the contents, which then run to the end of
    // the text.
    const bool closed = at[3] != None && at[3] > at[2];
    check.ContentsOffset = at[2] + contentsOpen.size();
    check.Contents = text.substr(check.ContentsOffset,
                                 closed ? at[3] - check.ContentsOffset : std::string_view::npos);
    // A file cut inside an inner block leaves the contents open as well. The inner block is asked
    // first because its tag stands nearer to the break.
    if (std::optional<TFileRead> inner =
            InnerDamage(text, check.Contents, check.ContentsOffset, blocks, cutInOrder)) {
        check.Read = std::move(*inner);
    } else if (!closed) {
        check.Read = Damaged(text, contentsPart, TDamageKind::NoEndTag, at[2]);
    }
    return check;
}

TBlockSalvage SalvageBlock(std::string_view contents, std::string_view tag,
                           std::span<const std::string_view> stops) {
    TBlockSalvage salvage;
    const std::string open = OpenTag(tag);
    const std::string close = CloseTag(tag);
    const std::array<std::string_view, 1> openOnly{open};
    const std::size_t begin = FindEachOnCharBoundary(contents, openOnly)[0];
    if (begin == None)
        return salvage;
    salvage.Found = true;
    // The searches below begin behind the start tag, so an end tag ahead of it does not hide the
    // block as it does in FindBlock.
    std::string_view rest = contents.substr(begin + open.size());
    std::vector<std::string_view> ends{close};
    ends.insert(ends.end(), stops.begin(), stops.end());
    const std::vector<std::size_t> at = FindEachOnCharBoundary(rest, ends);
    // None is the largest size_t, so the minimum passes over stops that were not found, and with
    // no stop at all any end tag found lies ahead of it.
    std::size_t stop = None;
    for (std::size_t i = 1; i < at.size(); ++i)
        stop = std::min(stop, at[i]);
    // An end tag behind a stop is not taken for this block's own: with a stop at 120 and the end
    // tag at 200, only the first 120 bytes are considered and Whole stays false.
    if (at[0] != None && at[0] <= stop) {
        salvage.Whole = true;
        salvage.Data = StripLineBreaksView(rest.substr(0, at[0]));
        return salvage;
    }
    if (stop != None) {
        // The next block begins: the end tag of this one stands in front of it, spoilt.
        std::string_view data = rest.substr(0, stop);
        // A spoilt end tag is known by its unharmed first five bytes, standing exactly one tag
        // length before the stop. Anything else there is kept as data.
        if (data.size() >= close.size() &&
            data.substr(data.size() - close.size()).starts_with("<!--/"))
            data.remove_suffix(close.size());
        salvage.Data = StripLineBreaksView(data);
        return salvage;
    }
    const std::size_t cutTag = CutTagLength(rest, close);
    if (cutTag > 0) {
        // The cut went through the end tag, so the line before it is complete even without a line
        // break.
        rest.remove_suffix(cutTag);
    } else {
        // The last line may be cut short and is dropped: "one", CR, LF, "tw" leaves "one" after
        // stripping. With no line break at all nothing is kept.
        const std::size_t lastBreak = rest.find_last_of("\r\n");
        rest = lastBreak == None ? std::string_view() : rest.substr(0, lastBreak + 1);
    }
    salvage.Data = StripLineBreaksView(rest);
    return salvage;
}

std::string PlaceText(const TFilePlace& place) {
    return std::to_string(place.Line) + Sjis(" 行目（先頭から ") + std::to_string(place.Offset) +
           Sjis(" バイト）");
}

std::string DamageText(const TFileRead& read) {
    switch (read.Damage) {
    case TDamageKind::NoEndTag:
        return read.Part + Sjis("が ") + PlaceText(read.At) +
               Sjis("で始まったまま、終わりのタグがなく、ファイルが ") + PlaceText(read.End) +
               Sjis("で終わっています。ファイルが途中で切れているか、タグが壊れています。");
    case TDamageKind::NoStartTag:
        return read.Part + Sjis("の終わりのタグが ") + PlaceText(read.At) +
               Sjis("にありますが、始まりのタグがありません。");
    // Handled after the switch, where the text names the key block itself and does not use Part.
    case TDamageKind::NoContents:
        break;
    }
    return Sjis("ファイルの種類を示すキーのあと ") + PlaceText(read.At) +
           Sjis("に、本体がありません（ファイルの終わり: ") + PlaceText(read.End) +
           Sjis("）。ファイルが途中で切れています。");
}

std::string FileReadMessage(std::string_view kindOfFile, std::string_view path,
                            const TFileRead& read) {
    std::string message(kindOfFile);
    switch (read.State) {
    case TReadState::Damaged:
        return message + Sjis("が壊れているため、読み込みませんでした。\r\n") + std::string(path) +
               "\r\n" + DamageText(read);
    case TReadState::Missing:
        return message + Sjis("が見つかりません。\r\n") + std::string(path) + "\r\n" +
               SystemErrorMessage(read.Error);
    // Serves Unreadable, where Error holds the reason that is put into words.
    default:
        return message + Sjis("を読み込めません。\r\n") + std::string(path) + "\r\n" +
               SystemErrorMessage(read.Error);
    }
}
