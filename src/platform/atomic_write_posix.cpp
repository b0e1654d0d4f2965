// The whole-file writer: a save that never leaves half a file and keeps what the file is (a link
// stays a link, a document's hard links stay linked, mode, owner and group stay, a file the user
// may not write is not written). A user's document is also durable; a page is not, is never written
// through a link standing at its own path, and replaces rather than rewrites a hard-linked file.

#include "platform/files.h"
#include "platform/in_place.h"
#include "platform/native_path.h"
#include "platform/page_leftovers.h"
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
    // Made again by the next run: no syncs, but never seen half written either, and never
    // rewritten in place.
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

// A new page appears under its name only whole, as a replaced one does: made without a name, it
// takes the page's in one link, which like an exclusive create refuses whatever appeared there
// meanwhile, a link included. A kill at any moment leaves no page rather than half of one. No
// sync: the next run makes the page again.
std::optional<bool> WriteNewPage(const std::string& path, std::string_view bytes) {
    TNewFile file;
    if (!file.Create(path, 0666))
        return false;
    // A file system without unnamed files made it under a temporary name, as a killed run's may
    // have been.
    if (file.Named())
        SweepPageFolderOnce(path);
    if (!file.Write(bytes))
        return false;
    if (!file.PlaceNew(path)) {
        if (errno == EEXIST)
            return std::nullopt;
        return false;
    }
    return true;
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
// mode, owner and group; where that cannot keep what the file is, rewrite it in place. A page with
// other names is replaced all the same: they are a snapshot of an earlier run (cp -al, rsync
// --link-dest), which keeps its bytes, where a document's other names are the same document.
bool ReplaceFile(const std::string& path, const struct stat& st, std::string_view bytes,
                 TKind kind) {
    // A folder, a device or a pipe is never turned into a plain file.
    if (!S_ISREG(st.st_mode))
        return Fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    const uid_t euid = EffectiveUser();
    if (!MayWrite(path, st, euid))
        return false;
    const bool durable = kind == TKind::Document;
    if (durable && st.st_nlink > 1)
        return RewriteInPlace(path, bytes, durable);
    // A killed run may have left temporary files beside the pages it replaced.
    if (!durable)
        SweepPageFolderOnce(path);
    // Never wider than the old file's permissions, not even while the new bytes go in.
    const mode_t mode = st.st_mode & 07777;
    {
        TNewFile file;
        if (!file.Create(path, mode & 0777))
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
            // Leftovers of saves killed while their file had a name; a page's are swept with
            // its folder's.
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
