#include "platform/folder_identity.h"

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/folder_names.h"

#include <algorithm>
#include <cstdio>

namespace {

// Where the root of an absolute path ends: after "/" here; after "C:\" or "\\server\share\" on
// Windows. A path is never cut shorter than that.
std::size_t RootEnd(std::string_view path) {
#ifdef _WIN32
    if (path.size() >= 3 && path[1] == ':' && IsPathDelimiterAt(path, 2))
        return 3;
    if (path.size() >= 2 && IsPathDelimiterAt(path, 0) && IsPathDelimiterAt(path, 1)) {
        // Past the server's name and the share's.
        std::size_t parts = 0;
        for (std::size_t i = 2; i < path.size(); i += IsLeadByte(path[i]) ? 2 : 1) {
            if (IsPathDelimiterAt(path, i) && ++parts == 2)
                return i + 1;
        }
        return path.size();
    }
    return 0;
#else
    return !path.empty() && path[0] == '/' ? 1 : 0;
#endif
}

// The offset of the last delimiter, on character boundaries; npos when there is none.
std::size_t LastDelimiter(std::string_view path) {
    if constexpr (PathDelim == '/') {
        return path.rfind('/');
    }
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < path.size(); i += IsLeadByte(path[i]) ? 2 : 1) {
        if (IsPathDelimiterAt(path, i))
            last = i;
    }
    return last;
}

void DropTrailingDelimiters(std::string& path) {
    if constexpr (PathDelim == '/') {
        // '/' is never a trail byte: the run at the end is found from the end.
        if (!path.empty() && path.back() == '/') {
            const std::size_t last = path.find_last_not_of('/');
            const std::size_t run = last == std::string::npos ? 0 : last + 1;
            path.resize(std::max({run, RootEnd(path), std::size_t{1}}));
        }
        return;
    }
    // Where the run of delimiters at the end starts, walked on character boundaries.
    std::size_t run = std::string::npos;
    for (std::size_t i = 0; i < path.size();) {
        if (IsPathDelimiterAt(path, i)) {
            if (run == std::string::npos)
                run = i;
            ++i;
            continue;
        }
        run = std::string::npos;
        i += PathDelim != '/' && IsLeadByte(path[i]) ? 2 : 1;
    }
    if (run != std::string::npos)
        path.resize(std::max({run, RootEnd(path), std::size_t{1}}));
}

// An identity with the path of its anchor, and whether a ".." took back a step of its tail:
// the steps left may then name a folder that exists after all ("out/new/../a").
using TFound = TFolderIdentifier::TParent;

// One more step below the identity's anchor, taken by its text.
void AddStep(TFound& found, std::string_view step) {
    if (step.empty() || step == ".")
        return;
    std::string& tail = found.Identity.Tail;
    if (step == ".." && !tail.empty()) {
        const std::size_t cut = LastDelimiter(tail);
        tail.resize(cut == std::string::npos ? 0 : cut);
        found.TookBack = true;
        return;
    }
    // A ".." right below an anchor that exists was answered by the system already, unless the
    // anchor is no folder; it stays as typed then, which no other name of a folder spells.
    if (!tail.empty())
        tail += PathDelim;
    tail.append(step);
}

template <class TParentOf>
TFound FindPath(TPathLooker& looker, std::string& path, const TParentOf& parentOf) {
    DropTrailingDelimiters(path);
    TFound found;
    TFolderIdentity& identity = found.Identity;
    if (looker.Look(path, identity.Device, identity.File, identity.AnchorIsFolder)) {
        found.Anchor = path;
        return found;
    }
    const std::size_t cut = LastDelimiter(path);
    if (cut == std::string::npos || path.size() <= RootEnd(path)) {
        // Nothing of it could be looked at: its text is all there is to tell it by.
        identity.Tail = path;
        return found;
    }
    const std::string step = path.substr(cut + 1);
    path.resize(std::max(cut, RootEnd(path)));
    found = parentOf(path);
    AddStep(found, step);
    return found;
}

// The found identity with the steps a ".." left looked at again: none of them is ".." any more.
template <class TParentOf>
TFound Settle(TPathLooker& looker, TFound found, const TParentOf& parentOf) {
    if (!found.TookBack || found.Identity.Tail.empty() || found.Anchor.empty())
        return found;
    std::string path = found.Anchor;
    AddTrailingPathDelimiter(path);
    path.append(found.Identity.Tail);
    return FindPath(looker, path, parentOf);
}

TFound FindUncached(TPathLooker& looker, std::string& path) {
    return FindPath(looker, path,
                    [&looker](std::string& parent) { return FindUncached(looker, parent); });
}

} // namespace

std::string TFolderIdentity::Key() const {
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, "%llx:%llx:%c", static_cast<unsigned long long>(Device),
                  static_cast<unsigned long long>(File), AnchorIsFolder ? 'd' : 'f');
    return std::string(numbers).append(Tail);
}

bool SameFolder(const TFolderIdentity& a, const TFolderIdentity& b) {
    return a.Device == b.Device && a.File == b.File && a.AnchorIsFolder == b.AnchorIsFolder &&
           SameFolderKey(a.Tail, b.Tail);
}

std::size_t HashFolderIdentity(const TFolderIdentity& identity) {
    std::size_t hash = HashFolderKey(identity.Tail);
    for (const std::uint64_t part : {identity.Device, identity.File}) {
        hash ^= static_cast<std::size_t>(part * 0x9E3779B97F4A7C15u);
        hash = hash << 23 | hash >> (sizeof hash * 8 - 23);
    }
    return hash;
}

TFolderIdentity IdentifyFolder(std::string_view folder) {
    std::string currentFolder;
    std::string path;
    AbsoluteFolderPath(folder, currentFolder, path);
    // One look for a folder that exists: walking from its parent would cost another.
    TPathLooker looker(false);
    const auto parentOf = [&looker](std::string& parent) { return FindUncached(looker, parent); };
    return Settle(looker, FindPath(looker, path, parentOf), parentOf).Identity;
}

const TFolderIdentity& TFolderIdentifier::Identify(std::string_view folder) {
    AbsoluteFolderPath(folder, FCurrentFolder, FPath);
    // A list spread over as many parents as sites would make this a copy of the list.
    if (FParents.size() >= 65536) {
        FParents.clear();
        FLastParent = nullptr;
    }
    const auto cached = [this](std::string& parent, const auto& self) -> TFound {
        if (const auto known = FParents.find(parent); known != FParents.end())
            return known->second;
        std::string key = parent;
        TFound found =
            FindPath(FLooker, parent, [&self](std::string& above) { return self(above, self); });
        FParents.emplace(std::move(key), found);
        return found;
    };
    const auto parentOf = [&cached](std::string& parent) { return cached(parent, cached); };
    // Below a parent known to be missing (or a file) nothing is there to look at: a list's
    // sites below folders not made yet cost no look but the first below each.
    DropTrailingDelimiters(FPath);
    const std::size_t cut = LastDelimiter(FPath);
    if (cut != std::string::npos && FPath.size() > RootEnd(FPath)) {
        const std::string_view step = std::string_view(FPath).substr(cut + 1);
        const std::string_view parentPath =
            std::string_view(FPath).substr(0, std::max(cut, RootEnd(FPath)));
        // Sites come parent by parent: the parent of the site before is asked first.
        if (FLastParent == nullptr || parentPath != FParentPath) {
            FParentPath.assign(parentPath);
            const auto known = FParents.find(FParentPath);
            FLastParent = known != FParents.end() ? &known->second : nullptr;
        }
        if (step != "." && step != ".." && FLastParent != nullptr &&
            !FLastParent->Identity.Exists()) {
            const TFound& parent = *FLastParent;
            // A plain step below a parent whose steps need no second look: only the tail grows.
            if (!parent.TookBack) {
                FIdentity.Device = parent.Identity.Device;
                FIdentity.File = parent.Identity.File;
                FIdentity.AnchorIsFolder = parent.Identity.AnchorIsFolder;
                FIdentity.Tail.assign(parent.Identity.Tail);
                if (!FIdentity.Tail.empty())
                    FIdentity.Tail += PathDelim;
                FIdentity.Tail.append(step);
                return FIdentity;
            }
            TFound found = parent;
            AddStep(found, step);
            FIdentity = Settle(FLooker, std::move(found), parentOf).Identity;
            return FIdentity;
        }
    }
    FIdentity = Settle(FLooker, FindPath(FLooker, FPath, parentOf), parentOf).Identity;
    return FIdentity;
}
