#include "text/escape.h"

#include "text/mbstring.h"
#include "text/replace.h"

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

} // namespace

std::string EscapeLineBreaks(std::string_view text, std::string_view crlfMarkerTemplate,
                             int number) {
    const TMarkers markers = BuildMarkers(crlfMarkerTemplate, number);
    std::string result = ReplaceAll(StripLineBreaks(text), "\r\n", markers.CrLf, false);
    // A caller's marker may itself begin or end with a line break.
    result = StripLineBreaks(result);
    return ReplaceAll(result, "\t", markers.Tab, false);
}

std::string UnescapeLineBreaks(std::string_view text, std::string_view crlfMarkerTemplate,
                               int number) {
    const TMarkers markers = BuildMarkers(crlfMarkerTemplate, number);
    std::string result = StripLineBreaks(ReplaceAll(text, markers.CrLf, "\r\n", false));
    return StripLineBreaks(ReplaceAll(result, markers.Tab, "\t", false));
}
