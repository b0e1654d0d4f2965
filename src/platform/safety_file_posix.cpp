#include "platform/safety_file.h"

#include "platform/files.h"
#include "platform/in_place.h"
#include "platform/native_path.h"
#include "platform/scratch_file.h"
#include "platform/write_io.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// The document as the writer reaches it: through every link, as the system resolves them.
std::string NativeDocument(const std::filesystem::path& path) {
    const std::string& native = path.native();
    char resolved[PATH_MAX];
    if (::realpath(native.c_str(), resolved) != nullptr)
        return resolved;
    return native;
}

} // namespace

std::filesystem::path SafetyFilePath(const std::filesystem::path& path) {
    if (!UsableName(path))
        return {};
    return write_io::SafetyName(NativeDocument(path));
}

bool HasSafetyFile(const std::filesystem::path& path) {
    if (!UsableName(path))
        return false;
    struct stat st {};
    return ::lstat(write_io::SafetyName(NativeDocument(path)).c_str(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

bool RestoreSafetyFile(const std::filesystem::path& path) {
    if (!UsableName(path))
        return UnusableName(path);
    const std::string document = NativeDocument(path);
    const std::string safety = write_io::SafetyName(document);
    std::string bytes;
    if (!ReadWholeFile(safety, bytes))
        return false;
    // The safety file stays whole until the document holds its bytes again, so the bytes go in
    // without a safety copy of what the document holds now; a document that is gone is made
    // anew.
    struct stat st {};
    const bool restored = ::lstat(document.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                              ? write_io::OverwriteInPlace(document, bytes)
                              : WriteWholeFileAtomic(document, bytes);
    return restored && write_io::Remove(safety) &&
           write_io::SyncFolder(write_io::OpenableFolder(safety));
}
