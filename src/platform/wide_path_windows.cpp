#include "platform/wide_path.h"

#include <cerrno>
#include <climits>

namespace {

constexpr UINT CodePage = 932;
constexpr std::wstring_view LongPrefix = L"\\\\?\\";
constexpr std::wstring_view LongUncPrefix = L"\\\\?\\UNC\\";

} // namespace

std::wstring WidePath(std::string_view cp932) {
    if (cp932.empty() || cp932.find('\0') != std::string_view::npos || cp932.size() > INT_MAX) {
        errno = cp932.empty() ? ENOENT : EINVAL;
        return {};
    }
    const int length = static_cast<int>(cp932.size());
    const int needed =
        ::MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, cp932.data(), length, nullptr, 0);
    if (needed <= 0) {
        FailWithLastError();
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, cp932.data(), length, wide.data(),
                          needed);
    return wide;
}

std::wstring LongWidePath(const std::wstring& wide) {
    if (wide.empty())
        return {};
    if (wide.starts_with(LongPrefix) || wide.starts_with(L"\\\\.\\"))
        return wide;
    // Resolves "." and "..", turns every "/" into "\", and puts a relative path below the
    // current folder, which a prefixed path no longer does by itself.
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0) {
            FailWithLastError();
            return {};
        }
        if (n < full.size()) {
            full.resize(n);
            break;
        }
        full.resize(n);
    }
    if (full.starts_with(L"\\\\"))
        return std::wstring(LongUncPrefix).append(full, 2);
    return std::wstring(LongPrefix).append(full);
}

std::wstring LongNativePath(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    if (wide.empty() || wide.find(L'\0') != std::wstring::npos) {
        errno = wide.empty() ? ENOENT : EINVAL;
        return {};
    }
    return LongWidePath(wide);
}

std::wstring LongPath(std::string_view cp932) {
    const std::wstring wide = WidePath(cp932);
    return wide.empty() ? wide : LongWidePath(wide);
}

std::size_t RootLength(const std::wstring& path) {
    if (!path.starts_with(LongUncPrefix))
        return LongPrefix.size() + 3; // the drive, its colon and a delimiter
    const std::size_t server = path.find(L'\\', LongUncPrefix.size());
    const std::size_t share = server == std::wstring::npos ? server : path.find(L'\\', server + 1);
    return share == std::wstring::npos ? path.size() : share + 1;
}

std::wstring WithoutLongPrefix(const std::wstring& path) {
    if (path.starts_with(LongUncPrefix))
        return std::wstring(L"\\\\").append(path, LongUncPrefix.size());
    if (path.starts_with(LongPrefix))
        return path.substr(LongPrefix.size());
    return path;
}

std::string NarrowText(std::wstring_view wide) {
    if (wide.empty() || wide.size() > INT_MAX)
        return {};
    const int length = static_cast<int>(wide.size());
    const int needed = ::WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS, wide.data(), length,
                                             nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string narrow(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS, wide.data(), length, narrow.data(),
                          needed, nullptr, nullptr);
    return narrow;
}

int ErrnoFromWindowsError(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_INVALID_NAME:
    case ERROR_NO_UNICODE_TRANSLATION:
        return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    default:
        return EIO;
    }
}

bool FailWithLastError() {
    errno = ErrnoFromWindowsError(::GetLastError());
    return false;
}
