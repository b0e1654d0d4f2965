#include "docs/text_files.h"

#include "docs/blocks.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "text/byte_scan.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <optional>
#include <thread>

namespace {

constexpr std::string_view KeyTag = "\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t";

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

// Pages are checked on every save and set files on every open. Every CR needs an LF right behind
// it and every LF a CR right before it, so the breaks are right exactly when of each two
// neighbouring bytes the first is a CR just when the second is an LF. That test has no branch
// per byte, so the compiler makes it take many bytes at a time, where stopping at every line
// break cost more than reading the file; a chunk at a time, so that a wrong text stops early.
bool HasOnlyCrLfBreaks(std::string_view text) {
    if (text.empty())
        return true;
    if (text.front() == '\n' || text.back() == '\r' || text.back() == '\0')
        return false;
    constexpr std::size_t Chunk = 4096;
    const char* bytes = text.data();
    const std::size_t pairs = text.size() - 1;
    for (std::size_t begin = 0; begin < pairs; begin += Chunk) {
        const std::size_t end = std::min(begin + Chunk, pairs);
        unsigned char wrong = 0;
        for (std::size_t i = begin; i < end; ++i) {
            wrong |= static_cast<unsigned char>((bytes[i] == '\r') != (bytes[i + 1] == '\n')) |
                     static_cast<unsigned char>(bytes[i] == '\0');
        }
        if (wrong != 0)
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

std::string LoadTextFile(const std::filesystem::path& fileName) {
    try {
        std::string bytes;
        if (!ReadWholeFile(fileName, bytes))
            return std::string(FileLoadErrorMarker);
        return ToFileText(bytes);
    } catch (const std::exception&) {
        return std::string(FileLoadErrorMarker);
    }
}

std::string_view LoadTextFile(const std::filesystem::path& fileName, std::string& bytes,
                              std::string& scratch) {
    try {
        if (!ReadWholeFile(fileName, bytes))
            return FileLoadErrorMarker;
        return FileTextOf(bytes, scratch);
    } catch (const std::exception&) {
        return FileLoadErrorMarker;
    }
}

bool SaveTextFile(const std::filesystem::path& fileName, std::string_view text) {
    std::string scratch;
    return SaveTextFile(fileName, text, scratch);
}

bool SaveTextFile(const std::filesystem::path& fileName, std::string_view text,
                  std::string& scratch) {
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

TKeyedView KeyedViewOf(std::string_view fileText, std::string_view expectedKey,
                       std::string& scratch) {
    const std::optional<TBlockSpan> key = FindBlock(fileText, OpenTag(KeyTag), CloseTag(KeyTag));
    // The contents block is looked for in what is left once the key block is cut out: the rest
    // of the text as it is when the key block stands first, as written.
    std::string_view rest = fileText;
    if (key && key->Begin == 0) {
        rest.remove_prefix(key->End);
    } else if (key) {
        scratch.assign(fileText.substr(0, key->Begin)).append(fileText.substr(key->End));
        rest = scratch;
    }
    const std::optional<TBlockSpan> contents =
        FindBlock(rest, OpenTag(ContentsTag), CloseTag(ContentsTag));
    // A file without a key block must not match an empty expected key.
    return {key && key->Data == expectedKey, contents ? contents->Data : std::string_view()};
}

namespace {

TKeyedFile KeyedFileOf(std::string_view fileText, std::string_view expectedKey) {
    std::string scratch;
    const TKeyedView view = KeyedViewOf(fileText, expectedKey, scratch);
    return {view.KeyMatched, std::string(view.Contents)};
}

} // namespace

TKeyedFile ReadKeyedFile(const std::filesystem::path& fileName, std::string_view expectedKey) {
    std::string bytes;
    std::string scratch;
    return KeyedFileOf(LoadTextFile(fileName, bytes, scratch), expectedKey);
}

TKeyedFile ParseKeyedFile(std::string_view bytes, std::string_view expectedKey) {
    std::string scratch;
    return KeyedFileOf(FileTextOf(bytes, scratch), expectedKey);
}

bool WriteKeyedFile(const std::filesystem::path& fileName, std::string_view contents,
                    std::string_view key) {
    return SaveTextFile(fileName, WrapBlock(KeyTag, key) + WrapBlock(ContentsTag, contents));
}

bool BackupFile(const std::filesystem::path& fileName, std::filesystem::path* backupName) {
    // Two files moved aside within one millisecond would want the same name, and a backup never
    // replaces another: the later one takes the stamp of a later millisecond.
    constexpr int Attempts = 20;
    try {
        for (int attempt = 1;; ++attempt) {
            // The extension gives way to ".bak"; a leading dot belongs to the name (".profile"
            // keeps it), so such a name only gains the extension.
            std::filesystem::path name(FormatBackupStamp(LocalNow()));
            name += fileName.filename().stem();
            name += ".bak";
            const std::filesystem::path backup = fileName.parent_path() / name;
            if (backupName != nullptr)
                *backupName = backup;
            if (RenameFile(fileName, backup))
                return true;
            if (errno != EEXIST || attempt == Attempts)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    } catch (const std::exception&) {
        return false;
    }
}
