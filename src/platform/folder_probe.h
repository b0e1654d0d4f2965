#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What writing into a folder would meet, found without creating or writing anything, so a site
// list can be checked before a run.
enum class TFolderProbe {
    // The folder exists and files can be created in it.
    Writable,
    // The folder is missing, and the nearest existing folder above it lets it be created.
    Creatable,
    // The folder exists but no file can be created in it.
    NotWritable,
    // The folder is missing and cannot be created: a file stands in its path, or the nearest
    // existing folder above it cannot be written.
    NotCreatable,
};

TFolderProbe ProbeFolder(std::string_view folder);

// What stands at a page's path (CP932), as writing the page there would meet it: nothing, or a
// plain file the page replaces; or what fails the page: a folder, a symbolic link (a page is
// never written through one), anything else that is no plain file.
// TPathLooker (folder_identity.h) looks.
enum class TPagePathProbe { Writable, Folder, Link, NotAFile };

// ProbeFolder for many folders, as a site-list check asks. A system call costs more than all
// the rest of checking a line, so each parent folder is looked at once and remembered, with the
// names it holds once it has two folders of the list below it: a folder missing from its
// parent's names, or below a missing parent, then costs no call at all, and an existing folder
// one. Nothing may be created meanwhile, or the remembered names go stale.
class TFolderProber {
public:
    TFolderProber() = default;
    ~TFolderProber();
    TFolderProber(const TFolderProber&) = delete;
    TFolderProber& operator=(const TFolderProber&) = delete;

    TFolderProbe Probe(std::string_view folder);

private:
    struct TParent {
        // It is a folder; otherwise it is missing, and so is everything below it.
        bool Exists = false;
        // Folders can be created in it (it is writable, or can itself be created).
        bool CanCreateInside = false;
        bool Listed = false;
        int Uses = 0;
        // Hashes of the names it holds, sorted, once listed.
        std::vector<std::uint32_t> Names;
    };

    // A folder by its parent and its own name (native, no delimiter, neither "." nor "..").
    // Where the parent alone cannot tell, the folder's native path is FPath, or made from the
    // folder when it is given.
    TFolderProbe ProbeInside(TParent& parent, const std::string& parentPath, std::string_view name,
                             std::string_view folder);
    // The native path, without a delimiter at its end.
    TFolderProbe ProbeNative(const std::string& path);
    TParent& Parent(const std::string& path);
    void List(const std::string& path, TParent& parent);
    void Forget();

    std::unordered_map<std::string, TParent> FParents;
    // The parent asked for last: the folders of a list mostly come parent by parent. Null once
    // the map is cleared.
    std::string FLastParentPath;
    TParent* FLastParent = nullptr;
    // The parent of the folder probed last the long way, as the folder spelled it up to its
    // last delimiter (CP932): a folder spelled alike up to a plain name of ASCII after it is
    // the next folder of that parent, and needs neither its path converted nor its parent
    // looked up. Null once the map is cleared.
    std::string FSpelledParent;
    std::string FSpelledParentPath;
    TParent* FSpelledParentEntry = nullptr;
    std::size_t FListedNames = 0;
    // The parent listed last, held open: a folder in it is looked at by its name alone.
    int FListedFd = -1;
    const TParent* FListedParent = nullptr;
    std::string FPath;
    std::string FProbe;
};
