#include "platform/in_place.h"

#include "platform/scratch_file.h"
#include "platform/write_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

// The safety file gets the old bytes the way any new file gets its bytes, so a kill never
// leaves half a safety file under its name.
bool KeepOldBytes(const std::string& safety, std::string_view old, bool durable) {
    TNewFile file;
    return file.Create(safety, 0600) && file.Write(old) && (!durable || file.Sync()) &&
           file.Replace(safety) && (!durable || SyncFolder(OpenableFolder(safety)));
}

// The removal need not survive a power loss for the file's sake, but a safety file that came
// back would offer old bytes as if a save had failed.
bool DropSafetyFile(const std::string& safety, bool durable) {
    return Remove(safety) && (!durable || SyncFolder(OpenableFolder(safety)));
}

} // namespace

bool RewriteInPlace(const std::string& path, std::string_view bytes, bool durable) {
    TLockedFile file(path);
    if (file.Fd() < 0)
        return false;
    // Read under the lock: a saver that waited keeps the bytes of the one before it.
    std::string old;
    if (!ReadAll(file.Fd(), old))
        return false;
    const std::string safety = SafetyName(path);
    if (!KeepOldBytes(safety, old, durable))
        return false;
    const bool written =
        OverwriteAll(file.Fd(), bytes, path) && (!durable || SyncData(file.Fd(), path));
    const int error = written ? 0 : errno;
    const bool putBack =
        !written && OverwriteAll(file.Fd(), old, path) && (!durable || SyncData(file.Fd(), path));
    // Only when neither can be written does the safety file stay, as the one whole copy.
    if (written || putBack)
        DropSafetyFile(safety, durable);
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
