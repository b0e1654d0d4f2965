// The whole-file writer: a save that never leaves half a file and keeps what the file is (a link
// stays a link, hard links stay linked, mode, owner and group stay, a file the user may not
// write is not written). A user's document is also durable; a page is not, and is never written
// through a link standing at its own path.

#include "platform/files.h"
#include "platform/in_place.h"
#include "platform/native_path.h"
#include "platform/scratch_file.h"
#include "platform/write_io.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using namespace write_io;

// As many links as the system itself follows before it gives up on a loop.
constexpr int MaxLinkHops = 40;

enum class TKind {
    // A user's document: its bytes reach the disk before the rename, the rename before the
    // answer, and a new one is never seen half written.
    Document,
    // Made again by the next run: no syncs, and a new page is written straight under its name.
    Page,
};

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

// A page that is not there yet has no content to lose: it is written in place, which costs the
// least. The exclusive create refuses whatever appeared in the meantime, a link included.
std::optional<bool> WriteNewPage(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return std::nullopt;
        return false;
    }
    if (!WriteAll(fd, bytes, path)) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return Fail(error);
    }
    if (::close(fd) == 0)
        return true;
    const int error = errno;
    ::unlink(path.c_str());
    return Fail(error);
}

// A new document appears under its name only whole and on the disk: a kill while it is being
// written leaves no file at all. Nothing when the name was taken in the meantime.
std::optional<bool> WriteNewDocument(const std::string& path, std::string_view bytes) {
    TNewFile file;
    if (!file.Create(path, 0666) || !file.Write(bytes) || !file.Sync())
        return false;
    if (!file.PlaceNew(path)) {
        if (errno == EEXIST)
            return std::nullopt;
        return false;
    }
    SweepLeftovers(path);
    return SyncFolder(OpenableFolder(path));
}

// The target exists and is not a link: replace it by a new file renamed over it, which gets its
// mode, owner and group; where that cannot keep what the file is, rewrite it in place.
bool ReplaceFile(const std::string& path, const struct stat& st, std::string_view bytes,
                 TKind kind) {
    // A folder, a device or a pipe is never turned into a plain file.
    if (!S_ISREG(st.st_mode))
        return Fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    const uid_t euid = EffectiveUser();
    if (!MayWrite(path, st, euid))
        return false;
    const bool durable = kind == TKind::Document;
    if (st.st_nlink > 1)
        return RewriteInPlace(path, bytes, durable);
    // Never wider than the old file's permissions, not even while the new bytes go in.
    const mode_t mode = st.st_mode & 07777;
    {
        TNewFile file;
        if (!file.Create(path, mode & 0777, durable ? TScratchUse::Document : TScratchUse::Page))
            return false;
        bool kept = true;
        // Changing the owner clears the set-id bits, so it comes before the mode.
        if (st.st_uid != euid || st.st_gid != EffectiveGroup())
            kept = ::fchown(file.Fd(), st.st_uid, st.st_gid) == 0;
        if (kept && mode != (mode & 0777 & ~Umask()))
            kept = ::fchmod(file.Fd(), mode) == 0;
        if (kept) {
            if (!file.Write(bytes) || (durable && !file.Sync()) || !file.Replace(path))
                return false;
            if (!durable)
                return true;
            // Leftovers of saves killed while their file had a name; a page finds its own
            // when it needs the name.
            SweepLeftovers(path);
            return SyncFolder(OpenableFolder(path));
        }
    }
    return RewriteInPlace(path, bytes, durable);
}

// target holds the file system's name and is used up.
bool WriteWhole(std::string& target, std::string_view bytes, TKind kind) {
    for (int hops = 0; hops <= MaxLinkHops; ++hops) {
        // One look tells the common cases apart: a new file costs it and nothing more, and a
        // file being replaced no longer pays for a create that is bound to fail.
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return false;
            const std::optional<bool> written =
                kind == TKind::Page ? WriteNewPage(target, bytes) : WriteNewDocument(target, bytes);
            if (written)
                return *written;
            // Something took the name meanwhile; look at what it is.
            continue;
        }
        if (!S_ISLNK(st.st_mode))
            return ReplaceFile(target, st, bytes, kind);
        // A page whose own path is a link would be written wherever the link points, maybe far
        // outside its site's folder: a planted link must not steer a run.
        if (kind == TKind::Page)
            return Fail(ELOOP);
        // A document is saved through: its target gets the bytes (and is created when
        // missing), the link stays as it was.
        std::string next;
        if (!LinkTarget(target, next))
            return false;
        target = std::move(next);
    }
    return Fail(ELOOP);
}

} // namespace

bool WriteWholeFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    if (!UsableName(path))
        return UnusableName(path);
    std::string target = path.native();
    return WriteWhole(target, bytes, TKind::Document);
}

bool WritePageFile(std::string_view path, std::string_view bytes) {
    if (!UsablePath(path))
        return UnusablePath(path);
    // Kept from call to call: a run that writes many pages then allocates nothing here.
    thread_local std::string target;
    AssignNativePath(target, path);
    return WriteWhole(target, bytes, TKind::Page);
}
