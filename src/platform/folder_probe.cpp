#include "platform/folder_probe.h"

#include "platform/cp932.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool CanCreateIn(const fs::path& folder) {
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

} // namespace

TFolderProbe ProbeFolder(std::string_view folder) {
    if (folder.empty() || folder.find('\0') != std::string_view::npos)
        return TFolderProbe::NotCreatable;
    fs::path path = fs::path(Cp932ToUtf8(folder)).lexically_normal();
    if (path.has_relative_path() && !path.has_filename())
        path = path.parent_path();
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            return TFolderProbe::NotCreatable;
        return CanCreateIn(path) ? TFolderProbe::Writable : TFolderProbe::NotWritable;
    }
    // Walk up to the nearest thing that exists: creating the missing folders needs it to be a
    // folder that can be written. Anything but "missing" on the way (a file used as a folder,
    // no permission to look) means the folders cannot be made.
    fs::path above = path;
    while (true) {
        if (errno != ENOENT)
            return TFolderProbe::NotCreatable;
        const fs::path parent = above.has_relative_path() ? above.parent_path() : fs::path();
        above = parent.empty() ? fs::path(".") : parent;
        if (::stat(above.c_str(), &st) == 0)
            break;
        if (parent.empty())
            return TFolderProbe::NotCreatable;
    }
    if (!S_ISDIR(st.st_mode) || !CanCreateIn(above))
        return TFolderProbe::NotCreatable;
    return TFolderProbe::Creatable;
}
