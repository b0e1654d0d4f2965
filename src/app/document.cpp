/*
 * Keeps a file name and the settings as they stood at the last Reset, and derives from these two
 * whether the window's state still matches and what the title calls the document.
 */
#include "app/document.h"

#include "app/site_files.h"
#include "platform/cp932.h"

#include <utility>

bool TDocument::KeepsSettings() const {
    return !FFileName.empty() && IsSetFileName(FFileName);
}

void TDocument::Reset(std::filesystem::path fileName, const TDocumentSettings& settings) {
    FFileName = std::move(fileName);
    FSaved = settings;
}

bool TDocument::IsModified(bool siteListModified, const TDocumentSettings& settings) const {
    // With a plain list open, a changed count leaves this false; only the site list's flag matters
    // there.
    return siteListModified || (KeepsSettings() && settings != FSaved);
}

std::string TDocument::DisplayName() const {
    return FFileName.empty() ? Sjis("無題") : std::string(1, FileNameMark);
}

TFileNames TDocument::DisplayFileNames() const {
    return FFileName.empty() ? TFileNames() : TFileNames{FFileName.filename()};
}

std::string TDocument::Caption(bool modified, std::string_view title) const {
    std::string caption = modified ? "*" : "";
    caption.append(DisplayName()).append(" - ").append(title);
    return caption;
}
