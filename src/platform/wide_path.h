#pragma once

// How a CP932 path reaches the wide calls of Windows, and how their failures reach errno; not
// for use outside src/platform.

#include <filesystem>
#include <string>
#include <string_view>
#include <windows.h>

// <windows.h> names DeleteFile a macro, which would rename the one of files.h.
#undef DeleteFile

// The path in UTF-16 through the code page's own table (never the process's code page, which
// may be another). Empty, with errno set, for bytes that are no CP932 text or a path no file can
// have.
std::wstring WidePath(std::string_view cp932);

// The absolute form of the path with the prefix that lifts the length limit of 260 characters
// ("\\?\", or "\\?\UNC\" for "\\server\share"). Empty, with errno set, when it cannot be made.
std::wstring LongPath(std::string_view cp932);
// The same for a path already wide.
std::wstring LongWidePath(const std::wstring& wide);
// The same for a file-system name; empty, with errno set, for a name no file can have.
std::wstring LongNativePath(const std::filesystem::path& path);

// A wide text in CP932; a character the code page lacks becomes "?", which no file name holds,
// never a look-alike that could name another file.
std::string NarrowText(std::wstring_view wide);

// Where the root of a prefixed path ends: after "\\?\C:\" or "\\?\UNC\server\share\"; a
// folder is never cut shorter than that.
std::size_t RootLength(const std::wstring& path);

// The path as a person reads it: the long-path prefix taken off.
std::wstring WithoutLongPrefix(const std::wstring& path);

// The errno value that says what a Windows error code says.
int ErrnoFromWindowsError(DWORD error);

// Sets errno from GetLastError and answers false.
bool FailWithLastError();
