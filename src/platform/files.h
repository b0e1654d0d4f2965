#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

// Where a message names a file, a text (CP932) holds this mark and the name travels beside it,
// as the file system spells it, to be put in its place by whoever shows the message: CP932 could
// not carry every name. A control byte, which no message holds, and never part of a double-byte
// character.
inline constexpr char FileNameMark = '\x1A';

// File-system calls. A file the user names (a dialog, a drop, the command line, the recent
// list) and the configuration files are known by the file system's own name, a path (bytes
// here, UTF-16 on Windows), which never passes through CP932: a name CP932 cannot spell still
// opens. Only what a site list names (its folders, the pages written there) is a CP932 text,
// and reaches these calls through Cp932Path. None of them throws: failures are answered by
// false. After a failed ReadWholeFile or WriteWholeFileAtomic, errno tells why.

// A CP932 path (a folder of a site list, a page) as the file system names it; lossless for
// every byte string. Empty for a text no file can have (empty, or holding a zero byte).
std::filesystem::path Cp932Path(std::string_view cp932);
// A file-system name as a CP932 text, for the rare name that becomes part of one (the running
// folder a site list may name): a character CP932 lacks becomes "?".
std::string Cp932OfPath(const std::filesystem::path& path);
// A file-system name as bytes a file or a pipe can carry, and back: the name's own bytes here,
// UTF-8 on Windows (what the command line arrives as, see command_line.h). Lossless for every
// name the system can give; empty for bytes that are no name.
std::string PathBytes(const std::filesystem::path& path);
std::filesystem::path PathOfBytes(std::string_view bytes);

// CP932 path texts. The platform's path delimiter ('/' here, '\' on Windows, where '/' is read as
// one as well).
#ifdef _WIN32
inline constexpr char PathDelim = '\\';
#else
inline constexpr char PathDelim = '/';
#endif

// Every '/' of the path spelled as the platform's delimiter, so that a path shown to a person
// reads one way: Windows takes both, but shows the backslash. No CP932 character has a '/' byte in
// it.
inline void UseNativeDelimiters(std::string& path) {
    if constexpr (PathDelim != '/')
        std::replace(path.begin(), path.end(), '/', PathDelim);
}

// The path with the delimiter appended unless its last character already is one.
std::string IncludeTrailingPathDelimiter(std::string_view path);
// The same in place, for a path buffer kept from call to call.
void AddTrailingPathDelimiter(std::string& path);
// The folder part of a path, ending in the delimiter ("" when the path holds none).
std::string ExtractFilePath(std::string_view path);
// The name part of a path (after the last delimiter).
std::string ExtractFileName(std::string_view path);

bool FileExists(const std::filesystem::path& path);
// Whether the path itself is a symbolic link (not what it points to).
bool IsSymbolicLink(const std::filesystem::path& path);
bool DirectoryExists(const std::filesystem::path& path);
// Creates the folder together with every missing parent; true when it exists afterwards.
bool ForceDirectories(const std::filesystem::path& path);
// Moves a file; fails rather than replacing an existing target.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);
bool DeleteFile(const std::filesystem::path& path);
// The file's bytes, unchanged. False when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes);
// Saves a user's document (a set file, a site list, the template file, the settings file): the
// bytes go to a new file in the same folder that takes the target's name in one rename, so a
// failed or killed save leaves the whole old file (or, for a first save, no file). The new
// bytes are on the disk before the rename and the rename before the answer: a failed sync is a
// failed save. No temporary file outlives its save: it is made without a name where the system
// allows, and a save removes the leftovers of earlier saves of the same target that were
// killed. It keeps what the file is, as careful editors do: a file the user may not write (its
// mode, or its folder's) is refused; a symbolic link is saved through, its target replaced (or
// created, when dangling) and the link kept; mode, owner and group are kept where the process
// may set them; a file with other hard links, or whose owner or group a new file could not
// take, is rewritten in place under an exclusive lock, after its last whole version went to a
// journal every name of the file finds (see safety_file.h). When the folder cannot be synced after
// the rename the answer is false although the new bytes already stand under the name. On Windows
// the new file is flushed and takes the name by ReplaceFileW, which keeps the old file's access
// list, creation time and attributes (a first save: a move written through); a file marked
// read-only is refused (EACCES); a link is saved through to an existing target only; nothing is
// rewritten in place, so no safety file is ever made.
bool WriteWholeFileAtomic(const std::filesystem::path& path, std::string_view bytes);
// Saves a generated page, named by its CP932 path, the same way without the syncs (a page can be
// made again; a run that wants its pages on the disk syncs their folders once at its end, see
// folder_sync.h). A new page too is written whole before it takes its name, so a run killed at
// any moment leaves each page absent, old or whole and new. A page with other hard links is
// replaced, not rewritten in place: the other names (a snapshot of an earlier run) keep their
// bytes. The temporary files a killed run left in a folder are removed by the next run that
// replaces a page there. A symbolic link standing at the page's own path is refused (ELOOP) and
// the file it points to left alone; links among the folders of the path are followed. On Windows
// any reparse point at the page's own path (a symbolic link, a junction) is refused so.
bool WritePageFile(std::string_view path, std::string_view bytes);
// Leftovers of killed runs among a folder's pages are swept once per folder and run: a run calls
// this first, so that a window kept open sweeps again in its next run.
void ForgetSweptPageFolders();
