#include "platform/files.h"

#include "platform/cp932.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The file system speaks UTF-8 here; the conversion is lossless for any CP932 byte string, so
// every name a user can type reaches the same file again.
std::string NativePath(std::string_view path) {
    return Cp932ToUtf8(path);
}

// A zero byte would cut the name short on its way to the system and name another file.
bool Usable(std::string_view path) {
    return !path.empty() && path.find('\0') == std::string_view::npos;
}

// Byte offset just past the last delimiter that starts a character, or 0. The walk follows the
// conversion to file-system names, so it splits a path where the file system will.
std::size_t NameStart(std::string_view path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size();) {
        if (path[i] == PathDelim) {
            start = i + 1;
            ++i;
        } else {
            const bool pair = IsLeadByte(path[i]) && i + 1 < path.size() &&
                              IsTrailByteValue(static_cast<unsigned char>(path[i + 1]));
            i += pair ? 2 : 1;
        }
    }
    return start;
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The mode a newly created file gets; umask can only be read by setting it, so once.
mode_t NewFileMode() {
    static const mode_t mode = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

std::string TempNameFor(const std::string& nativePath) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = nativePath.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : nativePath.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? nativePath : nativePath.substr(slash + 1);
    return folder + ".~" + name + "." + std::to_string(::getpid()) + "." +
           std::to_string(counter.fetch_add(1)) + ".tmp";
}

// Answers false for a path no file can have, with errno saying why, as a failed call would.
bool Unusable(std::string_view path) {
    errno = path.empty() ? ENOENT : EINVAL;
    return false;
}

} // namespace

std::string IncludeTrailingPathDelimiter(std::string_view path) {
    std::string result(path);
    if (result.empty() || NameStart(result) != result.size())
        result += PathDelim;
    return result;
}

std::string ExtractFilePath(std::string_view path) {
    return std::string(path.substr(0, NameStart(path)));
}

std::string ExtractFileName(std::string_view path) {
    return std::string(path.substr(NameStart(path)));
}

bool FileExists(std::string_view path) {
    struct stat st {};
    return Usable(path) && ::stat(NativePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(std::string_view path) {
    struct stat st {};
    return Usable(path) && ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(std::string_view path) {
    if (!Usable(path))
        return false;
    std::error_code ec;
    const fs::path native(NativePath(path));
    fs::create_directories(native, ec);
    return fs::is_directory(native, ec);
}

bool RenameFile(std::string_view from, std::string_view to) {
    if (!Usable(from) || !Usable(to))
        return false;
    const std::string src = NativePath(from);
    const std::string dst = NativePath(to);
    if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace flag: check first, accepting the small race.
    struct stat st {};
    if (::lstat(dst.c_str(), &st) == 0)
        return false;
    return ::rename(src.c_str(), dst.c_str()) == 0;
}

bool DeleteFile(std::string_view path) {
    return Usable(path) && ::unlink(NativePath(path).c_str()) == 0;
}

bool ReadWholeFile(std::string_view path, std::string& bytes) {
    bytes.clear();
    if (!Usable(path))
        return Unusable(path);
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

bool WriteWholeFileAtomic(std::string_view path, std::string_view bytes) {
    if (!Usable(path))
        return Unusable(path);
    const std::string target = NativePath(path);
    // A file that is not there yet has no content to lose: it is written in place, and a failed
    // write removes what it left. Only replacing a file needs the detour through a temporary
    // file, which costs a run that writes thousands of new pages a good part of its time.
    const int direct = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (direct >= 0) {
        int error = WriteAll(direct, bytes) ? 0 : errno;
        if (::close(direct) != 0 && error == 0)
            error = errno;
        if (error == 0)
            return true;
        ::unlink(target.c_str());
        errno = error;
        return false;
    }
    if (errno != EEXIST)
        return false;
    const std::string temp = TempNameFor(target);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // A replaced file keeps the permissions the user gave it.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        (st.st_mode & 07777) != NewFileMode())
        ::fchmod(fd, st.st_mode & 07777);
    int error = WriteAll(fd, bytes) ? 0 : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        errno = error;
        return false;
    }
    return true;
}
