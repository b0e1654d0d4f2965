/*
 * Reads and writes the two template libraries as two tagged blocks inside one keyed text file.
 * Reading first checks the bytes against the key and both block names, then either cuts the blocks
 * out of a whole file or salvages complete lines from a damaged one, and reduces the detailed
 * result to a state for the caller. Writing goes the other way, and only after both libraries have
 * passed the refusal check, so a library that could not be read back never replaces the file on
 * disk.
 */
#include "docs/template_file.h"

#include "docs/blocks.h"
#include "docs/data_check.h"
#include "docs/text_files.h"
#include "platform/app_folders.h"
#include "platform/cp932.h"
#include "platform/files.h"

#include <array>
#include <cerrno>

namespace {

constexpr std::string_view LinkTag = "_LinkTemplates_";
constexpr std::string_view PageTag = "_PageTemplates_";

const std::string& TemplateFileKey() {
    static const std::string key = Sjis("Vellumo - Quastor 4号vqkTemplate.tmpl");
    return key;
}

// Every template is one line of its library: the name, "=", the escaped text. The reader cuts
// the link block first and looks for the page block in what is left, so each library only
// must not hold its own close tag, nor the contents block's.
std::string LibraryRefusal(const TLightStrings& library, std::string_view tag,
                           std::string_view kind) {
    const std::string close = CloseTag(tag);
    const std::string contentsClose = CloseTag(ContentsTag);
    // Stops at the first template that fails, so the message names one template even when several
    // would be refused.
    for (int i = 0; i < library.Count(); ++i) {
        const std::string& line = library.At(i);
        const TDataCheck check = CheckBlockData(line, {{close, contentsClose}, false, true});
        if (!check.Faithful()) {
            // A line without "=" gives its whole text as the name, since find then returns npos.
            const std::string name = line.substr(0, line.find('='));
            return RefusalMessage(std::string(kind) + Sjis("「") + name + Sjis("」"), 0, check);
        }
    }
    return {};
}

} // namespace

// The link library is checked first; the page library is looked at only when the link library
// gives no refusal, so an empty result means both passed.
std::string TemplateFileRefusal(const TLightStrings& linkTemplates,
                                const TLightStrings& pageTemplates) {
    std::string refusal = LibraryRefusal(linkTemplates, LinkTag, Sjis("リンクテンプレート"));
    if (refusal.empty())
        refusal = LibraryRefusal(pageTemplates, PageTag, Sjis("ページテンプレート"));
    return refusal;
}

std::filesystem::path TemplateFilePath() {
    return ConfigFolder() / TemplateFileName;
}

namespace {

TTemplateFileRead StateOf(const TFileRead& read) {
    switch (read.State) {
    case TReadState::Whole:
        return TTemplateFileRead::Loaded;
    case TReadState::Missing:
        return TTemplateFileRead::Missing;
    case TReadState::Unreadable:
        return TTemplateFileRead::Unreadable;
    case TReadState::OtherKey:
        return TTemplateFileRead::Invalid;
    case TReadState::Damaged:
        // Damaged leaves the switch for the return below, which also gives the function a result
        // on every path.
        break;
    }
    return TTemplateFileRead::Damaged;
}

// Every template whose line the file still holds whole; a block cut off takes none of the line
// the cut went through.
void SalvageLibraries(const TKeyedCheck& check, TLightStrings& linkTemplates,
                      TLightStrings& pageTemplates) {
    const std::string contentsClose = CloseTag(ContentsTag);
    const std::string linkOpen = OpenTag(LinkTag);
    const std::string pageOpen = OpenTag(PageTag);
    // Each block also stops at the other block's open tag, so a link block that lost its close tag
    // does not take the page templates as its own. Both blocks are salvaged from the same uncut
    // contents.
    const std::array<std::string_view, 2> linkStops{pageOpen, contentsClose};
    const std::array<std::string_view, 2> pageStops{linkOpen, contentsClose};
    linkTemplates.SetText(ToFileText(SalvageBlock(check.Contents, LinkTag, linkStops).Data));
    pageTemplates.SetText(ToFileText(SalvageBlock(check.Contents, PageTag, pageStops).Data));
}

} // namespace

TTemplateFileRead ReadTemplateFile(const std::filesystem::path& fileName,
                                   TLightStrings& linkTemplates, TLightStrings& pageTemplates,
                                   TFileRead* problem) {
    // Cleared before anything can fail, so the early returns leave no templates from an earlier
    // read.
    linkTemplates.Clear();
    pageTemplates.Clear();
    TFileRead ownProblem;
    // The code below writes its result through one reference, whether or not the caller asked for
    // it.
    TFileRead& read = problem != nullptr ? *problem : ownProblem;
    std::string bytes;
    if (!ReadWholeFile(fileName, bytes)) {
        // errno still belongs to the failed read here; another call placed in between could change
        // the reported reason.
        read = ReadFailure(errno);
        return StateOf(read);
    }
    const std::array<TBlockName, 2> blocks{{{LinkTag, Sjis("リンクテンプレートのブロック")},
                                            {PageTag, Sjis("ページテンプレートのブロック")}}};
    const TKeyedCheck check = CheckKeyedFile(bytes, TemplateFileKey(), blocks, true);
    read = check.Read;
    // Salvage comes before the return for files that are not whole, so a damaged file still fills
    // the libraries while the state tells the caller about the loss.
    if (read.State == TReadState::Damaged)
        SalvageLibraries(check, linkTemplates, pageTemplates);
    if (!read)
        return StateOf(read);
    TKeyedFile file = ParseKeyedFile(bytes, TemplateFileKey());
    // Cut, so that the second block is looked for only in what the first one left.
    linkTemplates.SetText(ExtractBlock(file.Contents, LinkTag, true));
    pageTemplates.SetText(ExtractBlock(file.Contents, PageTag, true));
    return TTemplateFileRead::Loaded;
}

bool WriteTemplateFile(const std::filesystem::path& fileName, const TLightStrings& linkTemplates,
                       const TLightStrings& pageTemplates) {
    if (!TemplateFileRefusal(linkTemplates, pageTemplates).empty()) {
        // Set by hand because no system call has failed yet; callers can tell a refusal from a
        // write error by it.
        errno = EINVAL;
        return false;
    }
    const std::string contents =
        WrapBlock(LinkTag, linkTemplates.GetText()) + WrapBlock(PageTag, pageTemplates.GetText());
    return WriteKeyedFile(fileName, contents, TemplateFileKey());
}
