#pragma once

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
    Missing, // no such file: both libraries are empty
    Invalid, // another key, or unreadable: both libraries are empty, the file is left alone
    Loaded,
};

// Replaces both libraries by the file's. Nothing is kept from before in any case.
TTemplateFileRead ReadTemplateFile(const std::filesystem::path& fileName,
                                   TLightStrings& linkTemplates, TLightStrings& pageTemplates);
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

    TTemplateFileRead Read(const std::filesystem::path& fileName) {
        return ReadTemplateFile(fileName, LinkTemplates, PageTemplates);
    }
    bool Write(const std::filesystem::path& fileName) const {
        return WriteTemplateFile(fileName, LinkTemplates, PageTemplates);
    }

    TLightStrings LinkTemplates{"="};
    TLightStrings PageTemplates{"="};
};
