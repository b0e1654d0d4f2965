#include "platform/folder_identity.h"

#include "platform/wide_path.h"

// Every look goes by the whole path: a handle held open would keep the folder from being
// renamed or removed meanwhile.
TPathLooker::~TPathLooker() = default;

bool TPathLooker::Look(const std::string& path, std::uint64_t& device, std::uint64_t& file,
                       bool& isFolder) {
    const std::wstring wide = LongPath(path);
    if (wide.empty())
        return false;
    // No access asked for: the handle only reads what the file system knows of the file. A
    // folder needs the backup flag to be opened at all; a link is followed to what it leads to.
    HANDLE handle =
        ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
    ::CloseHandle(handle);
    if (!known)
        return false;
    device = info.dwVolumeSerialNumber;
    file = static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    isFolder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
}

TPagePathProbe TPathLooker::LookAtPage(const std::string& path) {
    const std::wstring wide = LongPath(path);
    if (wide.empty())
        return TPagePathProbe::NotAFile;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    // Missing, or out of reach: the folder's own finding tells the rest.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return TPagePathProbe::Writable;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return TPagePathProbe::Link;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return TPagePathProbe::Folder;
    return TPagePathProbe::Writable;
}

void AbsoluteFolderPath(std::string_view folder, std::string& /*currentFolder*/,
                        std::string& path) {
    // The system's own absolute form, as every call that writes there takes it: "C:name" and
    // "\name" lean on the current folder each in its own way, "." and ".." go by the text, and
    // the dots and spaces a name ends in are dropped.
    const std::wstring full = LongPath(folder);
    if (full.empty())
        path.assign(folder);
    else
        path = NarrowText(WithoutLongPrefix(full));
}
