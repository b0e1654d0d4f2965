// WriteWholeFileAtomic: a save that never leaves half a file and keeps what the file is (a link
// stays a link, hard links stay linked, mode, owner and group stay, a file the user may not
// write is not written).

#include "platform/files.h"
#include "platform/native_path.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// As many links as the system itself follows before it gives up on a loop.
constexpr int MaxLinkHops = 40;
// A name taken by someone else's leftover is skipped; this many tries make a clash of live
// writers practically impossible without looping for ever on a folder we cannot write.
constexpr int MaxNameTries = 64;

// Answers false with errno set to the given reason; for failures found by looking, not by a
// failed call, and after clean-up calls that would overwrite the reason of the first failure.
bool Fail(int error) {
    errno = error;
    return false;
}

// Closes a file and removes it; the reason of the failure that led here stays in errno.
bool Discard(int fd, const std::string& path) {
    const int error = errno;
    ::close(fd);
    ::unlink(path.c_str());
    return Fail(error);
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

// Writes the bytes over the start of the file and cuts it to their length.
bool OverwriteAll(int fd, std::string_view bytes) {
    return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes) &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
}

bool ReadAll(int fd, std::string& bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// The umask filters the mode of every file we create; it can only be read by setting it, so
// once.
mode_t Umask() {
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return mask;
}

// Who we are, asked of the system once per process instead of once per save: a run writes a
// page per site. A forked child asks again (its process id differs, and a child that changes
// its user, as the tests do, must not judge files as its parent would); the system itself never
// changes its user.
struct TIdentity {
    std::atomic<long long> Pid{-1};
    std::atomic<long long> Euid{-1};
    std::atomic<long long> Egid{-1};
};

TIdentity Identity;

// Whether a forked child starts with nothing remembered; where that cannot be arranged,
// nothing is remembered at all.
bool ForgottenInChild() {
    static const bool registered = ::pthread_atfork(nullptr, nullptr, [] {
                                       Identity.Pid = -1;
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

pid_t ProcessId() {
    return Remembered<pid_t>(Identity.Pid, ::getpid);
}
uid_t EffectiveUser() {
    return Remembered<uid_t>(Identity.Euid, ::geteuid);
}
gid_t EffectiveGroup() {
    return Remembered<gid_t>(Identity.Egid, ::getegid);
}

// Length of the folder part of a path, its last slash included; 0 for a bare name.
std::size_t FolderLength(const std::string& nativePath) {
    const std::size_t slash = nativePath.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

std::string FolderOf(const std::string& nativePath) {
    return nativePath.substr(0, FolderLength(nativePath));
}

// Creates a file of a short fixed-length name in the folder: a target whose name is near the
// file system's limit must still get a temporary file beside it.
int CreateScratchFile(const std::string& beside, std::string_view suffix, mode_t mode,
                      std::string& name) {
    static std::atomic<unsigned> counter{0};
    const std::size_t folder = FolderLength(beside);
    for (int tries = 0; tries < MaxNameTries; ++tries) {
        char unique[32];
        std::snprintf(unique, sizeof unique, ".~%08x%08x", static_cast<unsigned>(ProcessId()),
                      counter.fetch_add(1, std::memory_order_relaxed));
        name.assign(beside, 0, folder).append(unique).append(suffix);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Where a symbolic link points, read against the link's own folder when relative.
bool LinkTarget(const std::string& link, std::string& target) {
    std::string text(4096, '\0');
    const ssize_t n = ::readlink(link.c_str(), text.data(), text.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= text.size())
        return Fail(n < 0 ? errno : n == 0 ? ENOENT : ENAMETOOLONG);
    text.resize(static_cast<std::size_t>(n));
    target = text.front() == '/' ? text : FolderOf(link) + text;
    return true;
}

// Whether the user may write the file, decided without asking the system in the usual case
// of a file of one's own.
bool MayWrite(const std::string& path, const struct stat& st, uid_t euid) {
    if (st.st_uid == euid && (st.st_mode & S_IWUSR) != 0)
        return true;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// The target did not exist and was created by us: a failed write leaves nothing behind.
bool WriteNewFile(int fd, const std::string& path, std::string_view bytes) {
    if (!WriteAll(fd, bytes))
        return Discard(fd, path);
    if (::close(fd) == 0)
        return true;
    const int error = errno;
    ::unlink(path.c_str());
    return Fail(error);
}

// For a file that cannot be replaced without losing what it is (other names link to it, or
// its owner or group could not be given to a new file): the new bytes go into the file
// itself. Its old bytes are first copied to a safety file beside it, which is removed once the
// file holds either the new bytes or its old ones again; only when neither can be written back
// does the safety file stay, as the one copy of the old bytes.
bool RewriteInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string old;
    std::string safety;
    int keep = -1;
    if (ReadAll(fd, old))
        keep = CreateScratchFile(path, ".old", S_IRUSR | S_IWUSR, safety);
    if (keep < 0) {
        const int error = errno;
        ::close(fd);
        return Fail(error);
    }
    int keepError = WriteAll(keep, old) ? 0 : errno;
    if (::close(keep) != 0 && keepError == 0)
        keepError = errno;
    if (keepError != 0) {
        ::unlink(safety.c_str());
        ::close(fd);
        return Fail(keepError);
    }
    const bool written = OverwriteAll(fd, bytes);
    const int error = written ? 0 : errno;
    const bool putBack = !written && OverwriteAll(fd, old);
    const bool closed = ::close(fd) == 0;
    const int closeError = closed ? 0 : errno;
    if ((written || putBack) && closed)
        ::unlink(safety.c_str());
    if (written && closed)
        return true;
    return Fail(error != 0 ? error : closeError);
}

// The target exists and is not a link: replace it by a new file renamed over it, which gets its
// mode, owner and group; where that cannot keep what the file is, rewrite it in place.
bool ReplaceFile(const std::string& path, const struct stat& st, std::string_view bytes) {
    // A folder, a device or a pipe is never turned into a plain file.
    if (!S_ISREG(st.st_mode))
        return Fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    const uid_t euid = EffectiveUser();
    if (!MayWrite(path, st, euid))
        return false;
    if (st.st_nlink > 1)
        return RewriteInPlace(path, bytes);
    // Never wider than the old file's permissions, not even while the new bytes go in.
    const mode_t mode = st.st_mode & 07777;
    thread_local std::string temp;
    const int fd = CreateScratchFile(path, ".tmp", mode & 0777, temp);
    if (fd < 0)
        return false;
    bool kept = true;
    // Changing the owner clears the set-id bits, so it comes before the mode.
    if (st.st_uid != euid || st.st_gid != EffectiveGroup())
        kept = ::fchown(fd, st.st_uid, st.st_gid) == 0;
    if (kept && mode != (mode & 0777 & ~Umask()))
        kept = ::fchmod(fd, mode) == 0;
    if (!kept) {
        ::close(fd);
        ::unlink(temp.c_str());
        return RewriteInPlace(path, bytes);
    }
    if (!WriteAll(fd, bytes))
        return Discard(fd, temp);
    if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return Fail(error);
    }
    return true;
}

} // namespace

bool WriteWholeFileAtomic(std::string_view path, std::string_view bytes) {
    if (!UsablePath(path))
        return UnusablePath(path);
    // Kept from call to call, like the temporary file's name: a run that writes many pages
    // then allocates nothing here.
    thread_local std::string target;
    AssignNativePath(target, path);
    for (int hops = 0; hops <= MaxLinkHops; ++hops) {
        // One look tells the common cases apart: a new file costs it and nothing more, and a
        // file being replaced no longer pays for a create that is bound to fail.
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return false;
            // A file that is not there yet has no content to lose: it is written in place.
            // Only replacing a file needs the detour through a temporary file. The exclusive
            // create refuses whatever appeared in the meantime, a link included, which is then
            // looked at again.
            const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0)
                return WriteNewFile(fd, target, bytes);
            if (errno != EEXIST)
                return false;
            continue;
        }
        if (!S_ISLNK(st.st_mode))
            return ReplaceFile(target, st, bytes);
        // A link is saved through: its target gets the bytes (and is created when missing), the
        // link stays as it was.
        std::string next;
        if (!LinkTarget(target, next))
            return false;
        target = std::move(next);
    }
    return Fail(ELOOP);
}
