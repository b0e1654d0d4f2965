#include "platform/app_folders.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool InGroup(gid_t group) {
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int filled = ::getgroups(count, groups.data());
    return filled > 0 &&
           std::find(groups.begin(), groups.begin() + filled, group) != groups.begin() + filled;
}

// A program started without HOME (a service, an emptied environment) still belongs to a user;
// the password database knows that user's home, where the root folder would be a poor guess.
std::string HomeFolder() {
    std::string home = EnvironmentValue("HOME");
    if (home.empty()) {
        if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_dir)
            home = entry->pw_dir;
    }
    return home.empty() ? "/" : home;
}

// The base-directory rule: the variable when it holds an absolute path (relative ones are to be
// ignored), otherwise the default below the home folder. Qt's standard locations follow it too.
std::string XdgBase(const char* variable, const char* belowHome) {
    const std::string value = EnvironmentValue(variable);
    if (!value.empty() && value.front() == '/')
        return value;
    return HomeFolder() + belowHome;
}

// The organisation and application folders below a base, as Qt appends them, written cleanly
// (no doubled or trailing delimiters from the environment) and ending in the delimiter. The
// environment's bytes are the file system's name as they stand.
std::filesystem::path AppFolderBelow(const std::string& base) {
    std::filesystem::path path = std::filesystem::path(base) / AppOrganizationName / AppName;
    std::string clean = path.lexically_normal().string();
    while (clean.size() > 1 && clean.back() == '/')
        clean.pop_back();
    return std::filesystem::path(clean + '/');
}

// Missing folders are made for the user alone, as the base-directory rule asks: the settings
// file may hold scrambled values that other users have no business reading.
void CreatePrivateFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const std::filesystem::path& part : folder) {
        partial /= part;
        // One that exists already stays as it is; a failure shows where the first file is
        // written and its failure is reported.
        ::mkdir(partial.c_str(), 0700);
    }
}

} // namespace

// access() alone would not do: the superuser passes it for every folder, yet a program folder
// made read-only for everyone must make an installed copy for the superuser too. It still has
// its say for read-only mounts and access lists, which the mode bits do not show.
bool UserMayWriteFolder(const std::filesystem::path& folder) {
    const std::string& native = folder.native();
    struct stat info {};
    if (native.empty() || ::stat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if (::faccessat(AT_FDCWD, native.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    const mode_t bit = info.st_uid == ::geteuid() ? S_IWUSR
                       : InGroup(info.st_gid)     ? S_IWGRP
                                                  : S_IWOTH;
    return (info.st_mode & bit) != 0;
}

std::filesystem::path InstalledConfigFolder() {
    std::filesystem::path folder = AppFolderBelow(XdgBase("XDG_CONFIG_HOME", "/.config"));
    CreatePrivateFolders(folder);
    return folder;
}

std::filesystem::path UserStateFolder() {
    std::filesystem::path folder = AppFolderBelow(XdgBase("XDG_STATE_HOME", "/.local/state"));
    CreatePrivateFolders(folder);
    return folder;
}

// Not created here: generation creates every site's folder with its parents.
std::filesystem::path InstalledDataFolder() {
    return AppFolderBelow(XdgBase("XDG_DATA_HOME", "/.local/share"));
}

// A package puts the programs in bin/ and their data in share/quastor/ beside it, wherever its
// prefix is; a copy built or unpacked into one folder keeps the files beside the executable.
std::vector<std::filesystem::path>
ShippedFileFolders(const std::filesystem::path& executableFolder) {
    const std::filesystem::path prefix = executableFolder.parent_path().parent_path();
    return {executableFolder, prefix / "share" / "quastor" / ""};
}
