#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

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

// ProbeFolder for many folders, as a site-list check asks: each folder is looked at once, and what
// its parents allow is remembered, so a million sites below one folder cost a million looks and
// not several million.
class TFolderProber {
public:
    TFolderProbe Probe(std::string_view folder);

private:
    // The native path, without a delimiter at its end.
    TFolderProbe ProbeNative(const std::string& path);
    // Whether a missing folder could be created inside the native path.
    bool CanCreateInside(const std::string& path);

    std::unordered_map<std::string, bool> FCanCreateInside;
    std::string FPath;
    std::string FProbe;
};
