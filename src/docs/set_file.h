#pragma once

#include "docs/file_damage.h"
#include "text/light_strings.h"

#include <filesystem>
#include <string>
#include <string_view>

// A set file: the site list together with the generation settings and the names of the chosen
// templates, kept as a keyed text file.
struct TSetFile {
    static constexpr int DefaultLinkCounts = 4;
    static constexpr int DefaultPageCounts = 1;
    static constexpr int MinCount = 1;
    static constexpr int MaxCount = 999;

    std::string SiteList;               // the site-list editor's whole text
    int LinkCounts = DefaultLinkCounts; // links per page
    int PageCounts = DefaultPageCounts; // pages per site
    std::string LinkFileName;           // stem of the output file names
    bool MemoryMode = false;
    std::string LinkTempName; // the link template's name as typed
    std::string PageTempName; // the page template's name as typed
};

// Whole, or why not (missing, unreadable, another key, damaged with its place); the set file
// and settings block are untouched unless whole. A wholly missing block or entry takes its
// default; the counts are kept within MinCount..MaxCount. When softData is given it holds the
// file's settings block afterwards.
TFileRead ReadSetFile(const std::filesystem::path& fileName, TSetFile& setFile,
                      TLightStrings* softData = nullptr);
// The same for a set file's bytes already read (standard input).
TFileRead ParseSetFile(std::string_view bytes, TSetFile& setFile,
                       TLightStrings* softData = nullptr);

// What could still be read of a set file that is not whole: the whole lines of the site list and
// the whole entries of the settings block, and whether each block was whole.
struct TSetFileSalvage {
    TFileRead Read;
    bool SiteListFound = false;
    bool SiteListWhole = false;
    std::string SiteList;
    bool SettingsFound = false;
    bool SettingsWhole = false;
    // The whole entries of the settings block, one a line, and how many there are.
    std::string Settings;
    int SettingsCount = 0;
};
TSetFileSalvage SalvageSetFile(const std::filesystem::path& fileName);
// Takes the settings the block holds into the set file; absent entries leave its fields alone.
void ApplyHeldSettings(const TLightStrings& soft, TSetFile& setFile);

// Why the set file would not read back as it is (a Japanese sentence naming the field, and for
// the site list the line), or empty when it would. The outer line breaks of the site list, which
// the format drops by design, do not count.
std::string SetFileRefusal(const TSetFile& setFile);

// Writes the set file whole; false when it could not be written (the old file stays). A set
// file that would not read back as it is (SetFileRefusal) is refused before anything is
// written, with errno EINVAL. When softData is given it holds the settings block afterwards.
bool WriteSetFile(const std::filesystem::path& fileName, const TSetFile& setFile,
                  TLightStrings* softData = nullptr);
