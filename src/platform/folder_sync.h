#pragma once

#include <string_view>
#include <vector>

// Puts what a run wrote into its folders on the disk once the run is over, for a run whose pages
// were written without syncs. Each folder is synced once; the first folder of every file
// system also syncs that file system, which carries the data of every page written into it.
// Windows lets only an administrator flush a volume: there every file directly in the folder is
// flushed, then the folder.
class TFolderSync {
public:
    // The folder (CP932) and, the first time one of its file system comes, that file system.
    // False, with errno telling why, when either could not be synced.
    bool Sync(std::string_view folder);

private:
    std::vector<unsigned long long> FSyncedDevices;
};
