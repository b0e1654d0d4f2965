/*
 * Carries paths between CP932 and the prefixed UTF-16 form for the wide Windows calls. A byte path
 * is decoded strictly, its names are trimmed and checked, the system makes it absolute, and the
 * long-path prefix goes on last, because after it Windows no longer interprets names. Failures
 * travel as an empty string with the reason in errno, so each step hands an empty result on
 * without touching errno. The remaining functions take prefixed paths apart, convert text back and
 * map Windows error codes to errno.
 */
#include "platform/wide_path.h"

#include <cerrno>
#include <climits>

namespace {

constexpr UINT CodePage = 932;
constexpr std::wstring_view LongPrefix = L"\\\\?\\";
constexpr std::wstring_view LongUncPrefix = L"\\\\?\\UNC\\";
// The longest name a file system of Windows gives a file, in UTF-16 units.
constexpr std::size_t LongestName = 255;

// Both slashes count, because names are split before GetFullPathNameW has turned "/" into "\".
bool IsDelimiter(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// Changes only a to z, so device words and drive letters compare alike in any locale.
wchar_t AsciiUpper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// Where the names of a path begin: past "\\server\share\", "C:\", "C:" or "\".
std::size_t NamesStart(std::wstring_view path) {
    if (path.size() >= 2 && IsDelimiter(path[0]) && IsDelimiter(path[1])) {
        std::size_t i = 2;
        // Passes the server, then the share, each with its delimiter: "\\srv\pub\a" gives 10, the
        // index of "a". A path that ends inside either part gives its own length, which leaves no
        // names to check.
        for (int part = 0; part < 2 && i < path.size(); ++part) {
            while (i < path.size() && !IsDelimiter(path[i]))
                ++i;
            if (i < path.size())
                ++i;
        }
        return i;
    }
    // "C:\a" gives 3 and the drive-relative "C:a" gives 2.
    if (path.size() >= 2 && path[1] == L':' && AsciiUpper(path[0]) >= L'A' &&
        AsciiUpper(path[0]) <= L'Z')
        return path.size() >= 3 && IsDelimiter(path[2]) ? 3 : 2;
    return !path.empty() && IsDelimiter(path[0]) ? 1 : 0;
}

// The text is the upper-case ASCII word, letter case aside.
bool IsWord(std::wstring_view text, std::wstring_view word) {
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (AsciiUpper(text[i]) != word[i])
            return false;
    }
    return true;
}

// Windows knows a device by the part of a name before its first dot, without the spaces that
// part ends in: "nul", "NUL.txt" and "Com1 .tar.gz" all name one, in any folder. "COM" and
// "COM10" name none.
bool IsDeviceName(std::wstring_view name) {
    std::wstring_view base = name.substr(0, name.find(L'.'));
    while (!base.empty() && base.back() == L' ')
        base.remove_suffix(1);
    if (base.size() == 3)
        return IsWord(base, L"CON") || IsWord(base, L"PRN") || IsWord(base, L"AUX") ||
               IsWord(base, L"NUL");
    // The size test comes first because it keeps base[3] in range.
    return base.size() == 4 && base[3] >= L'1' && base[3] <= L'9' &&
           (IsWord(base.substr(0, 3), L"COM") || IsWord(base.substr(0, 3), L"LPT"));
}

} // namespace

TNameFault WindowsNameFault(std::wstring_view name) {
    // A colon would name a stream of the file before it; the others are wildcards, redirections
    // and quotes to the system and its shell.
    for (const wchar_t c : name) {
        // The first test also refuses control characters, the null character among them.
        // Delimiters are not looked for: MakeWindowsNames has already split the path at them.
        if (c < L' ' || std::wstring_view(L"<>:\"|?*").find(c) != std::wstring_view::npos)
            return TNameFault::Character;
    }
    if (name.size() > LongestName)
        return TNameFault::TooLong;
    return IsDeviceName(name) ? TNameFault::DeviceName : TNameFault::None;
}

// Walks the path name by name and edits it as it goes: in "C:\a. \b" the name "a. " keeps 1
// character, and the path becomes "C:\a\b". The trimmed flag is only ever set to true, so the
// caller must start it at false.
TNameFault MakeWindowsNames(std::wstring& path, std::wstring* faultyName, bool* trimmed) {
    if (path.starts_with(LongPrefix) || path.starts_with(L"\\\\.\\"))
        return TNameFault::None;
    for (std::size_t start = NamesStart(path); start < path.size();) {
        std::size_t end = start;
        while (end < path.size() && !IsDelimiter(path[end]))
            ++end;
        const std::wstring_view name(path.data() + start, end - start);
        // An empty name comes from doubled delimiters and is passed over.
        if (!name.empty() && name != L"." && name != L"..") {
            const std::size_t last = name.find_last_not_of(L". ");
            const std::size_t kept = last == std::wstring_view::npos ? 0 : last + 1;
            // A name such as "..." keeps nothing and is a fault of its own. Others are judged
            // after trimming, so 255 characters and a final dot still fit the length limit.
            const TNameFault fault =
                kept == 0 ? TNameFault::DotsAndSpaces : WindowsNameFault(name.substr(0, kept));
            if (fault != TNameFault::None) {
                if (faultyName != nullptr)
                    faultyName->assign(name);
                return fault;
            }
            if (kept < name.size()) {
                path.erase(start + kept, name.size() - kept);
                // The path is shorter now, so end moves back to the delimiter after the name; the
                // view in name no longer matches the path from here on.
                end = start + kept;
                if (trimmed != nullptr)
                    *trimmed = true;
            }
        }
        // Steps over the delimiter; after the last name this lands past the end, which stops the
        // loop.
        start = end + 1;
    }
    return TNameFault::None;
}

std::wstring WidePath(std::string_view cp932) {
    // A null character inside would cut the path short in calls that read up to the terminator,
    // and so name another file.
    if (cp932.empty() || cp932.find('\0') != std::string_view::npos || cp932.size() > INT_MAX) {
        errno = cp932.empty() ? ENOENT : EINVAL;
        return {};
    }
    const int length = static_cast<int>(cp932.size());
    // The first call only measures. The strict flag makes bytes that are no CP932 text fail here
    // instead of turning into substitute characters.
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
    std::wstring named = wide;
    if (const TNameFault fault = MakeWindowsNames(named); fault != TNameFault::None) {
        errno = fault == TNameFault::TooLong ? ENAMETOOLONG : EINVAL;
        return {};
    }
    // Resolves "." and "..", turns every "/" into "\", and puts a relative path below the
    // current folder, which a prefixed path no longer does by itself.
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFullPathNameW(named.c_str(), static_cast<DWORD>(full.size()),
                                           full.data(), nullptr);
        if (n == 0) {
            FailWithLastError();
            return {};
        }
        // On success the count leaves out the terminator, but when the buffer is too small it
        // includes it. A result of 300 characters first answers 301; the buffer grows to that, and
        // the next round answers 300, which is below 301 and ends the loop.
        if (n < full.size()) {
            full.resize(n);
            break;
        }
        full.resize(n);
    }
    // A network path trades its two leading backslashes for the prefix: "\\srv\pub\a" becomes
    // "\\?\UNC\srv\pub\a".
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
    // Without the npos test, server + 1 would wrap to 0 and search from the start.
    // "\\?\UNC\srv\pub\a" gives 16, just past the share's delimiter.
    const std::size_t share = server == std::wstring::npos ? server : path.find(L'\\', server + 1);
    return share == std::wstring::npos ? path.size() : share + 1;
}

std::wstring WithoutLongPrefix(const std::wstring& path) {
    // Tested first because this prefix begins with the shorter one, which would leave
    // "UNC\srv\pub".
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
    // Empty text, text too long for an int and a failed conversion all come back as an empty
    // string, with errno left alone.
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
    // This is how the strict conversion in WidePath reports bytes that are no CP932 text.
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
        // Any code without a case reads as a device error, so a code whose meaning matters to a
        // caller needs its own case.
        return EIO;
    }
}

bool FailWithLastError() {
    // Call this straight after the failing call, since another system call in between may replace
    // the last error.
    errno = ErrnoFromWindowsError(::GetLastError());
    return false;
}
