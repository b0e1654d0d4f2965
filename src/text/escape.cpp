#include "text/escape.h"

#include "platform/cp932.h"
#include "text/mbstring.h"
#include "text/replace.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

struct TMarkers {
    std::string CrLf;
    std::string Tab;
};

TMarkers BuildMarkers(std::string_view crlfMarkerTemplate, int number) {
    const std::string_view crlfTemplate =
        crlfMarkerTemplate.empty() ? std::string_view("##CRLF{$Cnt}##") : crlfMarkerTemplate;
    // Marker number 0 is what every stored file uses, and it leaves no digits in the marker.
    const std::string numberText = number == 0 ? std::string() : std::to_string(number);
    return {ReplaceAll(crlfTemplate, "{$Cnt}", numberText, true),
            ReplaceAll("##TAB{$Cnt}##", "{$Cnt}", numberText, true)};
}

// The parity rule: an odd run of lead bytes right before a byte makes it a trail byte. Only the
// bytes found by the scan are tested, and the run before one ends at the byte found before it,
// so the tests stay linear in the text.
bool IsTrailAt(std::string_view text, std::size_t offset) {
    std::size_t leads = 0;
    while (offset > 0 && IsLeadByte(text[offset - 1])) {
        --offset;
        ++leads;
    }
    return leads % 2 == 1;
}

// The next CR or TAB at or after from, before end; end when there is none. Each byte is looked
// for with memchr, which skips the long stretches between line breaks far faster than a loop.
class TEscapeScan {
public:
    TEscapeScan(std::string_view text, std::size_t end) : FText(text), FEnd(end) {}

    std::size_t Next(std::size_t from) {
        if (FCr == Unknown || FCr < from)
            FCr = Find('\r', from);
        if (FTab == Unknown || FTab < from)
            FTab = Find('\t', from);
        return std::min(FCr, FTab);
    }

private:
    std::size_t Find(char byte, std::size_t from) const {
        if (from >= FEnd)
            return FEnd;
        const void* at = std::memchr(FText.data() + from, byte, FEnd - from);
        return at == nullptr
                   ? FEnd
                   : static_cast<std::size_t>(static_cast<const char*>(at) - FText.data());
    }

    std::string_view FText;
    std::size_t FEnd;
    static constexpr std::size_t Unknown = std::string_view::npos;
    std::size_t FCr = Unknown;
    std::size_t FTab = Unknown;
};

} // namespace

std::string EscapeLineBreaks(std::string_view text, std::string_view crlfMarkerTemplate,
                             int number) {
    const TMarkers markers = BuildMarkers(crlfMarkerTemplate, number);
    std::string result = ReplaceAll(StripLineBreaks(text), "\r\n", markers.CrLf, false);
    // A caller's marker may itself begin or end with a line break.
    result = StripLineBreaks(result);
    return ReplaceAll(result, "\t", markers.Tab, false);
}

// The default markers hold no CR, LF or TAB and no lead byte, so one pass gives what the steps
// of EscapeLineBreaks give: no pair is left for the second strip, and replacing a pair keeps
// every character boundary where it was.
void AppendEscapedLineBreaks(std::string& out, std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (end - begin >= 2 && text[begin] == '\r' && text[begin + 1] == '\n')
        begin += 2;
    while (end - begin >= 2 && text[end - 2] == '\r' && text[end - 1] == '\n' &&
           !IsTrailAt(text, end - 2))
        end -= 2;
    std::size_t from = begin;
    TEscapeScan scan(text, end);
    for (std::size_t at = scan.Next(begin); at < end; at = scan.Next(at)) {
        const bool pair = text[at] == '\r' && at + 1 < end && text[at + 1] == '\n';
        if ((text[at] == '\t' || pair) && !IsTrailAt(text, at)) {
            out.append(text.substr(from, at - from)).append(pair ? "##CRLF##" : "##TAB##");
            at += pair ? 2 : 1;
            from = at;
        } else {
            ++at;
        }
    }
    out.append(text.substr(from, end - from));
}

std::string UnescapeLineBreaks(std::string_view text, std::string_view crlfMarkerTemplate,
                               int number) {
    const TMarkers markers = BuildMarkers(crlfMarkerTemplate, number);
    std::string result = StripLineBreaks(ReplaceAll(text, markers.CrLf, "\r\n", false));
    return StripLineBreaks(ReplaceAll(result, markers.Tab, "\t", false));
}
