#pragma once

#include "docs/file_damage.h"
#include "text/light_strings.h"

#include <filesystem>
#include <string>
#include <string_view>

// The named link and page templates kept between runs. Each library holds one entry per
// template: the name, "=", then the template text escaped into one line.

inline constexpr std::string_view TemplateFileName = "vqkTemplate.tmpl";

// The template file in the configuration folder; the window and the batch program both ask here.
std::filesystem::path TemplateFilePath();

enum class TTemplateFileRead {
    Missing,    // no such file: both libraries are empty
    Invalid,    // another key, or no keyed file at all: both libraries are empty
    Unreadable, // the system would not give its bytes (access denied, a folder, I/O): empty
    Damaged,    // cut or with a broken tag: the libraries hold the templates read whole
    Loaded,
};

// Replaces both libraries by the file's; the file itself is left alone. Nothing is kept from
// before in any case. When problem is given it tells the reason or the damage's place.
TTemplateFileRead ReadTemplateFile(const std::filesystem::path& fileName,
                                   TLightStrings& linkTemplates, TLightStrings& pageTemplates,
                                   TFileRead* problem = nullptr);
// Why the template file would not read back as the libraries are (a Japanese sentence naming
// the template), or empty when it would.
std::string TemplateFileRefusal(const TLightStrings& linkTemplates,
                                const TLightStrings& pageTemplates);
// Writes both libraries whole; false when the file could not be written (the old one stays).
// Libraries that would not read back as they are (TemplateFileRefusal) are refused before
// anything is written, with errno EINVAL.
bool WriteTemplateFile(const std::filesystem::path& fileName, const TLightStrings& linkTemplates,
                       const TLightStrings& pageTemplates);

// Both libraries in one, for a program that keeps them nowhere else.
class TTemplateLibrary {
public:
    TTemplateLibrary() = default;
    TTemplateLibrary(const TTemplateLibrary&) = delete;
    TTemplateLibrary& operator=(const TTemplateLibrary&) = delete;

    TTemplateFileRead Read(const std::filesystem::path& fileName, TFileRead* problem = nullptr) {
        return ReadTemplateFile(fileName, LinkTemplates, PageTemplates, problem);
    }
    bool Write(const std::filesystem::path& fileName) const {
        return WriteTemplateFile(fileName, LinkTemplates, PageTemplates);
    }

    TLightStrings LinkTemplates{"="};
    TLightStrings PageTemplates{"="};
};
