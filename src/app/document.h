#pragma once

#include "ui/file_name_mark.h"

#include <filesystem>
#include <string>
#include <string_view>

// What a set file keeps besides the site list: the generation settings and the template names as
// the window shows them.
struct TDocumentSettings {
    int LinkCounts = 0;
    int PageCounts = 0;
    std::string LinkFileName;
    bool MemoryMode = false;
    std::string LinkTempName;
    std::string PageTempName;
    bool operator==(const TDocumentSettings&) const = default;
};

// The current document: the set file or plain list last opened or saved, or none ("無題"), and
// what it held then, so that the window can tell whether its work is still saved.
class TDocument {
public:
    // Empty for a document never saved.
    const std::filesystem::path& FileName() const { return FFileName; }
    // Only a set file keeps the settings. A plain list keeps the site list alone, and so does an
    // untitled document: until it is saved, its counts and stem live on in the settings file and
    // its template names in the library, so only the list can be lost.
    bool KeepsSettings() const;

    // The window now shows this file, or none, exactly as it is stored.
    void Reset(std::filesystem::path fileName, const TDocumentSettings& settings);
    // Whether the window's state differs from the stored one: the site list's own modified flag,
    // and the settings where the document keeps them.
    bool IsModified(bool siteListModified, const TDocumentSettings& settings) const;

    // The name the user knows the document by, as a CP932 text: "無題", or for a file
    // FileNameMark where the window puts the file's name as the file system spells it,
    // DisplayFileNames (file_name_mark.h), so that a name CP932 cannot spell still shows.
    std::string DisplayName() const;
    TFileNames DisplayFileNames() const;
    // "*name - title" while modified, "name - title" otherwise, the name as DisplayName gives it.
    std::string Caption(bool modified, std::string_view title) const;

private:
    std::filesystem::path FFileName;
    TDocumentSettings FSaved;
};
