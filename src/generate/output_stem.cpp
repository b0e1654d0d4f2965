#include "generate/output_stem.h"

#include "docs/set_file.h"
#include "platform/casefold.h"
#include "platform/cp932.h"
#include "platform/folder_names.h"
#include "text/mbstring.h"

namespace {

// Why the system cannot give a page of the stem its name, or empty. A device name needs a page
// number of one digit ("com1.html"), or a stem whose part before a dot names the device on every
// page ("nul.x1.html"): "com" itself names no device, but every run writes its page 1 as one. The
// longest name a run writes is its last page's.
std::string PageNameProblem(const std::string& stem) {
    for (const int page : {1, 2, 3, 4, 5, 6, 7, 8, 9, TSetFile::MaxCount}) {
        const std::string name = stem + std::to_string(page) + ".html";
        switch (SystemFileNameFault(name)) {
        case TNameFault::None:
        case TNameFault::DotsAndSpaces:
            break;
        case TNameFault::Character:
            return Sjis("書き出しファイル名に Windows でファイル名に使えない文字 (: * ? \" < > | "
                        "や制御文字) は使えません: ") +
                   stem;
        case TNameFault::TooLong:
            return Sjis("書き出しファイル名が長すぎて、ページのファイル名が 255 文字を超えます: ") +
                   stem;
        case TNameFault::DeviceName:
            return Sjis("書き出しファイル名では、ページのファイル名 (") + name +
                   Sjis(") が Windows のデバイス名になります: ") + stem;
        }
    }
    return {};
}

} // namespace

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
    return PageNameProblem(OutputStemOf(typed));
}
