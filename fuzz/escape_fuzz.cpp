// The line-break escape codec: an escaped text is one line, and unescaping gives the text back
// (less its outer CR LF pairs) whenever the text cannot be mistaken for markers.

#include "fuzz_input.h"
#include "platform/cp932.h"
#include "text/escape.h"
#include "text/mbstring.h"

namespace {

// True when a CR LF pair or a TAB starts a character somewhere in the text.
bool HasBreakOrTab(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); i += IsLeadByte(text[i]) ? 2 : 1) {
        if (text[i] == '\t' || text.substr(i, 2) == "\r\n")
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    const int number = input.Int(-12, 12);
    const std::string crlfTemplate = input.Text();
    const std::string text = input.Rest();

    // Every caller of the system: default markers, no number.
    const std::string escaped = EscapeLineBreaks(text);
    Require(!HasBreakOrTab(escaped), "an escaped text holds no CR LF pair and no TAB");
    // Markers are made of '#' and the letters of "CRLF"; a text without them cannot fake one.
    const bool plain =
        text.find('#') == std::string::npos && text.find("CRLF") == std::string::npos;
    if (plain) {
        Require(UnescapeLineBreaks(escaped) == StripLineBreaks(text),
                "unescaping gives the text back without its outer CR LF pairs");
        const std::string numbered = EscapeLineBreaks(text, {}, number);
        Require(!HasBreakOrTab(numbered), "numbered markers leave no CR LF pair and no TAB");
        Require(UnescapeLineBreaks(numbered, {}, number) == StripLineBreaks(text),
                "numbered markers come back too");
    }

    // Any template a caller might pass is taken; one of plain ASCII without line breaks, TABs
    // or '#' gives markers that cannot bring a break or a TAB back.
    const std::string custom = EscapeLineBreaks(text, crlfTemplate, number);
    (void)UnescapeLineBreaks(custom, crlfTemplate, number);
    bool asciiTemplate = crlfTemplate.find_first_of("\r\n\t#") == std::string::npos;
    for (const char c : crlfTemplate)
        asciiTemplate = asciiTemplate && static_cast<unsigned char>(c) < 0x80;
    if (asciiTemplate)
        Require(!HasBreakOrTab(custom), "a caller's plain markers leave no break and no TAB");
    return 0;
}
