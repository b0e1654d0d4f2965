#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The names an installed copy files its folders under. The window hands them to Qt as its
// organisation and application names, so these folders are the ones Qt's AppConfigLocation and
// AppDataLocation name; the batch program has no Qt and follows the same rule written out here.
inline constexpr std::string_view AppOrganizationName = "Vellumo";
inline constexpr std::string_view AppName = "Quastor";

// What an installer leaves beside the programs when the folder it puts them in stays the user's
// to write (a per-user install on Windows): such a copy is an installed one all the same. Only
// its presence counts; it holds a line for the user who wonders what it is.
inline constexpr std::string_view InstalledCopyMark = "quastor-installed.txt";

// A portable copy is one whose executable's folder this user may write and that holds no
// installer's mark: it keeps its files beside the executable, as a copy unpacked anywhere always
// has. Any other copy is installed.
bool IsPortableCopy();

// Where the settings file and the template file are kept, ending in the path delimiter: the
// executable's folder for a portable copy; for an installed copy the user's configuration folder
// (created when missing, since the first save would fail without it). Every program of the
// system asks here, so the decision is made in one place. The file system's own name: a
// home folder CP932 cannot spell still holds the settings.
std::filesystem::path ConfigFolder();

// The file of the configuration folder named like the executable, with the extension in place
// of the executable's own ("quastor" and "quastor.exe" keep their settings in "quastor.ini").
std::filesystem::path ConfigFileNamed(std::string_view extension);

// What came of giving an installed copy a file shipped with the program.
struct TShippedFileCopy {
    // Empty when the configuration folder holds the file now or nothing was shipped to copy;
    // otherwise why not, as a Japanese text (CP932) whose FileNameMark stands for File.
    std::string Error;
    std::filesystem::path File;
};

// The first start of an installed copy: the file of this name shipped with the program (beside
// the executable, or in the package's share folder on POSIX systems) is copied into the
// configuration folder when that holds none, so the user begins with the shipped templates and
// edits a copy of their own. An existing file is never replaced, not even one another start made
// a moment ago, and the copy takes its name only once whole. A portable copy reads the shipped
// file where it lies and is left alone. The name is ASCII.
TShippedFileCopy CopyShippedFile(std::string_view name);

// What "{$RunningFolder}" stands for in a site list, ending in the path delimiter: the
// executable's folder for a portable copy, the user's data folder for an installed one. A CP932
// text, as a site list holds it.
std::string DefaultRunningFolder();

// What each system says, under the rules above; for app_folders.cpp alone. Whether this user may
// make files in the folder; the installed copy's configuration folder (made when missing) and
// data folder, each ending in the delimiter.
bool UserMayWriteFolder(const std::filesystem::path& folder);
#ifndef _WIN32
// Where the user's saves keep what must outlive a killed save (XDG_STATE_HOME), made when missing
// for the user alone; ending in the delimiter. Windows never rewrites a file in place and keeps
// nothing there.
std::filesystem::path UserStateFolder();
#endif
std::filesystem::path InstalledConfigFolder();
std::filesystem::path InstalledDataFolder();
// Where the program's own files may have been shipped, given the executable's folder (ending in
// the delimiter), in the order they are looked in.
std::vector<std::filesystem::path>
ShippedFileFolders(const std::filesystem::path& executableFolder);
