#pragma once

#include "platform/files.h"

#include <string>
#include <string_view>

// How a folder name typed into a site list is read here, from its text alone.

// True when the character at the offset, which must start a character, separates the parts of a
// path: '/' here; on Windows '\' too, which is also the trail byte of some double-byte
// characters, hence the boundary.
// Inline: path walks ask it of every byte.
inline bool IsPathDelimiterAt(std::string_view path, std::size_t offset) {
    const char c = path[offset];
    return c == '/' || c == PathDelim;
}

// True when the path does not depend on the current folder.
bool IsAbsolutePath(std::string_view path);

// Whether a path depends on the current folder, and how.
enum class TFolderAnchor {
    Absolute,
    // Below the current folder.
    Relative,
    // On Windows, "\out": from the root of the current folder's drive.
    DriveRoot,
    // On Windows, "D:out": below the folder that is current on that drive.
    DriveFolder,
};
TFolderAnchor FolderAnchorOf(std::string_view path);

// Why a name cannot be given to a file or a folder; only Windows refuses names so.
enum class TNameFault {
    None,
    // Nothing but dots and spaces, other than "." and "..": Windows drops them all.
    DotsAndSpaces,
    // One of < > : " | ? * or a control character.
    Character,
    // More than 255 UTF-16 units.
    TooLong,
    // CON, PRN, AUX, NUL, COM1 to COM9 or LPT1 to LPT9, with an extension or without: a device
    // of Windows, in whatever folder it is named.
    DeviceName,
};

// What the system makes of the names of a path (CP932) a site list names, from its text alone.
struct TPathNames {
    TNameFault Fault = TNameFault::None;
    // The first name at fault, as typed (CP932).
    std::string FaultyName;
    // A name loses the dots and spaces it ends in: the path names a folder spelled otherwise.
    bool Trimmed = false;
};
// On Windows what every call that takes the path makes of it (see wide_path.h); elsewhere a name
// is what it is.
TPathNames SystemPathNames(std::string_view path);
// The same for the name of a file (CP932) as it stands, with nothing trimmed: a page's name.
TNameFault SystemFileNameFault(std::string_view name);

// Appends the form in which two names of one folder look alike as far as their text can tell:
// "." parts dropped, a run of delimiters made one, no delimiter at the end ("/" stays "/").
// ".." parts stay, as behind a link they lead elsewhere than the text suggests.
void AppendFolderKey(std::string& key, std::string_view folder);
// True when AppendFolderKey would give the folder back as it is, as it does for nearly every
// folder of a list; false for "/", "." and the empty folder, which are left to it.
bool IsFolderKey(std::string_view folder);

// Whether two folder keys name one folder, as far as their text can tell, and a hash that agrees
// with it: on Windows names that differ in letter case only are one folder.
bool SameFolderKey(std::string_view a, std::string_view b);
std::size_t HashFolderKey(std::string_view key);

// The process's current folder (CP932), ending in the delimiter; empty when it cannot be told.
std::string CurrentFolder();
