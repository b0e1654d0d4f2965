#include "platform/write_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace write_io {

bool Fail(int error) {
    errno = error;
    return false;
}

bool Allowed(TWriteStep step, const std::string& path) {
    const int error = AnnounceWriteStep(step, path.c_str());
    return error == 0 || Fail(error);
}

bool WriteAll(int fd, std::string_view bytes, const std::string& path) {
    if (!Allowed(TWriteStep::Write, path))
        return false;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const auto allowed = static_cast<std::size_t>(TakeWriteAllowance(left));
        if (allowed == 0 && AtWriteCutPoint())
            ::raise(SIGKILL);
        const ssize_t n = ::write(fd, p, allowed);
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

bool OverwriteAll(int fd, std::string_view bytes, const std::string& path) {
    return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes, path) &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
}

bool ReadAll(int fd, std::string& bytes) {
    return ::lseek(fd, 0, SEEK_SET) == 0 && ReadRest(fd, bytes);
}

bool ReadRest(int fd, std::string& bytes) {
    // Straight into the string, with the room the file's length tells taken at once: a site
    // list may be a hundred megabytes, and a copy through a buffer costs as much as the read.
    // Past that room (a file that grew, a pipe) through a buffer, which also finds the end.
    struct stat st {};
    std::size_t length = bytes.size();
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        bytes.reserve(length + static_cast<std::size_t>(st.st_size));
    for (;;) {
        ssize_t n = 0;
        if (length < bytes.capacity()) {
            bytes.resize(bytes.capacity());
            n = ::read(fd, bytes.data() + length, bytes.size() - length);
            bytes.resize(length + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        } else {
            char buffer[65536];
            n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                bytes.append(buffer, static_cast<std::size_t>(n));
        }
        if (n > 0) {
            length = bytes.size();
            continue;
        }
        if (n == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

bool SyncData(int fd, const std::string& path) {
    if (!Allowed(TWriteStep::SyncFile, path))
        return false;
    while (::fdatasync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool SyncFolder(const std::string& folder) {
    if (!Allowed(TWriteStep::SyncFolder, folder))
        return false;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int error = 0;
    while (::fsync(fd) != 0) {
        // Some file systems cannot sync a folder and say so; their entries are as safe as they
        // get without it.
        if (errno == EINVAL || errno == EROFS)
            break;
        if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    ::close(fd);
    return error == 0 || Fail(error);
}

bool Rename(const std::string& from, const std::string& to) {
    return Allowed(TWriteStep::Rename, to) && ::rename(from.c_str(), to.c_str()) == 0;
}

bool Remove(const std::string& path) {
    return Allowed(TWriteStep::Remove, path) && ::unlink(path.c_str()) == 0;
}

std::size_t FolderLength(const std::string& nativePath) {
    const std::size_t slash = nativePath.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

std::string FolderOf(const std::string& nativePath) {
    return nativePath.substr(0, FolderLength(nativePath));
}

std::string OpenableFolder(const std::string& nativePath) {
    const std::size_t length = FolderLength(nativePath);
    return length == 0 ? std::string(".") : nativePath.substr(0, length);
}

namespace {

// A forked child asks again (a child that changes its user, as the tests do, must not judge
// files as its parent would); the system itself never changes its user.
struct TIdentity {
    std::atomic<long long> Euid{-1};
    std::atomic<long long> Egid{-1};
};

TIdentity Identity;

// Whether a forked child starts with nothing remembered; where that cannot be arranged,
// nothing is remembered at all.
bool ForgottenInChild() {
    static const bool registered = ::pthread_atfork(nullptr, nullptr, [] {
                                       Identity.Euid = -1;
                                       Identity.Egid = -1;
                                   }) == 0;
    return registered;
}

template <typename T, typename Ask> T Remembered(std::atomic<long long>& slot, Ask ask) {
    long long value = slot.load(std::memory_order_relaxed);
    if (value < 0) {
        value = static_cast<long long>(ask());
        if (ForgottenInChild())
            slot.store(value, std::memory_order_relaxed);
    }
    return static_cast<T>(value);
}

} // namespace

uid_t EffectiveUser() {
    return Remembered<uid_t>(Identity.Euid, ::geteuid);
}

gid_t EffectiveGroup() {
    return Remembered<gid_t>(Identity.Egid, ::getegid);
}

namespace {

// The system tells it without changing it here; setting it to read it would leave another
// thread's file made meanwhile without the mask.
std::optional<mode_t> UmaskFromStatus() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            unsigned value = 0;
            const char* first = line.c_str() + 6;
            while (*first == ' ' || *first == '\t')
                ++first;
            const auto [end, error] = std::from_chars(first, line.c_str() + line.size(), value, 8);
            if (error == std::errc() && end != first)
                return static_cast<mode_t>(value);
        }
    }
    return std::nullopt;
}

} // namespace

mode_t Umask() {
    static const mode_t mask = [] {
        if (const std::optional<mode_t> told = UmaskFromStatus())
            return *told;
        // Only where the system does not tell it: read by setting it, once.
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return mask;
}

} // namespace write_io
