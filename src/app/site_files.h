#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Which files the window opens how, by extension ignoring letter case.

// ".vqk": a set file; anything else opened or saved is a plain site list.
bool IsSetFileName(const std::filesystem::path& path);
// A drop loads only ".txt", ".dat" and ".vqk".
bool IsDroppableFileName(const std::filesystem::path& path);

// Box texts that name files hold FileNameMark (message_boxes.h) where the box puts each name, as
// the file system spells it; the caller hands the names to the box.

// The error box texts for a plain site-list file: what failed, the file on a line of its own
// (a long path wraps there rather than inside the sentence), and the reason of the errno value.
std::string OpenFailedMessage(int errorNumber);
std::string SaveFailedMessage(int errorNumber);

// The error box of a set file that was not saved: the fixed sentence, the file, then why: the
// refusal of data that would not read back as it is, or else the reason of the errno value.
std::string SetFileSaveFailedMessage(std::string_view refusal, int errorNumber);

// The question at the open of a file whose last save was cut off, leaving its old bytes in a
// safety file beside it (names: the file, then the safety file); and the error box when putting
// them back failed (names: the safety file).
std::string SafetyFileQuestion();
std::string SafetyRestoreFailedMessage(int errorNumber);

struct TFileRead;
struct TSetFileSalvage;

// The question when a set file is damaged: which file (names: the file), what is broken and
// where, what could be read, and whether to open that as a new untitled document.
std::string DamagedSetFileQuestion(const TSetFileSalvage& salvage);
// The templates a set file names that the library lacks, one "kind：name" line each (CP932);
// the box that tells them on open, and the error that stops a run on them.
std::string MissingTemplatesMessage(std::string_view lines);
std::string MissingTemplatesForRunMessage(std::string_view lines);

// Told after a UTF-8 site list was opened and converted to CP932: that it was, and the lines
// where a character CP932 has no form for became "?" (the first 20 of them).
std::string Utf8ConvertedMessage(const std::vector<int>& lossyLines);
