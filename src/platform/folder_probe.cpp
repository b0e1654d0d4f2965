#include "platform/folder_probe.h"

#include "platform/cp932.h"
#include "platform/native_path.h"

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

TFolderProbe TFolderProber::Probe(std::string_view folder) {
    if (!UsablePath(folder))
        return TFolderProbe::NotCreatable;
    AssignNativePath(FPath, folder);
    while (FPath.size() > 1 && FPath.back() == '/')
        FPath.pop_back();
    return ProbeNative(FPath);
}

// One call answers the common cases: a delimiter at the end makes it fail for anything but a
// folder, and it succeeds only where files can be created.
TFolderProbe TFolderProber::ProbeNative(const std::string& path) {
    FProbe.assign(path);
    if (FProbe.back() != '/')
        FProbe += '/';
    if (::access(FProbe.c_str(), W_OK | X_OK) == 0)
        return TFolderProbe::Writable;
    switch (errno) {
    case ENOENT:
        return CanCreateInside(path) ? TFolderProbe::Creatable : TFolderProbe::NotCreatable;
    case EACCES:
    case EPERM:
    case EROFS: {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return TFolderProbe::NotWritable;
        return TFolderProbe::NotCreatable;
    }
    default:
        // A file used as a folder, a loop of links, a name too long.
        return TFolderProbe::NotCreatable;
    }
}

bool TFolderProber::CanCreateInside(const std::string& path) {
    const std::size_t cut = path.rfind('/');
    std::string parent = cut == std::string::npos ? std::string(".")
                         : cut == 0               ? std::string("/")
                                                  : path.substr(0, cut);
    if (parent == path)
        return false;
    if (const auto known = FCanCreateInside.find(parent); known != FCanCreateInside.end())
        return known->second;
    const TFolderProbe probe = ProbeNative(parent);
    const bool can = probe == TFolderProbe::Writable || probe == TFolderProbe::Creatable;
    // Sites spread over as many parents as there are sites would make this a copy of the list.
    if (FCanCreateInside.size() >= 65536)
        FCanCreateInside.clear();
    FCanCreateInside.emplace(std::move(parent), can);
    return can;
}
