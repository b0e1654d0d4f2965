#include "docs/text_files.h"

#include "docs/blocks.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "text/byte_scan.h"

#include <algorithm>
#include <exception>

namespace {

constexpr std::string_view KeyTag = "\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t";

// Replaces the extension of a bare file name by ".bak". A leading dot belongs to the name
// (".profile" keeps it), so such a name only gains the extension.
std::string BackupName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    const std::string_view stem =
        dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
    return std::string(stem) + ".bak";
}

} // namespace

namespace {

void AppendFileText(std::string& out, std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] != '\0') {
        const std::size_t stop = std::min(LineStopBytes.Find(text, pos), text.size());
        out.append(text.substr(pos, stop - pos)).append("\r\n");
        pos = stop;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
}

bool IsFileText(std::string_view text) {
    return text.empty() || (text.ends_with("\r\n") && HasOnlyCrLfBreaks(text));
}

} // namespace

// Pages are checked on every save, so each kind of stop byte is looked for with memchr, which
// jumps over the long runs between line breaks, instead of testing every byte against the set.
bool HasOnlyCrLfBreaks(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        return false;
    for (std::size_t at = text.find('\r'); at != std::string_view::npos;
         at = text.find('\r', at + 1)) {
        if (at + 1 >= text.size() || text[at + 1] != '\n')
            return false;
    }
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1)) {
        if (at == 0 || text[at - 1] != '\r')
            return false;
    }
    return true;
}

std::string ToFileText(std::string_view text) {
    std::string out;
    // Exact for texts that already break with CR LF, the usual case.
    out.reserve(text.size() + 2);
    AppendFileText(out, text);
    return out;
}

std::string_view FileTextOf(std::string_view text, std::string& scratch) {
    if (IsFileText(text))
        return text;
    scratch.clear();
    AppendFileText(scratch, text);
    return scratch;
}

std::string LoadTextFile(std::string_view fileName) {
    try {
        std::string bytes;
        if (!ReadWholeFile(fileName, bytes))
            return std::string(FileLoadErrorMarker);
        return ToFileText(bytes);
    } catch (const std::exception&) {
        return std::string(FileLoadErrorMarker);
    }
}

bool SaveTextFile(std::string_view fileName, std::string_view text) {
    std::string scratch;
    return SaveTextFile(fileName, text, scratch);
}

bool SaveTextFile(std::string_view fileName, std::string_view text, std::string& scratch) {
    try {
        return WriteWholeFileAtomic(fileName, FileTextOf(text, scratch));
    } catch (const std::exception&) {
        return false;
    }
}

bool SavePageText(std::string_view fileName, std::string_view text, std::string& scratch) {
    try {
        return WritePageFile(fileName, FileTextOf(text, scratch));
    } catch (const std::exception&) {
        return false;
    }
}

bool SavePageFileText(std::string_view fileName, std::string_view bytes) {
    try {
        return WritePageFile(fileName, bytes);
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

TKeyedFile KeyedFileOf(std::string text, std::string_view expectedKey) {
    const std::size_t before = text.size();
    TKeyedFile result;
    const std::string key = ExtractBlock(text, KeyTag, true);
    // A cut always removes the tags, so an unchanged length means the file has no key block;
    // that must not match an empty expected key.
    const bool keyFound = text.size() != before;
    result.Contents = ExtractBlock(text, ContentsTag, true);
    result.KeyMatched = keyFound && key == expectedKey;
    return result;
}

} // namespace

TKeyedFile ReadKeyedFile(std::string_view fileName, std::string_view expectedKey) {
    return KeyedFileOf(LoadTextFile(fileName), expectedKey);
}

TKeyedFile ParseKeyedFile(std::string_view bytes, std::string_view expectedKey) {
    return KeyedFileOf(ToFileText(bytes), expectedKey);
}

bool WriteKeyedFile(std::string_view fileName, std::string_view contents, std::string_view key) {
    return SaveTextFile(fileName, WrapBlock(KeyTag, key) + WrapBlock(ContentsTag, contents));
}

bool BackupFile(std::string_view fileName) {
    try {
        const std::string backup = ExtractFilePath(fileName) + FormatBackupStamp(LocalNow()) +
                                   BackupName(ExtractFileName(fileName));
        return RenameFile(fileName, backup);
    } catch (const std::exception&) {
        return false;
    }
}
