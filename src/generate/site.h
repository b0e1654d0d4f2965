#pragma once

#include <string>
#include <string_view>

// One site of the site list: "name,URL,description,folder" with no quoting and no trimming.
struct TZTTombolaRec {
    std::string Name;
    std::string URL;
    std::string Exp;
    std::string Folder;
};

// Splits a site line at its first four commas. Folder has every "{$RunningFolder}" (any letter
// case) replaced by runningFolder; rest, when given, receives the text after the fourth comma.
TZTTombolaRec ParseSiteLine(std::string_view line, std::string_view runningFolder,
                            std::string* rest = nullptr);

// The folder as the site table shows it: runningFolder (any letter case) back to the
// placeholder, so a folder typed as the full path looks the same as one typed with it.
std::string DisplayFolder(std::string_view folder, std::string_view runningFolder);
