#include "platform/folder_probe.h"

#include "platform/cp932.h"
#include "platform/native_path.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

TFolderProbe ProbeFolder(std::string_view folder) {
    TFolderProber prober;
    return prober.Probe(folder);
}

namespace {

// Folded to 32 bits: an equal hash of another name only costs the look a listed parent spares.
std::uint32_t NameHash(std::string_view name) {
    const std::uint64_t hash = std::hash<std::string_view>{}(name);
    return static_cast<std::uint32_t>(hash >> 32) ^ static_cast<std::uint32_t>(hash);
}

// Where the parent ends: the path up to its last delimiter ("." for a bare name, "/" for a
// name just below the root); npos when the path has no parent of its own.
std::size_t ParentEnd(const std::string& path) {
    const std::size_t cut = path.rfind('/');
    if (cut == std::string::npos)
        return 0;
    return path.size() <= 1 ? std::string::npos : cut;
}

std::string ParentOf(const std::string& path, std::size_t end) {
    if (path.rfind('/') == std::string::npos)
        return ".";
    return end == 0 ? "/" : path.substr(0, end);
}

// A name that is the same bytes natively (ASCII), and neither a path nor "." or "..".
bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::ranges::none_of(name, [](char c) {
        return c == '/' || c == '\0' || static_cast<unsigned char>(c) >= 0x80;
    });
}

} // namespace

TFolderProbe TFolderProber::Probe(std::string_view folder) {
    if (FSpelledParentEntry != nullptr && folder.size() > FSpelledParent.size() &&
        folder.starts_with(FSpelledParent)) {
        const std::string_view name = folder.substr(FSpelledParent.size());
        if (IsPlainName(name))
            return ProbeInside(*FSpelledParentEntry, FSpelledParentPath, name, folder);
    }
    if (!UsablePath(folder))
        return TFolderProbe::NotCreatable;
    AssignNativePath(FPath, folder);
    while (FPath.size() > 1 && FPath.back() == '/')
        FPath.pop_back();
    const std::size_t end = ParentEnd(FPath);
    const std::string_view name = end == std::string::npos
                                      ? std::string_view{}
                                      : std::string_view(FPath).substr(FPath.rfind('/') + 1);
    if (name.empty() || name == "." || name == "..")
        return ProbeNative(FPath);
    // '/' is the same byte in both spellings and never the trail of a character, so the
    // folder's own spelling of the parent ends at its last delimiter as well.
    FSpelledParentEntry = nullptr;
    FSpelledParentPath = ParentOf(FPath, end);
    TParent& parent = Parent(FSpelledParentPath);
    std::string_view spelled = folder;
    while (spelled.size() > 1 && spelled.back() == '/')
        spelled.remove_suffix(1);
    FSpelledParent.assign(spelled.substr(0, spelled.rfind('/') + 1));
    if (!FSpelledParent.empty())
        FSpelledParentEntry = &parent;
    return ProbeInside(parent, FSpelledParentPath, name, {});
}

TFolderProbe TFolderProber::ProbeInside(TParent& parent, const std::string& parentPath,
                                        std::string_view name, std::string_view folder) {
    const TFolderProbe missing =
        parent.CanCreateInside ? TFolderProbe::Creatable : TFolderProbe::NotCreatable;
    if (!parent.Exists)
        return missing;
    if (!parent.Listed && ++parent.Uses >= 2)
        List(parentPath, parent);
    if (parent.Listed && !std::ranges::binary_search(parent.Names, NameHash(name)))
        return missing;
    // Looked at from the parent listed last, the system walks one name instead of the path.
    if (FListedFd >= 0 && FListedParent == &parent) {
        FProbe.assign(name).append("/");
        if (::faccessat(FListedFd, FProbe.c_str(), W_OK | X_OK, 0) == 0)
            return TFolderProbe::Writable;
    }
    // A folder taken by its spelling alone has no native path made yet.
    if (!folder.empty())
        AssignNativePath(FPath, folder);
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
    case ENOENT: {
        const std::size_t end = ParentEnd(path);
        if (end == std::string::npos || path == ".")
            return TFolderProbe::NotCreatable;
        return Parent(ParentOf(path, end)).CanCreateInside ? TFolderProbe::Creatable
                                                           : TFolderProbe::NotCreatable;
    }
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

TFolderProber::TParent& TFolderProber::Parent(const std::string& path) {
    if (FLastParent != nullptr && path == FLastParentPath)
        return *FLastParent;
    if (const auto known = FParents.find(path); known != FParents.end()) {
        FLastParentPath = path;
        FLastParent = &known->second;
        return known->second;
    }
    // Sites spread over as many parents as there are sites would make this a copy of the list.
    if (FParents.size() >= 65536 || FListedNames >= (std::size_t{1} << 22))
        Forget();
    TParent parent;
    switch (ProbeNative(path)) {
    case TFolderProbe::Writable:
        parent.Exists = parent.CanCreateInside = true;
        break;
    case TFolderProbe::NotWritable:
        parent.Exists = true;
        break;
    case TFolderProbe::Creatable:
        parent.CanCreateInside = true;
        break;
    case TFolderProbe::NotCreatable:
        break;
    }
    // The look above may have cleared the map; the entry is made only now.
    TParent& made = FParents.insert_or_assign(path, std::move(parent)).first->second;
    FLastParentPath = path;
    FLastParent = &made;
    return made;
}

void TFolderProber::Forget() {
    FParents.clear();
    FLastParent = nullptr;
    FSpelledParentEntry = nullptr;
    FListedParent = nullptr;
    FListedNames = 0;
}

TFolderProber::~TFolderProber() {
    if (FListedFd >= 0)
        ::close(FListedFd);
}

void TFolderProber::List(const std::string& path, TParent& parent) {
    if (FListedFd >= 0)
        ::close(FListedFd);
    FListedFd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    FListedParent = FListedFd >= 0 ? &parent : nullptr;
    const int listFd = FListedFd >= 0 ? ::dup(FListedFd) : -1;
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (dir == nullptr) {
        if (listFd >= 0)
            ::close(listFd);
        // Unreadable names: every folder below is looked at on its own.
        parent.Uses = -(1 << 30);
        return;
    }
    while (const dirent* entry = ::readdir(dir))
        parent.Names.push_back(NameHash(entry->d_name));
    ::closedir(dir);
    std::ranges::sort(parent.Names);
    FListedNames += parent.Names.size();
    parent.Listed = true;
}
