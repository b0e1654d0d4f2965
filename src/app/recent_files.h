#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The files last opened or saved, newest first, kept in a file of their own in the configuration
// folder so that the settings file stays as it is. They are the file system's own names, one a
// line with CR LF after a first line that says so (PathBytes: the name's bytes, UTF-8 on
// Windows). A list without that line was written when the window knew files by CP932 paths; its
// lines are read as such, so the files it names still open, and it is written anew in the
// present form at its next change.
class TRecentFiles {
public:
    static constexpr std::size_t MaxCount = 8;
    // The first line of a list of file-system names.
    static constexpr std::string_view Header = "Quastor recent files: names";

    explicit TRecentFiles(std::filesystem::path fileName) : FFileName(std::move(fileName)) {}

    const std::vector<std::filesystem::path>& Items() const { return FItems; }
    // A missing or unreadable file gives an empty list: the list is a convenience, never a
    // reason to stop the window from starting.
    void Load();
    // Moves the path to the front (adding it when new) and drops what falls past the last place,
    // then writes the list; false when that write failed.
    bool Add(const std::filesystem::path& path);
    bool Clear();

private:
    bool Save() const;

    std::filesystem::path FFileName;
    std::vector<std::filesystem::path> FItems;
};

// Where the window keeps its recent files: beside the settings file, named like it.
std::filesystem::path RecentFilesFileName();
