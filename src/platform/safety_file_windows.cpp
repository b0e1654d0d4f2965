// A file is never rewritten in place here: every save puts a whole new file in place (see
// atomic_write_windows.cpp), so no save makes a journal. A safety file or a journal beside the
// document can still be met, left by a copy of the system elsewhere on a shared folder, and is
// then told and given back as there.

#include "platform/safety_file.h"

#include "platform/files.h"
#include "platform/save_journal.h"
#include "platform/wide_path.h"

#include <cerrno>

namespace {

// The safety file's name, whether or not one waits.
std::filesystem::path SafetyName(const std::filesystem::path& path) {
    const std::wstring full = LongNativePath(path);
    if (full.empty())
        return {};
    const std::filesystem::path document(WithoutLongPrefix(full));
    return document.parent_path() / (L".~" + document.filename().native() + L".old");
}

// The version a waiting safety file or journal gives back; false when none waits for the
// document as it is.
bool PendingVersion(const std::filesystem::path& path, std::filesystem::path& safety,
                    std::string& whole) {
    safety = SafetyName(path);
    std::string bytes;
    if (safety.empty() || !FileExists(safety) || !ReadWholeFile(safety, bytes))
        return false;
    write_io::TJournal journal;
    if (!write_io::ParseJournal(bytes, journal)) {
        whole = std::move(bytes);
        return true;
    }
    std::string content;
    if (!ReadWholeFile(path, content) ||
        write_io::MatchJournal(content, journal) != write_io::TJournalMatch::Cut)
        return false;
    whole = std::move(journal.Whole);
    return true;
}

} // namespace

std::filesystem::path SafetyFilePath(const std::filesystem::path& path) {
    std::filesystem::path safety;
    std::string whole;
    return PendingVersion(path, safety, whole) ? safety : std::filesystem::path();
}

bool HasSafetyFile(const std::filesystem::path& path) {
    std::filesystem::path safety;
    std::string whole;
    return PendingVersion(path, safety, whole);
}

bool RestoreSafetyFile(const std::filesystem::path& path) {
    std::filesystem::path safety;
    std::string whole;
    if (!PendingVersion(path, safety, whole)) {
        errno = ENOENT;
        return false;
    }
    // The safety file stays until the document holds its version again, on the disk.
    return WriteWholeFileAtomic(path, whole) && DeleteFile(safety);
}
