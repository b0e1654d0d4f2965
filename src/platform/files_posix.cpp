#include "platform/files.h"

#include "platform/native_path.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

bool FileExists(std::string_view path) {
    struct stat st {};
    return UsablePath(path) && ::stat(NativePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsSymbolicLink(std::string_view path) {
    struct stat st {};
    return UsablePath(path) && ::lstat(NativePath(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool DirectoryExists(std::string_view path) {
    struct stat st {};
    return UsablePath(path) && ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(std::string_view path) {
    if (!UsablePath(path))
        return false;
    std::error_code ec;
    const fs::path native(NativePath(path));
    fs::create_directories(native, ec);
    // The look afterwards must not put its own errno in place of why the folder was not made.
    const int reason = ec ? ec.value() : ENOTDIR;
    std::error_code look;
    if (fs::is_directory(native, look))
        return true;
    errno = reason;
    return false;
}

bool RenameFile(std::string_view from, std::string_view to) {
    if (!UsablePath(from) || !UsablePath(to))
        return false;
    const std::string src = NativePath(from);
    const std::string dst = NativePath(to);
    if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace flag: check first, accepting the small race.
    struct stat st {};
    if (::lstat(dst.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(src.c_str(), dst.c_str()) == 0;
}

bool DeleteFile(std::string_view path) {
    return UsablePath(path) && ::unlink(NativePath(path).c_str()) == 0;
}

bool ReadWholeFile(std::string_view path, std::string& bytes) {
    bytes.clear();
    if (!UsablePath(path))
        return UnusablePath(path);
    const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (error != 0) {
        bytes.clear();
        errno = error;
    }
    return error == 0;
}
