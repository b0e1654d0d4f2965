#include "platform/folder_identity.h"

#include "platform/folder_names.h"
#include "platform/native_path.h"

#include <sys/stat.h>

bool LookAtPath(const std::string& path, std::uint64_t& device, std::uint64_t& file,
                bool& isFolder) {
    if (!UsablePath(path))
        return false;
    // stat, not lstat: a linked folder is the folder it leads to.
    struct stat st {};
    if (::stat(NativePath(path).c_str(), &st) != 0)
        return false;
    device = static_cast<std::uint64_t>(st.st_dev);
    file = static_cast<std::uint64_t>(st.st_ino);
    isFolder = S_ISDIR(st.st_mode);
    return true;
}

std::string AbsoluteFolderPath(std::string_view folder, std::string& currentFolder) {
    if (IsAbsolutePath(folder))
        return std::string(folder);
    if (currentFolder.empty())
        currentFolder = CurrentFolder();
    return currentFolder + std::string(folder);
}
