/*
 * Flushes the whole file system for the first folder met on a device, then syncs the folder
 * itself, which later folders on that device need alone.
 */
#include "platform/folder_sync.h"

#include "platform/native_path.h"
#include "platform/write_io.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool TFolderSync::Sync(std::string_view folder) {
    if (!UsablePath(folder))
        return UnusablePath(folder);
    const std::string native = NativePath(folder);
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0)
        return false;
    const auto device = static_cast<unsigned long long>(st.st_dev);
    if (std::find(FSyncedDevices.begin(), FSyncedDevices.end(), device) == FSyncedDevices.end()) {
        if (!write_io::Allowed(TWriteStep::SyncFileSystem, native))
            return false;
        const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool synced = ::syncfs(fd) == 0;
        // close may change errno, so the reason syncfs failed is kept first.
        const int error = errno;
        ::close(fd);
        if (!synced)
            return write_io::Fail(error);
        // Remembered only after success, so a failed syncfs is tried again by the next folder on
        // that device.
        FSyncedDevices.push_back(device);
    }
    return write_io::SyncFolder(native);
}
