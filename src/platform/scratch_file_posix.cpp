#include "platform/scratch_file.h"

#include "platform/write_io.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace write_io {

namespace {

// The longest name most file systems take, in bytes.
constexpr std::size_t NameMax = 255;
// Saves of one target at the same moment; more than this many fail rather than guess.
constexpr int MaxSlots = 16;

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// FNV-1a: the same name gives the same hash in every process and on every machine.
std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

bool LockWhole(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the file under the name when it is a leftover: a plain file nobody holds locked. True
// when the name is free afterwards. A link, a file we may not open or one in use stays.
bool ClearLeftover(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    struct stat held {};
    struct stat named {};
    // Only under the lock is the file surely nobody's, and only if the name still leads to it.
    const bool leftover = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
                          ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                          ::lstat(name.c_str(), &named) == 0 && SameFile(held, named);
    const bool removed = leftover && Remove(name);
    ::close(fd);
    return removed;
}

// How a file made without a name gets one: by its descriptor where the system lets us, else
// through its entry in /proc; where neither works, files are made with a name from then on.
enum TLinkWay : int { LinkByDescriptor, LinkThroughProc, NoUnnamedFiles };
std::atomic<int> LinkWay{LinkByDescriptor};

bool LinkUnnamed(int fd, const std::string& name) {
    if (LinkWay.load(std::memory_order_relaxed) == LinkByDescriptor) {
        if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        // Refused without the capability to look up files by descriptor.
        if (errno != ENOENT && errno != EPERM)
            return false;
        LinkWay.store(LinkThroughProc, std::memory_order_relaxed);
    }
    char proc[40];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, proc, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST || ::access(proc, F_OK) == 0)
        return false;
    LinkWay.store(NoUnnamedFiles, std::memory_order_relaxed);
    return Fail(EOPNOTSUPP);
}

// Moves a file to a name that must be free; EEXIST when it is not.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (!Allowed(TWriteStep::Rename, to))
        return false;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace flag: look first, accepting the small race.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0)
        return Fail(EEXIST);
    return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

void ScratchNameInto(std::string& scratch, const std::string& target, int slot,
                     std::string_view suffix) {
    const std::size_t folder = FolderLength(target);
    const std::string_view name = std::string_view(target).substr(folder);
    char tail[16] = {};
    std::size_t tailLength = 0;
    if (slot != 0)
        tailLength = static_cast<std::size_t>(std::snprintf(tail, sizeof tail, ".%d", slot));
    scratch.assign(target, 0, folder).append(".~");
    if (2 + name.size() + tailLength + suffix.size() <= NameMax)
        scratch.append(name);
    else
        scratch.append(Hex(NameHash(name)));
    scratch.append(tail, tailLength).append(suffix);
}

std::string ScratchName(const std::string& target, int slot, std::string_view suffix) {
    std::string scratch;
    ScratchNameInto(scratch, target, slot, suffix);
    return scratch;
}

void SweepLeftovers(const std::string& target) {
    for (int slot = 0; slot < MaxSlots; ++slot) {
        const std::string name = ScratchName(target, slot, ".tmp");
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0)
            ClearLeftover(name);
    }
}

void SweepFolderLeftovers(const std::string& folder) {
    DIR* const entries = ::opendir(folder.empty() ? "." : folder.c_str());
    if (entries == nullptr)
        return;
    std::string name;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view leaf = entry->d_name;
        // Only the writer's own temporary files; a safety file (".old") keeps old bytes that may
        // be the one whole copy left.
        if (!leaf.starts_with(".~") || !leaf.ends_with(".tmp"))
            continue;
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)
            continue;
        name.assign(folder).append(leaf);
        ClearLeftover(name);
    }
    ::closedir(entries);
}

TNewFile::~TNewFile() {
    // The reason of the failure that left the file unplaced must reach the caller.
    const int error = errno;
    if (FFd >= 0)
        ::close(FFd);
    if (!FName.empty())
        ::unlink(FName.c_str());
    errno = error;
}

bool TNewFile::Create(const std::string& target, mode_t mode) {
    FTarget = &target;
    if (LinkWay.load(std::memory_order_relaxed) != NoUnnamedFiles) {
        // Kept from call to call: a run makes every page here, and then allocates nothing.
        thread_local std::string folder;
        const std::size_t length = FolderLength(target);
        folder.assign(length == 0 ? std::string_view(".")
                                  : std::string_view(target).substr(0, length));
        FFd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        if (FFd >= 0) {
            FUnnamed = true;
            return true;
        }
        // Only a folder that cannot be written at all says so here as well as below; any
        // other refusal may be the file system's, which then gets a named file.
        if (errno == EACCES || errno == EROFS || errno == ENOSPC || errno == EDQUOT)
            return false;
    }
    for (int slot = 0; slot < MaxSlots; ++slot) {
        const std::string name = ScratchName(target, slot, ".tmp");
        // A few tries: each one that fails was raced by a save that cleared the name again.
        for (int tries = 0; tries < 4; ++tries) {
            const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd < 0) {
                if (errno != EEXIST)
                    return false;
                if (!ClearLeftover(name))
                    break;
                continue;
            }
            // Between the create and the lock another save may have taken the file for a
            // leftover; it is ours only if the name still leads to it once we hold the lock.
            struct stat held {};
            struct stat named {};
            if (LockWhole(fd) && ::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 &&
                SameFile(held, named)) {
                FFd = fd;
                FName = name;
                return true;
            }
            ::close(fd);
        }
    }
    return Fail(EBUSY);
}

bool TNewFile::Write(std::string_view bytes) {
    return WriteAll(FFd, bytes, *FTarget);
}

bool TNewFile::Sync() {
    FSynced = SyncData(FFd, *FTarget);
    return FSynced;
}

// Gives an unnamed file its temporary name, locked before it has one.
bool TNewFile::Name(const std::string& target) {
    if (!FUnnamed)
        return true;
    if (!LockWhole(FFd))
        return false;
    for (int slot = 0; slot < MaxSlots; ++slot) {
        const std::string name = ScratchName(target, slot, ".tmp");
        if (!Allowed(TWriteStep::Name, name))
            return false;
        for (int tries = 0; tries < 4; ++tries) {
            if (LinkUnnamed(FFd, name)) {
                FName = name;
                FUnnamed = false;
                return true;
            }
            if (errno == EOPNOTSUPP)
                return CopyToNamed(target);
            if (errno != EEXIST)
                return false;
            if (!ClearLeftover(name))
                break;
        }
    }
    return Fail(EBUSY);
}

// Where files made without a name cannot be given one, what was written moves to a named file,
// with the same owner, mode and, when it was synced, on the disk.
bool TNewFile::CopyToNamed(const std::string& target) {
    struct stat st {};
    std::string bytes;
    if (::fstat(FFd, &st) != 0 || !ReadAll(FFd, bytes))
        return false;
    ::close(FFd);
    FFd = -1;
    FUnnamed = false;
    const bool synced = FSynced;
    if (!Create(target, st.st_mode & 07777))
        return false;
    if ((st.st_uid != EffectiveUser() || st.st_gid != EffectiveGroup()) &&
        ::fchown(FFd, st.st_uid, st.st_gid) != 0)
        return false;
    return ::fchmod(FFd, st.st_mode & 07777) == 0 && Write(bytes) && (!synced || Sync());
}

bool TNewFile::Close() {
    const int fd = FFd;
    FFd = -1;
    return ::close(fd) == 0;
}

bool TNewFile::Replace(const std::string& target) {
    if (!Name(target) || !Rename(FName, target))
        return false;
    FName.clear();
    return Close();
}

bool TNewFile::PlaceNew(const std::string& target) {
    if (FUnnamed) {
        if (!Allowed(TWriteStep::Rename, target))
            return false;
        if (LinkUnnamed(FFd, target))
            return Close();
        if (errno != EOPNOTSUPP)
            return false;
        if (!CopyToNamed(target))
            return false;
    }
    if (!RenameNoReplace(FName, target))
        return false;
    FName.clear();
    return Close();
}

} // namespace write_io
