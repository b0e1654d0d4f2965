// The site line parser: the four fields and the rest put back together with their commas give
// the line again, no field but the rest holds a cutting comma, and only the folder has the
// running folder put in.

#include "fuzz_input.h"
#include "generate/site.h"
#include "text/mbstring.h"
#include "text/replace.h"

namespace {

// A running folder no line holds, so the raw folder can be read back from the parsed one.
constexpr std::string_view Marker = "\x01";

std::string ReplaceBytes(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool HoldsCuttingComma(std::string_view field) {
    std::string rest(field);
    return CutToken(rest, ",").size() != field.size();
}

// The placeholder in one letter case, wherever it stands.
std::string SamePlaceholders(std::string_view text) {
    return ReplaceAll(text, "{$RunningFolder}", "{$RunningFolder}", true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    const std::string running = input.Text();
    const std::string line = ReplaceBytes(input.Rest(), Marker, "\x02");

    std::string rest;
    const TZTTombolaRec site = ParseSiteLine(line, running, &rest);
    const TZTTombolaRec marked = ParseSiteLine(line, Marker);
    Require(marked.Name == site.Name && marked.URL == site.URL && marked.Exp == site.Exp,
            "the running folder reaches no field but the folder");
    const std::string rawFolder = ReplaceBytes(marked.Folder, Marker, "{$RunningFolder}");
    Require(site.Folder == ReplaceAll(rawFolder, "{$RunningFolder}", running, true),
            "the folder has every placeholder replaced by the running folder");

    const std::string joined =
        site.Name + "," + site.URL + "," + site.Exp + "," + rawFolder + "," + rest;
    Require(joined.size() >= line.size() &&
                joined.find_first_not_of(',', line.size()) == std::string::npos,
            "the fields and commas give the line back, missing fields as empty ones");
    Require(SamePlaceholders(joined.substr(0, line.size())) == SamePlaceholders(line),
            "the fields are the line's own bytes");
    for (const std::string* field : {&site.Name, &site.URL, &site.Exp, &rawFolder})
        Require(!HoldsCuttingComma(*field), "a field ends at the first comma");
    (void)DisplayFolder(site.Folder, running);
    return 0;
}
