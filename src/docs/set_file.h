#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class TLightStrings;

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

// False, with the set file and settings block untouched, when the file cannot be read or holds
// another key. A missing block or entry takes its default; the counts are kept within
// MinCount..MaxCount. When softData is given it holds the file's settings block afterwards.
bool ReadSetFile(const std::filesystem::path& fileName, TSetFile& setFile,
                 TLightStrings* softData = nullptr);
// The same for a set file's bytes already read (standard input).
bool ParseSetFile(std::string_view bytes, TSetFile& setFile, TLightStrings* softData = nullptr);

// Why the set file would not read back as it is (a Japanese sentence naming the field, and for
// the site list the line), or empty when it would. The outer line breaks of the site list, which
// the format drops by design, do not count.
std::string SetFileRefusal(const TSetFile& setFile);

// Writes the set file whole; false when it could not be written (the old file stays). A set
// file that would not read back as it is (SetFileRefusal) is refused before anything is
// written, with errno EINVAL. When softData is given it holds the settings block afterwards.
bool WriteSetFile(const std::filesystem::path& fileName, const TSetFile& setFile,
                  TLightStrings* softData = nullptr);
