#pragma once

#include "ui/file_name_mark.h"

#include <QString>
#include <QUrl>
#include <filesystem>
#include <string_view>

// Where a file's name meets Qt. Names are the file system's own (bytes here, UTF-16 on
// Windows) and never pass through CP932. Qt holds a name as a QString: on Windows that is the
// name itself; elsewhere Qt decodes a name's bytes as UTF-8 (the locale's encoding), so a name
// whose bytes are no UTF-8 (one in CP932 bytes, as old archives unpack) shows with replacement
// characters and cannot come back from a QString. A dropped file's URL keeps such bytes
// percent-encoded, so a drop still names the file.

// The name as the user reads it, in a box, a menu or the title.
QString PathToQString(const std::filesystem::path& path);
// The name a dialog or a field gave; see above for what Qt cannot carry.
std::filesystem::path PathOfQString(const QString& text);
// The local file a URL names (a drop), its bytes as they were, or empty when it names none.
std::filesystem::path PathOfLocalUrl(const QUrl& url);
// A CP932 text with each FileNameMark replaced by the next of the names, as the user reads
// them; a mark past the last name stays empty.
QString TextWithFileNames(std::string_view text, const TFileNames& fileNames);
