#pragma once

// How a CP932 path reaches the wide calls of Windows, and how their failures reach errno; not
// for use outside src/platform.

#include "platform/folder_names.h"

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

// What Windows makes of one name of a file or a folder, as it stands (a folder's name without the
// dots and spaces it ends in): the fault that keeps Windows from giving it to a file, or None.
TNameFault WindowsNameFault(std::wstring_view name);

// What Windows makes of the names of a path, in place: the one rule every path meets before the
// long-path prefix, which turns Windows's own reading of names off, is put in front of it. Each
// name loses the dots and spaces it ends in, every name and not the last one alone, as Windows
// names a folder made on its own: a folder that "dot." and "dot" name alike is one folder, however
// deep. The root ("C:\", "C:", "\\server\share\", "\"), "." and ".." stay as they are, and
// so does a path already in the "\\?\" or "\\.\" form, which asks for its names as typed.
// Answers the fault of the first name Windows cannot give a file (the name as typed in
// faultyName, the path unchanged from there on), or None; trimmed tells whether a name lost
// anything.
TNameFault MakeWindowsNames(std::wstring& path, std::wstring* faultyName = nullptr,
                            bool* trimmed = nullptr);

// The absolute form of the path with the prefix that lifts the length limit of 260 characters
// ("\\?\", or "\\?\UNC\" for "\\server\share"). Empty, with errno set, when it cannot be made.
std::wstring LongPath(std::string_view cp932);
// The same for a path already wide. Both take the names as MakeWindowsNames makes them; a name at
// fault never reaches the system, where the prefix would let it become a folder named like a
// device: empty, with errno EINVAL (ENAMETOOLONG for a name too long), the system's own reasons.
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
