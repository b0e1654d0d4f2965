#pragma once

#include <string_view>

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
