#pragma once

#include <string>
#include <string_view>

// File-system calls taking CP932 paths. None of them throws: failures are answered by false.
// After a failed ReadWholeFile or WriteWholeFileAtomic, errno tells why.

// The platform's path delimiter ('/' here, '\' on Windows).
inline constexpr char PathDelim = '/';

// The path with the delimiter appended unless its last character already is one.
std::string IncludeTrailingPathDelimiter(std::string_view path);
// The same in place, for a path buffer kept from call to call.
void AddTrailingPathDelimiter(std::string& path);
// The folder part of a path, ending in the delimiter ("" when the path holds none).
std::string ExtractFilePath(std::string_view path);
// The name part of a path (after the last delimiter).
std::string ExtractFileName(std::string_view path);

bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);
// Creates the folder together with every missing parent; true when it exists afterwards.
bool ForceDirectories(std::string_view path);
// Moves a file; fails rather than replacing an existing target.
bool RenameFile(std::string_view from, std::string_view to);
bool DeleteFile(std::string_view path);
// The file's bytes, unchanged. False when it cannot be opened or read.
bool ReadWholeFile(std::string_view path, std::string& bytes);
// Writes the bytes to a temporary file in the same folder and renames it over the target, so a
// failed write leaves the previous content in place. It keeps what the file is, as careful
// editors do: a file the user may not write (its mode, or its folder's) is refused; a symbolic
// link is saved through, its target replaced (or created, when dangling) and the link kept;
// mode, owner and group are kept where the process may set them; a file with other hard links,
// or whose owner or group a new file could not take, is rewritten in place after its old bytes
// went to a safety file beside it (removed again once the file holds new or old bytes whole).
bool WriteWholeFileAtomic(std::string_view path, std::string_view bytes);
