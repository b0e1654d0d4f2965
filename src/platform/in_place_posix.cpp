#include "platform/in_place.h"

#include "platform/files.h"
#include "platform/save_journal.h"
#include "platform/scratch_file.h"
#include "platform/write_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace write_io {

namespace {

// The file opened for writing and locked; closing it lets the next saver in.
class TLockedFile {
public:
    explicit TLockedFile(const std::string& path)
        : FFd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC)) {
        while (FFd >= 0 && ::flock(FFd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                Close();
                break;
            }
        }
    }
    TLockedFile(const TLockedFile&) = delete;
    TLockedFile& operator=(const TLockedFile&) = delete;
    ~TLockedFile() {
        if (FFd >= 0) {
            const int error = errno;
            ::close(FFd);
            errno = error;
        }
    }

    int Fd() const { return FFd; }
    bool Close() {
        const int fd = FFd;
        FFd = -1;
        return ::close(fd) == 0;
    }

private:
    int FFd;
};

// The journal gets its bytes the way any new file gets its bytes, so a kill never leaves half a
// journal under its name, and a journal of before is replaced only by a whole one.
bool KeepJournal(const std::string& journal, std::string_view whole, std::string_view next,
                 bool durable) {
    TNewFile file;
    return file.Create(journal, 0600) && file.Write(JournalBytes(whole, next)) &&
           (!durable || file.Sync()) && file.Replace(journal) &&
           (!durable || SyncFolder(OpenableFolder(journal)));
}

// The removal need not survive a power loss for the file's sake, but a journal that came back
// would be measured against a file that moved on.
bool DropJournal(const std::string& journal, bool durable) {
    return Remove(journal) && (!durable || SyncFolder(OpenableFolder(journal)));
}

} // namespace

bool RewriteInPlace(const std::string& path, std::string_view bytes, bool durable) {
    TLockedFile file(path);
    if (file.Fd() < 0)
        return false;
    // Read under the lock: a saver that waited keeps the bytes of the one before it, and a
    // journal found now is a dead saver's, as a live one holds the lock.
    std::string whole;
    struct stat st {};
    if (!ReadAll(file.Fd(), whole) || ::fstat(file.Fd(), &st) != 0)
        return false;
    const std::string journal = JournalName(path, st.st_dev, st.st_ino);
    // A save cut off left part of its bytes in the file: the whole version its journal holds
    // goes back first, so that this save too is measured against one whole version alone and
    // never takes the half-written file for one.
    std::string left;
    TJournal before;
    if (ReadWholeFile(journal, left) && ParseJournal(left, before) &&
        MatchJournal(whole, before) == TJournalMatch::Cut) {
        if (!OverwriteAll(file.Fd(), before.Whole, path) || !SyncData(file.Fd(), path))
            return false;
        whole = std::move(before.Whole);
    }
    if (!KeepJournal(journal, whole, bytes, durable))
        return false;
    const bool written =
        OverwriteAll(file.Fd(), bytes, path) && (!durable || SyncData(file.Fd(), path));
    const int error = written ? 0 : errno;
    const bool putBack =
        !written && OverwriteAll(file.Fd(), whole, path) && (!durable || SyncData(file.Fd(), path));
    // Only when neither can be written does the journal stay, as the one whole copy.
    if (written || putBack) {
        DropJournal(journal, durable);
        // Leftovers of saves killed while the file or its journal were made anew.
        SweepLeftovers(path);
        SweepLeftovers(journal);
    }
    const bool closed = file.Close();
    if (!written)
        return Fail(error);
    return closed;
}

bool OverwriteInPlace(const std::string& path, std::string_view bytes) {
    TLockedFile file(path);
    return file.Fd() >= 0 && OverwriteAll(file.Fd(), bytes, path) && SyncData(file.Fd(), path) &&
           file.Close();
}

} // namespace write_io
