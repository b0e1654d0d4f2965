#include "platform/folder_identity.h"

#include "platform/folder_names.h"
#include "platform/native_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The path's own stat, or one taken from the open folder with the rest of the path: the same
// answer, as the folder was reached by the same resolution the whole path would take.
bool StatNear(int folderFd, const char* rest, const std::string& native, struct stat& st,
              int flags) {
    if (rest != nullptr)
        return ::fstatat(folderFd, rest, &st, flags) == 0;
    return (flags == AT_SYMLINK_NOFOLLOW ? ::lstat(native.c_str(), &st)
                                         : ::stat(native.c_str(), &st)) == 0;
}

// The rest of the native path below the open folder, opening its parent when it lies elsewhere;
// null to look at the whole path.
const char* RestBelow(bool near, std::string& folder, int& fd, const std::string& native) {
    if (!near)
        return nullptr;
    const auto below = [&] {
        return fd >= 0 && native.size() > folder.size() + 1 && native.starts_with(folder) &&
               native[folder.size()] == '/';
    };
    if (!below()) {
        const std::size_t cut = native.rfind('/');
        if (cut == std::string::npos || cut == 0)
            return nullptr;
        if (fd >= 0)
            ::close(fd);
        folder.assign(native, 0, cut);
        fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (!below())
            return nullptr;
    }
    // A run of delimiters after the folder would make the rest a path from the root.
    const std::size_t rest = native.find_first_not_of('/', folder.size());
    return rest == std::string::npos ? nullptr : native.c_str() + rest;
}

} // namespace

TPathLooker::~TPathLooker() {
    if (FFolderFd >= 0)
        ::close(FFolderFd);
}

bool TPathLooker::Look(const std::string& path, std::uint64_t& device, std::uint64_t& file,
                       bool& isFolder) {
    if (!UsablePath(path))
        return false;
    AssignNativePath(FNative, path);
    // Links followed: a linked folder is the folder it leads to.
    // The rest first: it may open another folder, whose descriptor the look then needs.
    const char* rest = RestBelow(FNear, FFolder, FFolderFd, FNative);
    struct stat st {};
    if (!StatNear(FFolderFd, rest, FNative, st, 0))
        return false;
    device = static_cast<std::uint64_t>(st.st_dev);
    file = static_cast<std::uint64_t>(st.st_ino);
    isFolder = S_ISDIR(st.st_mode);
    return true;
}

TPagePathProbe TPathLooker::LookAtPage(const std::string& path) {
    if (!UsablePath(path))
        return TPagePathProbe::NotAFile;
    AssignNativePath(FNative, path);
    const char* rest = RestBelow(FNear, FFolder, FFolderFd, FNative);
    struct stat st {};
    // Missing, or out of reach: the folder's own finding tells the rest.
    if (!StatNear(FFolderFd, rest, FNative, st, AT_SYMLINK_NOFOLLOW) || S_ISREG(st.st_mode))
        return TPagePathProbe::Writable;
    if (S_ISLNK(st.st_mode))
        return TPagePathProbe::Link;
    return S_ISDIR(st.st_mode) ? TPagePathProbe::Folder : TPagePathProbe::NotAFile;
}

void AbsoluteFolderPath(std::string_view folder, std::string& currentFolder, std::string& path) {
    path.clear();
    if (!IsAbsolutePath(folder)) {
        if (currentFolder.empty())
            currentFolder = CurrentFolder();
        path.append(currentFolder);
    }
    path.append(folder);
}
