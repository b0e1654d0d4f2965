#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Returned by LoadTextFile for a file that cannot be read.
inline constexpr std::string_view FileLoadErrorMarker = "#FileLoadError#";

// Files are known by the file system's own names; only pages, named by their site list, are
// CP932 paths.

// The file's lines, each followed by CR LF, or the marker.
std::string LoadTextFile(const std::filesystem::path& fileName);
// The same text in the caller's buffers: the file's bytes themselves when they already are that
// text, as files written here are, else the text built in scratch; the marker when unreadable.
std::string_view LoadTextFile(const std::filesystem::path& fileName, std::string& bytes,
                              std::string& scratch);

// Writes every line of the text followed by CR LF (a line ends at CR LF, lone CR or lone LF; a
// zero byte ends the text), as a user's document: atomic and durable (WriteWholeFileAtomic), so
// on failure the old content stays.
bool SaveTextFile(const std::filesystem::path& fileName, std::string_view text);
// The same with a buffer of the caller's for the file's bytes, kept from call to call.
bool SaveTextFile(const std::filesystem::path& fileName, std::string_view text,
                  std::string& scratch);

// A generated page, in the same form, written as pages are (WritePageFile): no syncs, never
// through a link at its own path.
bool SavePageText(std::string_view fileName, std::string_view text, std::string& scratch);
// The same for bytes that are already what SavePageText would write for them (FileTextOf gives
// them back unchanged), written as they are without looking at them again.
bool SavePageFileText(std::string_view fileName, std::string_view bytes);

// True when the text holds no zero byte and its every CR and LF stand in CR LF pairs. Texts
// put together from such pieces keep the pairs, so a builder can know its result's form from
// its parts: with the last line ended, such a text is its own file text.
bool HasOnlyCrLfBreaks(std::string_view text);

// The bytes SaveTextFile writes for a text.
std::string ToFileText(std::string_view text);
// The same bytes: the text itself when it already has them (every line ends in CR LF, no
// lone CR or LF, no zero byte), as pages usually do, else built in scratch.
std::string_view FileTextOf(std::string_view text, std::string& scratch);

// The tag of a keyed text file's contents block, whose close tag no contents may hold.
inline constexpr std::string_view ContentsTag = "\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t";

struct TKeyedFile {
    bool KeyMatched = false;
    std::string Contents;
};

TKeyedFile ReadKeyedFile(const std::filesystem::path& fileName, std::string_view expectedKey);
// The same for a file's bytes already read (standard input).
TKeyedFile ParseKeyedFile(std::string_view bytes, std::string_view expectedKey);

struct TKeyedView {
    bool KeyMatched = false;
    std::string_view Contents;
};

// The same as ParseKeyedFile for a file's text (as LoadTextFile gives it), as a view into the
// text, or into scratch (another buffer than the text's) when the key block does not stand
// first and what is around it has to be put together.
TKeyedView KeyedViewOf(std::string_view fileText, std::string_view expectedKey,
                       std::string& scratch);

bool WriteKeyedFile(const std::filesystem::path& fileName, std::string_view contents,
                    std::string_view key);

// Moves the file to "<folder><yyyymmddhhmmss_zzz_><name>.bak" in its own folder; when
// backupName is given it holds that name afterwards.
bool BackupFile(const std::filesystem::path& fileName, std::filesystem::path* backupName = nullptr);
