/*
 * Does the file calls through POSIX and std::filesystem, handing the system no path that
 * UsableName refuses. Failures come back as false with the reason left in errno, so the code takes
 * care that a later call does not overwrite it.
 */
#include "platform/files.h"

#include "platform/native_path.h"
#include "platform/write_io.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

fs::path Cp932Path(std::string_view cp932) {
    if (!UsablePath(cp932))
        return {};
    return fs::path(NativePath(cp932));
}

std::string Cp932OfPath(const fs::path& path) {
    return Utf8ToCp932(path.native());
}

// Links are followed, so a dangling one counts as missing; whatever exists and is no folder counts
// as a file, a device or pipe included.
bool FileExists(const fs::path& path) {
    struct stat st {};
    return UsableName(path) && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsSymbolicLink(const fs::path& path) {
    struct stat st {};
    return UsableName(path) && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool DirectoryExists(const fs::path& path) {
    struct stat st {};
    return UsableName(path) && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const fs::path& path) {
    if (!UsableName(path))
        return false;
    std::error_code ec;
    // The error code alone does not decide: the folder check below does, and ENOTDIR stands in
    // when no error was reported yet no folder is there.
    fs::create_directories(path, ec);
    // The look afterwards must not put its own errno in place of why the folder was not made.
    const int reason = ec ? ec.value() : ENOTDIR;
    std::error_code look;
    if (fs::is_directory(path, look))
        return true;
    errno = reason;
    return false;
}

bool RenameFile(const fs::path& from, const fs::path& to) {
    if (!UsableName(from) || !UsableName(to))
        return false;
    const char* const src = from.c_str();
    const char* const dst = to.c_str();
    if (::renameat2(AT_FDCWD, src, AT_FDCWD, dst, RENAME_NOREPLACE) == 0)
        return true;
    // These two errors can mean that the flag or the call is not supported; any other, such as
    // EEXIST for a taken name, is the final answer.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace flag: check first, accepting the small race.
    struct stat st {};
    // Being lstat, this finds a dangling link too, so its name counts as taken.
    if (::lstat(dst, &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(src, dst) == 0;
}

bool DeleteFile(const fs::path& path) {
    return UsableName(path) && ::unlink(path.c_str()) == 0;
}

bool ReadWholeFile(const fs::path& path, std::string& bytes) {
    bytes.clear();
    if (!UsableName(path))
        return UnusableName(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool read = write_io::ReadRest(fd, bytes);
    // Kept because close may change errno.
    const int error = errno;
    ::close(fd);
    if (!read) {
        bytes.clear();
        errno = error;
    }
    return read;
}
