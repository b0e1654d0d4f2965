#include "text/mbstring.h"

#include "platform/cp932.h"
#include "platform/exception.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

using Size = std::string_view::size_type;

constexpr unsigned char CR = 0x0D;
constexpr unsigned char LF = 0x0A;

unsigned char ByteAt(std::string_view text, Size offset) {
    return static_cast<unsigned char>(text[offset]);
}

// Bytes of the character starting at offset: a lead byte takes its follower, whatever it is,
// unless the text ends right after it.
Size CharSize(std::string_view text, Size offset) {
    return IsLeadByte(text[offset]) && offset + 1 < text.size() ? 2 : 1;
}

// Indexes are ints; a text past two gigabytes saturates them instead of wrapping.
int ClampToInt(long long value) {
    return static_cast<int>(std::min<long long>(value, std::numeric_limits<int>::max()));
}

// Byte offset of the character with the 1-based index, or text.size() when the text has fewer
// characters. An index below 1 is taken as 1.
Size OffsetOfChar(std::string_view text, long long index) {
    Size offset = 0;
    for (long long c = 1; c < index && offset < text.size(); ++c) {
        offset += CharSize(text, offset);
    }
    return offset;
}

// Offset just past count characters from offset on, clipped at the end of the text.
Size SkipChars(std::string_view text, Size offset, long long count) {
    for (long long c = 0; c < count && offset < text.size(); ++c) {
        offset += CharSize(text, offset);
    }
    return offset;
}

// The parity rule, for an offset known to lie inside the text: an odd run of lead bytes right
// before a byte makes it a trail byte.
bool IsTrailAt(std::string_view text, Size offset) {
    Size leads = 0;
    while (offset > 0 && IsLeadByte(text[offset - 1])) {
        --offset;
        ++leads;
    }
    return leads % 2 == 1;
}

// Tells, for offsets asked in increasing order, whether each starts a character. A character
// always starts right behind a byte that is no lead byte, so only the lead bytes just before an
// offset are counted, and none before the last offset asked: the looks add up to one pass, even
// for texts made of lead bytes.
class TBoundaryWalk {
public:
    explicit TBoundaryWalk(std::string_view text) : FText(text) {}

    // The offset lies inside the text and is no smaller than the one asked before.
    bool Starts(Size offset) {
        Size at = offset;
        while (at > FKnownStart && IsLeadByte(FText[at - 1])) {
            --at;
        }
        const bool starts = (offset - at) % 2 == 0;
        // A trail byte's lead byte starts a character, so the same offset can be asked again.
        FKnownStart = starts ? offset : offset - 1;
        return starts;
    }

private:
    std::string_view FText;
    Size FKnownStart = 0;
};

constexpr std::uint8_t LeadStop = 1;
constexpr std::uint8_t SeparatorStop = 2;

constexpr std::array<std::uint8_t, 256> LeadStops = [] {
    std::array<std::uint8_t, 256> stops{};
    for (int b = 0; b < 256; ++b) {
        stops[b] = IsLeadByte(static_cast<unsigned char>(b)) ? LeadStop : 0;
    }
    return stops;
}();

// Bytes at which a forward walk has to stop and look: separators, and lead bytes whose follower
// must be stepped over. One lookup per byte keeps cutting a long text cheap, and starting from a
// ready lead table keeps building one cheap for every token of a line.
class TStopTable {
public:
    constexpr explicit TStopTable(std::string_view separators)
        : FStop(LeadStops), FJump(separators.size() == 1 && !IsLeadByte(separators[0])),
          FOnly(FJump ? separators[0] : '\0') {
        for (char s : separators) {
            FStop[static_cast<unsigned char>(s)] |= SeparatorStop;
        }
    }

    // Offset of the first separator byte that starts a character; npos when there is none.
    Size FindSeparator(std::string_view text) const {
        // A lone separator that cannot lead a character, as a comma or a line break, is found
        // with memchr, which jumps over the text before it, and is then looked at from behind:
        // the lead bytes right before it end at the separator found before, so the looks add up
        // to no more than one pass over the text.
        if (FJump) {
            for (Size at = text.find(FOnly); at != std::string_view::npos;
                 at = text.find(FOnly, at + 1)) {
                if (!IsTrailAt(text, at))
                    return at;
            }
            return std::string_view::npos;
        }
        const Size n = text.size();
        Size i = 0;
        while (i < n) {
            const std::uint8_t stop = FStop[ByteAt(text, i)];
            if (stop == 0) {
                ++i;
            } else if ((stop & SeparatorStop) != 0) {
                return i;
            } else {
                i += 2;
            }
        }
        return std::string_view::npos;
    }

private:
    std::array<std::uint8_t, 256> FStop;
    // Set for a lone separator that cannot lead a character, which is then FOnly.
    bool FJump;
    char FOnly;
};

constexpr TStopTable CrStops{std::string_view("\r")};
constexpr TStopTable LfStops{std::string_view("\n")};

// Cuts the token before the separator found by the table; the view keeps what follows it.
std::string_view CutWith(std::string_view& text, const TStopTable& stops) {
    const Size at = stops.FindSeparator(text);
    const std::string_view token = text.substr(0, at);
    text = at == std::string_view::npos ? std::string_view{} : text.substr(at + 1);
    return token;
}

std::string_view CutLineOfView(std::string_view& text) {
    const std::string_view line = CutWith(text, CrStops);
    // Whatever stands between the CR and the next LF goes with the line break.
    const Size lf = LfStops.FindSeparator(text);
    text = lf == std::string_view::npos ? std::string_view{} : text.substr(lf + 1);
    return line;
}

// Bytes of leading half- and full-width spaces. The front is always a character boundary, and
// so is every offset reached by stepping over whole spaces.
Size LeadingSpaces(std::string_view text) {
    Size i = 0;
    while (i < text.size()) {
        if (ByteAt(text, i) == 0x20) {
            ++i;
        } else if (text.substr(i, 2) == "\x81\x40") {
            i += 2;
        } else {
            break;
        }
    }
    return i;
}

// Length of the text without its trailing spaces. A step counts only the run of lead bytes
// before the last character; when that run is long, the character left after removing the space
// begins or ends in a lead byte, is no space and ends the trim. So a run is counted at most
// twice and the trim stays linear.
Size WithoutTrailingSpaces(std::string_view text) {
    Size n = text.size();
    while (n > 0) {
        if (IsTrailAt(text, n - 1)) {
            if (ByteAt(text, n - 2) != 0x81 || ByteAt(text, n - 1) != 0x40) {
                break;
            }
            n -= 2;
        } else {
            if (ByteAt(text, n - 1) != 0x20) {
                break;
            }
            --n;
        }
    }
    return n;
}

Size LeadingLineBreaks(std::string_view text) {
    Size i = 0;
    while (text.substr(i, 2) == "\r\n") {
        i += 2;
    }
    return i;
}

// Length of the text without its trailing CR LF pairs. The LF can never be a trail byte after
// a CR, but the CR can be one; as with the spaces, the parity count stays within one pair.
Size WithoutTrailingLineBreaks(std::string_view text) {
    Size n = text.size();
    while (n >= 2 && ByteAt(text, n - 2) == CR && ByteAt(text, n - 1) == LF &&
           !IsTrailAt(text, n - 2)) {
        n -= 2;
    }
    return n;
}

} // namespace

bool IsTrailByte(std::string_view text, int index) {
    if (index < 1 || static_cast<Size>(index) > text.size()) {
        throw Exception(Sjis("Illegal Index"));
    }
    return IsTrailAt(text, static_cast<Size>(index - 1));
}

bool StartsCharacter(std::string_view text, std::size_t offset) {
    return !IsTrailAt(text, offset);
}

int CharPos(std::string_view pattern, std::string_view text) {
    // An empty pattern occurs nowhere, as with an empty text.
    if (text.empty() || pattern.empty()) {
        return 0;
    }
    // Candidates come from a plain byte search; the walk only moves forward to tell whether a
    // candidate starts a character, so the whole search stays linear in the walk.
    Size walked = 0;
    long long charIndex = 1;
    for (Size found = text.find(pattern); found != std::string_view::npos;
         found = text.find(pattern, found + 1)) {
        while (walked < found) {
            walked += CharSize(text, walked);
            ++charIndex;
        }
        if (walked == found) {
            return ClampToInt(charIndex);
        }
    }
    return 0;
}

std::vector<std::size_t> FindEachOnCharBoundary(std::string_view text,
                                                std::span<const std::string_view> patterns) {
    constexpr Size none = std::string_view::npos;
    std::vector<Size> found(patterns.size(), none);
    if (patterns.empty())
        return found;
    TBoundaryWalk walk(text);
    const bool oneFirstByte = std::all_of(patterns.begin(), patterns.end(), [&](auto pattern) {
        return !pattern.empty() && pattern[0] == patterns[0][0];
    });
    if (oneFirstByte) {
        // Tags share their first byte, so one search for it serves them all; each candidate is
        // compared with the tags still missing.
        Size missing = patterns.size();
        for (Size at = text.find(patterns[0][0]); at != none && missing > 0;
             at = text.find(patterns[0][0], at + 1)) {
            std::optional<bool> starts; // asked once, and only when a tag is there
            for (Size i = 0; i < patterns.size(); ++i) {
                if (found[i] != none || !text.substr(at).starts_with(patterns[i]))
                    continue;
                if (!starts)
                    starts = walk.Starts(at);
                if (*starts) {
                    found[i] = at;
                    --missing;
                }
            }
        }
        return found;
    }
    // Each pattern has its own next candidate; the smallest is settled first, so the walk only
    // moves forward.
    std::vector<Size> next(patterns.size());
    for (Size i = 0; i < patterns.size(); ++i) {
        next[i] = patterns[i].empty() ? none : text.find(patterns[i]);
    }
    for (;;) {
        const Size at = *std::min_element(next.begin(), next.end());
        if (at == none)
            break;
        const bool starts = walk.Starts(at);
        for (Size i = 0; i < patterns.size(); ++i) {
            if (next[i] != at)
                continue;
            if (starts) {
                found[i] = at;
                next[i] = none;
            } else {
                next[i] = text.find(patterns[i], at + 1);
            }
        }
    }
    return found;
}

int CharLength(std::string_view text) {
    long long count = 0;
    for (Size offset = 0; offset < text.size(); offset += CharSize(text, offset)) {
        ++count;
    }
    return ClampToInt(count);
}

std::string CharCopy(std::string_view text, int index, int count) {
    const long long first = std::max(index, 1);
    const long long last = static_cast<long long>(index) + count - 1;
    if (last < first) {
        return {};
    }
    const Size begin = OffsetOfChar(text, first);
    const Size end = SkipChars(text, begin, last - first + 1);
    return std::string(text.substr(begin, end - begin));
}

void CharInsert(std::string_view piece, std::string& text, int index) {
    text.insert(OffsetOfChar(text, index), piece);
}

void CharDelete(std::string& text, int index, int count) {
    const Size begin = OffsetOfChar(text, index);
    if (begin >= text.size() || count <= 0) {
        return;
    }
    text.erase(begin, SkipChars(text, begin, count) - begin);
}

std::string CutToken(std::string& text, std::string_view separators) {
    std::string_view rest = text;
    std::string token = CutToken(rest, separators);
    text.erase(0, text.size() - rest.size());
    return token;
}

std::string CutToken(std::string_view& text, std::string_view separators) {
    return std::string(CutTokenView(text, separators));
}

std::string_view CutTokenView(std::string_view& text, std::string_view separators) {
    if (separators.empty()) {
        const std::string_view token = text;
        text = {};
        return token;
    }
    // Site lines are cut at commas many times a run; their table is made once.
    static constexpr TStopTable CommaStops{std::string_view(",")};
    if (separators == ",")
        return CutWith(text, CommaStops);
    return CutWith(text, TStopTable(separators));
}

void TrimLeftSpaces(std::string& text) {
    text.erase(0, LeadingSpaces(text));
}

void TrimRightSpaces(std::string& text) {
    text.resize(WithoutTrailingSpaces(text));
}

std::string TrimSpaces(std::string_view text) {
    text.remove_prefix(LeadingSpaces(text));
    return std::string(text.substr(0, WithoutTrailingSpaces(text)));
}

std::string CutLine(std::string& text) {
    std::string_view rest = text;
    std::string line(CutLineOfView(rest));
    text.erase(0, text.size() - rest.size());
    return line;
}

std::string CutLine(std::string_view& text) {
    return std::string(CutLineOfView(text));
}

std::string_view CutLineView(std::string_view& text) {
    return CutLineOfView(text);
}

std::string StripLeadingLineBreaks(std::string_view text) {
    return std::string(text.substr(LeadingLineBreaks(text)));
}

std::string StripTrailingLineBreaks(std::string_view text) {
    return std::string(text.substr(0, WithoutTrailingLineBreaks(text)));
}

std::string StripLineBreaks(std::string_view text) {
    return std::string(StripLineBreaksView(text));
}

std::string_view StripLineBreaksView(std::string_view text) {
    text.remove_prefix(LeadingLineBreaks(text));
    return text.substr(0, WithoutTrailingLineBreaks(text));
}
