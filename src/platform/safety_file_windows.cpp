// A file is never rewritten in place here: every save puts a whole new file in place (see
// atomic_write_windows.cpp), so no save makes a safety file. One can still be met, left by a
// copy of the system elsewhere on a shared folder, and is then told and given back as there.

#include "platform/safety_file.h"

#include "platform/files.h"
#include "platform/wide_path.h"

#include <cerrno>

std::string SafetyFilePath(std::string_view path) {
    const std::wstring full = LongPath(path);
    if (full.empty())
        return {};
    const std::string document = NarrowText(WithoutLongPrefix(full));
    std::string safety = ExtractFilePath(document);
    return safety.append(".~").append(ExtractFileName(document)).append(".old");
}

bool HasSafetyFile(std::string_view path) {
    const std::string safety = SafetyFilePath(path);
    return !safety.empty() && FileExists(safety);
}

bool RestoreSafetyFile(std::string_view path) {
    const std::string safety = SafetyFilePath(path);
    if (safety.empty())
        return false;
    std::string bytes;
    if (!ReadWholeFile(safety, bytes))
        return false;
    // The safety file stays until the document holds its bytes again, on the disk.
    return WriteWholeFileAtomic(path, bytes) && DeleteFile(safety);
}
