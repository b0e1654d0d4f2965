#include "docs/template_file.h"

#include "docs/blocks.h"
#include "docs/text_files.h"
#include "platform/app_folders.h"
#include "platform/cp932.h"
#include "platform/files.h"

namespace {

constexpr std::string_view LinkTag = "_LinkTemplates_";
constexpr std::string_view PageTag = "_PageTemplates_";

const std::string& TemplateFileKey() {
    static const std::string key = Sjis("Vellumo - Quastor 4号vqkTemplate.tmpl");
    return key;
}

} // namespace

std::string TemplateFilePath() {
    return ConfigFolder() + std::string(TemplateFileName);
}

TTemplateFileRead ReadTemplateFile(std::string_view fileName, TLightStrings& linkTemplates,
                                   TLightStrings& pageTemplates) {
    linkTemplates.Clear();
    pageTemplates.Clear();
    if (!FileExists(fileName)) {
        return TTemplateFileRead::Missing;
    }
    TKeyedFile file = ReadKeyedFile(fileName, TemplateFileKey());
    if (!file.KeyMatched) {
        return TTemplateFileRead::Invalid;
    }
    // Cut, so that the second block is looked for only in what the first one left.
    linkTemplates.SetText(ExtractBlock(file.Contents, LinkTag, true));
    pageTemplates.SetText(ExtractBlock(file.Contents, PageTag, true));
    return TTemplateFileRead::Loaded;
}

bool WriteTemplateFile(std::string_view fileName, const TLightStrings& linkTemplates,
                       const TLightStrings& pageTemplates) {
    const std::string contents =
        WrapBlock(LinkTag, linkTemplates.GetText()) + WrapBlock(PageTag, pageTemplates.GetText());
    return WriteKeyedFile(fileName, contents, TemplateFileKey());
}
