#pragma once

#include <string>
#include <string_view>
#include <vector>

// The files last opened or saved, newest first, kept in a file of their own in the configuration
// folder so that the settings file stays as it is: one CP932 path a line, CR LF.
class TRecentFiles {
public:
    static constexpr std::size_t MaxCount = 8;

    explicit TRecentFiles(std::string fileName) : FFileName(std::move(fileName)) {}

    const std::vector<std::string>& Items() const { return FItems; }
    // A missing or unreadable file gives an empty list: the list is a convenience, never a
    // reason to stop the window from starting.
    void Load();
    // Moves the path to the front (adding it when new) and drops what falls past the last place,
    // then writes the list; false when that write failed.
    bool Add(std::string_view path);
    bool Clear();

private:
    bool Save() const;

    std::string FFileName;
    std::vector<std::string> FItems;
};

// Where the window keeps its recent files: beside the settings file, named like it.
std::string RecentFilesFileName();
