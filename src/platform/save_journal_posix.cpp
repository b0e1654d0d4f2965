/*
 * Works out a journal's path, making its folder when needed and hiding the errno of its own probes
 * from the caller.
 */
#include "platform/save_journal.h"

#include "platform/app_folders.h"
#include "platform/scratch_file.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace write_io {

std::string JournalName(const std::string& path, unsigned long long device,
                        unsigned long long inode) {
    const int error = errno;
    const std::string folder = UserStateFolder().native() + "journal";
    // Made for the user alone: a journal holds a document's bytes.
    ::mkdir(folder.c_str(), 0700);
    struct stat st {};
    // mkdir fails on a folder already there, so this check decides instead.
    const bool usable = ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                        ::access(folder.c_str(), W_OK | X_OK) == 0;
    errno = error;
    if (!usable)
        return SafetyName(path);
    char name[48];
    // At most 43 bytes with the closing zero; device 2049 and inode 255 give /801-ff.journal.
    std::snprintf(name, sizeof name, "/%llx-%llx.journal", device, inode);
    return folder + name;
}

} // namespace write_io
