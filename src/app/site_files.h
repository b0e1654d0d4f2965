#pragma once

#include <string>
#include <string_view>
#include <vector>

// Which files the window opens how, by extension ignoring letter case.

// ".vqk": a set file; anything else opened or saved is a plain site list.
bool IsSetFileName(std::string_view path);
// A drop loads only ".txt", ".dat" and ".vqk".
bool IsDroppableFileName(std::string_view path);

// The error box texts for a plain site-list file: what failed, the file on a line of its own
// (a long path wraps there rather than inside the sentence), and the reason of the errno value.
std::string OpenFailedMessage(std::string_view path, int errorNumber);
std::string SaveFailedMessage(std::string_view path, int errorNumber);

// The error box of a set file that was not saved: the fixed sentence, then why: the refusal of
// data that would not read back as it is, or else the reason of the errno value.
std::string SetFileSaveFailedMessage(std::string_view refusal, int errorNumber);

// The question at the open of a file whose last save was cut off, leaving its old bytes in a
// safety file beside it; and the error box when putting them back failed.
std::string SafetyFileQuestion(std::string_view path, std::string_view safetyPath);
std::string SafetyRestoreFailedMessage(std::string_view safetyPath, int errorNumber);

struct TFileRead;
struct TSetFileSalvage;

// The question when a set file is damaged: which file, what is broken and where, what could be
// read, and whether to open that as a new untitled document.
std::string DamagedSetFileQuestion(std::string_view path, const TSetFileSalvage& salvage);
// The templates a set file names that the library lacks, one "kind：name" line each (CP932);
// the box that tells them on open, and the error that stops a run on them.
std::string MissingTemplatesMessage(std::string_view lines);
std::string MissingTemplatesForRunMessage(std::string_view lines);

// Told after a UTF-8 site list was opened and converted to CP932: that it was, and the lines
// where a character CP932 has no form for became "?" (the first 20 of them).
std::string Utf8ConvertedMessage(const std::vector<int>& lossyLines);
