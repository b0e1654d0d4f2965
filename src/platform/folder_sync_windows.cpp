// Windows flushes a volume only for an administrator, so a run cannot put everything it wrote
// on the disk with one call per file system. It flushes instead every file of each folder it
// wrote into, then the folder itself: each page's bytes and each folder's entries then stand on
// the disk as a sync of the file system would have left them.

#include "platform/folder_sync.h"

#include "platform/wide_path.h"
#include "platform/write_steps.h"

#include <cerrno>

namespace {

bool Fail(int error) {
    errno = error;
    return false;
}

bool Allowed(TWriteStep step, const std::wstring& path) {
    const int error = AnnounceWriteStep(step, NarrowText(WithoutLongPrefix(path)).c_str());
    return error == 0 || Fail(error);
}

// Opens with write access, which a flush needs; folders open only with backup semantics.
HANDLE OpenForFlush(const std::wstring& path, DWORD flags) {
    return ::CreateFileW(path.c_str(), GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, flags, nullptr);
}

bool Flush(HANDLE handle) {
    const bool flushed = ::FlushFileBuffers(handle) != 0;
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    return flushed || Fail(ErrnoFromWindowsError(error));
}

// Every plain file directly in the folder. A read-only file was not written by a run, and one
// that another program holds open without sharing is that program's: both are passed over.
bool FlushFiles(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return FailWithLastError();
    bool flushed = true;
    do {
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY |
                                       FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_OFFLINE)) != 0)
            continue;
        const std::wstring path = folder + L"\\" + found.cFileName;
        if (!Allowed(TWriteStep::SyncFile, path)) {
            flushed = false;
            break;
        }
        const HANDLE file = OpenForFlush(path, FILE_ATTRIBUTE_NORMAL);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_SHARING_VIOLATION || error == ERROR_FILE_NOT_FOUND)
                continue;
            flushed = Fail(ErrnoFromWindowsError(error));
            break;
        }
        if (!Flush(file)) {
            flushed = false;
            break;
        }
    } while (::FindNextFileW(search, &found));
    const int error = errno;
    ::FindClose(search);
    errno = error;
    return flushed;
}

} // namespace

bool TFolderSync::Sync(std::string_view folder) {
    std::wstring path = LongPath(folder);
    if (path.empty())
        return false;
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FailWithLastError();
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return Fail(ENOTDIR);
    if (!FlushFiles(path) || !Allowed(TWriteStep::SyncFolder, path))
        return false;
    const HANDLE handle = OpenForFlush(path, FILE_FLAG_BACKUP_SEMANTICS);
    if (handle == INVALID_HANDLE_VALUE)
        return FailWithLastError();
    const bool flushed = ::FlushFileBuffers(handle) != 0;
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    // A file system without a flush for folders (FAT is one) leaves their entries to its own lazy
    // writer: the system offers nothing more for them, and the files' bytes are flushed. Any
    // other refusal is a failed sync and says so.
    if (flushed || error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED)
        return true;
    return Fail(ErrnoFromWindowsError(error));
}
