// The double-byte-aware primitives against a plain model: the text as a list of characters
// (a lead byte takes the byte after it, a lead byte at the end stands alone), indexes drawn at
// random around and beyond the text.

#include "fuzz_input.h"
#include "platform/cp932.h"
#include "platform/exception.h"
#include "text/mbstring.h"

#include <vector>

namespace {

// A lead byte claims whatever follows, even a space or a CR, so "\x81\x40a" becomes two entries,
// "\x81\x40" and "a". No entry is empty, and joined in order they give the text back.
std::vector<std::string> Chars(std::string_view text) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = IsLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
        chars.emplace_back(text.substr(i, n));
        i += n;
    }
    return chars;
}

// Characters from up to but not including to. Both ends are clamped to the list, so callers may
// pass positions before or beyond the text.
std::string Join(const std::vector<std::string>& chars, long long from, long long to) {
    std::string text;
    for (long long p = std::max(from, 0LL); p < to && p < static_cast<long long>(chars.size()); ++p)
        text += chars[static_cast<std::size_t>(p)];
    return text;
}

// The first byte is always a character start, so the front can be compared as bytes.
bool StartsWithSpace(std::string_view t) {
    return (!t.empty() && t[0] == ' ') || t.substr(0, 2) == "\x81\x40";
}

// The end needs a walk from the front: a final 0x20 or 0x40 may be the trail byte of the character
// before it.
bool EndsWithSpace(std::string_view t) {
    const std::vector<std::string> chars = Chars(t);
    return !chars.empty() && (chars.back() == " " || chars.back() == "\x81\x40");
}

// In "\x81\r\n" the lead byte takes the CR, leaving "\x81\r" and "\n", which is no CR LF pair.
bool EndsWithLineBreak(std::string_view t) {
    const std::vector<std::string> chars = Chars(t);
    return chars.size() >= 2 && chars[chars.size() - 2] == "\r" && chars.back() == "\n";
}

void CheckIndexes(const std::string& text, int index, int count, const std::string& piece) {
    const std::vector<std::string> chars = Chars(text);
    const auto n = static_cast<long long>(chars.size());
    Require(CharLength(text) == n, "CharLength counts the characters");

    // Byte index -> trail flag, with the model's boundaries.
    std::size_t offset = 0;
    for (const std::string& c : chars) {
        // IsTrailByte counts bytes from 1 while offset counts from 0, hence + 1 here and + 2 for
        // the second byte.
        Require(!IsTrailByte(text, static_cast<int>(offset) + 1), "a character start");
        if (c.size() == 2)
            Require(IsTrailByte(text, static_cast<int>(offset) + 2), "a trail byte");
        offset += c.size();
    }
    for (const int outside : {0, -1, static_cast<int>(text.size()) + 1}) {
        bool raised = false;
        try {
            IsTrailByte(text, outside);
        } catch (const Exception& e) {
            raised = e.Message() == "Illegal Index";
        }
        Require(raised, "an index outside the text raises Illegal Index");
    }

    // Positions before the text use up part of the count: index -1 with count 3 gives the range -2
    // to 1, so only the first character is copied.
    const long long first = index - 1LL;
    Require(CharCopy(text, index, count) ==
                (count > 0 ? Join(chars, first, first + count) : std::string()),
            "CharCopy selects positions index .. index + count - 1");

    std::string inserted = text;
    CharInsert(piece, inserted, index);
    // An index below 1 inserts at the front, and one beyond the end appends.
    const long long at = std::min(std::max(first, 0LL), n);
    Require(inserted == Join(chars, 0, at) + piece + Join(chars, at, n),
            "CharInsert puts the piece before the character at the index");

    std::string deleted = text;
    CharDelete(deleted, index, count);
    // Unlike CharCopy, the start is clamped before the count is applied: index -1 with count 3
    // removes the first three characters.
    const long long from = std::max(first, 0LL);
    Require(deleted == (count > 0 && from < n ? Join(chars, 0, from) + Join(chars, from + count, n)
                                              : text),
            "CharDelete removes count characters from the index");

    const int found = CharPos(piece, text);
    // With an empty text or piece CharPos still runs, but its answer is not compared.
    if (!text.empty() && !piece.empty()) {
        long long expected = 0;
        std::size_t byte = 0;
        // Positions count characters from 1, and 0 means not found. Searching "\x81\x40@" for "@"
        // gives 2, because the 0x40 at byte 1 is a trail byte and is stepped over.
        for (long long p = 0; p < n && expected == 0; ++p) {
            if (byte + piece.size() <= text.size() && text.compare(byte, piece.size(), piece) == 0)
                expected = p + 1;
            byte += chars[static_cast<std::size_t>(p)].size();
        }
        Require(found == expected, "CharPos finds the first match at a character start");
    }
}

void CheckCutting(const std::string& text, const std::string& separators) {
    std::string rest = text;
    std::string_view restView = text;
    std::string rebuilt;
    while (!rest.empty()) {
        const std::string before = rest;
        const std::string token = CutToken(rest, separators);
        // restView looks into text, not into rest, so cutting rest cannot disturb it.
        Require(token == CutToken(restView, separators) && rest == restView,
                "both CutToken forms agree");
        Require(before.compare(0, token.size(), token) == 0, "a token is the front of the text");
        Require(rest.size() < before.size(), "every cut makes progress");
        // For "a,b" cut at "," this is 3 - 1 - 1 = 1, and for the last token "b" it is 1 - 0 - 1 =
        // 0. A token longer than what was removed would wrap to a huge value and fail the next
        // check.
        const std::size_t cut = before.size() - rest.size() - token.size();
        Require(cut <= 1, "at most one separator goes with a token");
        if (cut == 1) {
            Require(separators.find(before[token.size()]) != std::string::npos,
                    "the removed byte is a separator");
        }
        for (const std::string& c : Chars(token)) {
            // A trail byte may equal a separator, as 0x5C does in "\x83\x5C", so two-byte
            // characters are exempt.
            Require(c.size() == 2 || separators.find(c[0]) == std::string::npos,
                    "no separator stands at a character start inside a token");
        }
        rebuilt += before.substr(0, token.size() + cut);
    }
    Require(rebuilt == text, "the tokens and their separators give the text back");

    std::string lines = text;
    std::string_view linesView = text;
    while (!lines.empty()) {
        const std::size_t before = lines.size();
        const std::string line = CutLine(lines);
        Require(line == CutLine(linesView) && lines == linesView, "both CutLine forms agree");
        // This also guards the loop, which would never end if a cut removed nothing.
        Require(lines.size() < before, "every line makes progress");
        Require(text.find(line) != std::string::npos, "a line is a piece of the text");
    }

    const std::string trimmed = TrimSpaces(text);
    Require(text.find(trimmed) != std::string::npos, "trimming takes a piece of the text");
    Require(!StartsWithSpace(trimmed) && !EndsWithSpace(trimmed), "no space is left at an end");
    Require(TrimSpaces(trimmed) == trimmed, "trimming twice changes nothing more");

    const std::string stripped = StripLineBreaks(text);
    Require(text.find(stripped) != std::string::npos, "stripping takes a piece of the text");
    Require(stripped.substr(0, 2) != "\r\n" && !EndsWithLineBreak(stripped),
            "no CR LF pair is left at an end");
    Require(StripLineBreaks(stripped) == stripped, "stripping twice changes nothing more");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    // The order of these reads decides what each input byte means, so changing it gives saved
    // inputs another meaning. Each number spans 64 values: byte 0 gives -3 and byte 4 gives 1.
    // Only text can hold 0xFF, since Text() stops there.
    const int index = input.Int(-3, 60);
    const int count = input.Int(-3, 60);
    const std::string separators = input.Text();
    const std::string piece = input.Text();
    const std::string text = input.Rest();
    CheckIndexes(text, index, count, piece);
    CheckCutting(text, separators);
    return 0;
}
