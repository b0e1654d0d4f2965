#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The names an installed copy files its folders under. The window hands them to Qt as its
// organisation and application names, so these folders are the ones Qt's AppConfigLocation and
// AppDataLocation name; the batch program has no Qt and follows the same rule written out here.
inline constexpr std::string_view AppOrganizationName = "Vellumo";
inline constexpr std::string_view AppName = "Quastor";

// A portable copy is one whose executable's folder this user may write: it keeps its files
// beside the executable, as a copy unpacked anywhere always has. Any other copy is installed.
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
