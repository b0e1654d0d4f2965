// A file is never rewritten in place here: every save puts a whole new file in place (see
// atomic_write_windows.cpp), so no save makes a safety file. One can still be met, left by a
// copy of the system elsewhere on a shared folder, and is then told and given back as there.

#include "platform/safety_file.h"

#include "platform/files.h"
#include "platform/wide_path.h"

#include <cerrno>

std::filesystem::path SafetyFilePath(const std::filesystem::path& path) {
    const std::wstring full = LongNativePath(path);
    if (full.empty())
        return {};
    const std::filesystem::path document(WithoutLongPrefix(full));
    return document.parent_path() / (L".~" + document.filename().native() + L".old");
}

bool HasSafetyFile(const std::filesystem::path& path) {
    const std::filesystem::path safety = SafetyFilePath(path);
    return !safety.empty() && FileExists(safety);
}

bool RestoreSafetyFile(const std::filesystem::path& path) {
    const std::filesystem::path safety = SafetyFilePath(path);
    if (safety.empty())
        return false;
    std::string bytes;
    if (!ReadWholeFile(safety, bytes))
        return false;
    // The safety file stays until the document holds its bytes again, on the disk.
    return WriteWholeFileAtomic(path, bytes) && DeleteFile(safety);
}
