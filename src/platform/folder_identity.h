#pragma once

#include "platform/folder_probe.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

// Which folder a site list's folder names, as the file system tells folders apart rather than as
// the text spells it: two names reach one folder when they reach one identity, however they get
// there (relative or absolute, "..", a linked parent, a linked folder, a bind mount).
struct TFolderIdentity {
    // The deepest folder of the path that exists (the folder itself when it does): device and
    // file number here, volume serial number and file index on Windows. Zero when not even the
    // root could be looked at.
    std::uint64_t Device = 0;
    std::uint64_t File = 0;
    // The steps below it that do not exist yet, "." and ".." taken by their text, joined by the
    // delimiter; empty when the folder exists. Two names of a missing folder agree while it is
    // missing; once it is made it is known by its own numbers, so a caller that must agree
    // across the making (the writers' routing) looks only at folders that exist.
    std::string Tail;
    // What the deepest existing part is: a folder, or a file standing where a folder should.
    bool AnchorIsFolder = false;

    // The folder exists (and is a folder).
    bool Exists() const { return Tail.empty() && AnchorIsFolder && (Device | File) != 0; }
    // One text per identity, for hashing and comparing by SameFolderKey (the tail's letter case
    // counts only where the file system tells it apart).
    std::string Key() const;
};

bool SameFolder(const TFolderIdentity& a, const TFolderIdentity& b);
std::size_t HashFolderIdentity(const TFolderIdentity& identity);

// The identity of the folder (CP932), made absolute against the current folder (which is what
// the system resolves a relative path against), then looked at: one look for a folder that
// exists, and one for each missing step up to the deepest part that does.
TFolderIdentity IdentifyFolder(std::string_view folder);

// Looks at paths (CP932) as the system resolves them. Near, it walks from the folder it looked
// into last when a path lies below it: a list's sites come parent by parent, and a walk of a name
// or two costs a fraction of one from the root.
class TPathLooker {
public:
    explicit TPathLooker(bool near) : FNear(near) {}
    ~TPathLooker();
    TPathLooker(const TPathLooker&) = delete;
    TPathLooker& operator=(const TPathLooker&) = delete;

    // What the path leads to, links followed; false when it cannot be looked at.
    bool Look(const std::string& path, std::uint64_t& device, std::uint64_t& file, bool& isFolder);
    // What stands at a page's path, the page's own name not followed.
    TPagePathProbe LookAtPage(const std::string& path);

private:
    const bool FNear;
    // The folder walked from (native) and what the system holds of it open; unused on Windows.
    std::string FFolder;
    int FFolderFd = -1;
    std::string FNative;
};

// IdentifyFolder for the many folders of a site list: the parents looked at are remembered, so
// the thousands of sites below one missing parent cost no look but the first, and the folders
// below one that exists a short walk each. Nothing may be created meanwhile, or what is
// remembered goes stale.
class TFolderIdentifier {
public:
    // Valid until the next call: a list of a million folders asks a million times, and the
    // answer's text is kept in one buffer rather than made anew for each.
    const TFolderIdentity& Identify(std::string_view folder);
    // What stands at the path of a page, best below the folder identified last.
    TPagePathProbe LookAtPage(const std::string& path) { return FLooker.LookAtPage(path); }

    // A parent as it was found, with the path of the folder its identity rests on.
    struct TParent {
        TFolderIdentity Identity;
        std::string Anchor;
        bool TookBack = false;
    };

private:
    TPathLooker FLooker{true};
    std::string FCurrentFolder;
    std::unordered_map<std::string, TParent> FParents;
    std::string FPath;
    // The parent of the folder asked last, and what is known of it: nothing when it was not
    // known then. Parents only come into the map, never change, while it is not cleared.
    std::string FParentPath;
    const TParent* FLastParent = nullptr;
    TFolderIdentity FIdentity;
};

// The path made absolute the way the system would resolve it (CP932), into path: where a folder's
// pages land. currentFolder keeps the current folder from call to call where the system's own
// resolution does not (empty at first).
void AbsoluteFolderPath(std::string_view folder, std::string& currentFolder, std::string& path);
