#include "platform/folder_probe.h"

#include "platform/cp932.h"
#include "platform/native_path.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

TFolderProbe ProbeFolder(std::string_view folder) {
    TFolderProber prober;
    return prober.Probe(folder);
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
