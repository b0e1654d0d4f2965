/*
 * Does the file calls through the wide Windows API. Paths are first turned into the form
 * LongNativePath gives, and an empty result ends the call before the system sees it. The questions
 * about a path all rest on one attribute lookup, while ForceDirectories climbs to the deepest
 * existing folder and creates downwards from there. Where a Windows error is turned into errno, it
 * is fetched before another system call can replace it.
 */
#include "platform/files.h"

#include "platform/wide_path.h"

#include <cerrno>

namespace {

constexpr DWORD Missing = INVALID_FILE_ATTRIBUTES;

// A path without a native form reads as Missing, the same as one the system cannot find. For a
// link these are the link's own attributes, not its target's.
DWORD Attributes(const std::filesystem::path& path) {
    const std::wstring wide = LongNativePath(path);
    return wide.empty() ? Missing : ::GetFileAttributesW(wide.c_str());
}

// Makes the parents first by calling itself on the path up to its last backslash. For C:\a\b\c
// with only C:\a there, it climbs to C:\a, then creates C:\a\b and C:\a\b\c on the way back. A
// file standing in the way stops it with ENOTDIR.
bool MakeFolders(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != Missing) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return true;
        errno = ENOTDIR;
        return false;
    }
    const std::size_t cut = path.find_last_of(L'\\');
    // The comparison with RootLength keeps the climb from cutting into the root, which cannot be
    // created.
    if (cut != std::wstring::npos && cut >= RootLength(path) && !MakeFolders(path.substr(0, cut)))
        return false;
    if (::CreateDirectoryW(path.c_str(), nullptr))
        return true;
    // Made by someone else meanwhile is as good as made here.
    const DWORD error = ::GetLastError();
    const DWORD now = ::GetFileAttributesW(path.c_str());
    if (now != Missing && (now & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return true;
    errno = ErrnoFromWindowsError(error);
    return false;
}

} // namespace

std::filesystem::path Cp932Path(std::string_view cp932) {
    return std::filesystem::path(WidePath(cp932));
}

std::string Cp932OfPath(const std::filesystem::path& path) {
    return NarrowText(path.native());
}

bool FileExists(const std::filesystem::path& path) {
    const DWORD attributes = Attributes(path);
    return attributes != Missing && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A symbolic link and a junction both stand for something elsewhere: a reparse point.
bool IsSymbolicLink(const std::filesystem::path& path) {
    const DWORD attributes = Attributes(path);
    return attributes != Missing && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool DirectoryExists(const std::filesystem::path& path) {
    const DWORD attributes = Attributes(path);
    return attributes != Missing && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ForceDirectories(const std::filesystem::path& path) {
    std::wstring wide = LongNativePath(path);
    if (wide.empty())
        return false;
    // A backslash left at the end would make the first cut in MakeFolders name the same folder
    // again instead of its parent; the root keeps its own.
    while (wide.size() > RootLength(wide) && wide.back() == L'\\')
        wide.pop_back();
    return MakeFolders(wide);
}

// With no flags set, a move to another volume fails too, rather than turning into a copy and
// delete.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    const std::wstring source = LongNativePath(from);
    const std::wstring target = LongNativePath(to);
    if (source.empty() || target.empty())
        return false;
    // Without MOVEFILE_REPLACE_EXISTING the move fails on a taken name.
    return ::MoveFileExW(source.c_str(), target.c_str(), 0) || FailWithLastError();
}

bool DeleteFile(const std::filesystem::path& path) {
    const std::wstring wide = LongNativePath(path);
    return !wide.empty() && (::DeleteFileW(wide.c_str()) || FailWithLastError());
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
    bytes.clear();
    const std::wstring wide = LongNativePath(path);
    if (wide.empty())
        return false;
    // Shared with every other opener: a file another program has open still reads.
    const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Opening a folder this way fails with a plain access error, so the attributes are looked
        // at to answer EISDIR instead.
        const DWORD error = ::GetLastError();
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        errno = attributes != Missing && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                    ? EISDIR
                    : ErrnoFromWindowsError(error);
        return false;
    }
    LARGE_INTEGER size{};
    // The size only spares reallocations: the loop below reads until a read gives 0 bytes, so a
    // file that grows or whose size is unknown is still read to its end.
    if (::GetFileSizeEx(file, &size) && size.QuadPart > 0)
        bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char buffer[65536];
    int error = 0;
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
            error = ErrnoFromWindowsError(::GetLastError());
            break;
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    ::CloseHandle(file);
    // A read that fails midway leaves no partial contents with the caller.
    if (error != 0) {
        bytes.clear();
        errno = error;
    }
    return error == 0;
}
