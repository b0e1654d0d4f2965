#include "generate/output_stem.h"

#include "platform/casefold.h"
#include "platform/cp932.h"
#include "text/mbstring.h"

std::string OutputStemOf(std::string_view typed) {
    std::string stem = TrimSpaces(typed);
    if (stem.empty())
        stem = "link";
    return stem;
}

std::string OutputStemProblem(std::string_view typed) {
    const std::string stem = TrimSpaces(typed);
    // On character boundaries: "\" is the trail byte of some double-byte characters.
    if (FindOnCharBoundary(stem, "/") != std::string::npos ||
        FindOnCharBoundary(stem, "\\") != std::string::npos)
        return Sjis("書き出しファイル名にフォルダの区切り (/ や \\) は使えません: ") + stem;
    if (stem == "." || stem == "..")
        return Sjis("書き出しファイル名を「.」や「..」にはできません: ") + stem;
    return {};
}
