#include "platform/safety_file.h"

#include "platform/files.h"
#include "platform/in_place.h"
#include "platform/native_path.h"
#include "platform/save_journal.h"
#include "platform/scratch_file.h"
#include "platform/write_io.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace write_io;

// The document as the writer reaches it: through every link, as the system resolves them.
std::string NativeDocument(const std::filesystem::path& path) {
    const std::string& native = path.native();
    char resolved[PATH_MAX];
    if (::realpath(native.c_str(), resolved) != nullptr)
        return resolved;
    return native;
}

// What waits for a document: its journal, or a safety file of old beside it.
struct TPending {
    std::string Name;
    // The version to give back.
    std::string Whole;
};

// The document open under a shared lock: a save at work holds the exclusive one, and its
// half-written file is not a cut save. Its bytes are read only when something waits for it, so
// that a long list opened for a run is read once, not twice.
class TLockedDocument {
public:
    explicit TLockedDocument(const std::string& document)
        : FFd(::open(document.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (FFd < 0)
            return;
        // Without the lock (a file system that has none) the bytes are read all the same.
        while (::flock(FFd, LOCK_SH) != 0 && errno == EINTR)
            continue;
        if (::fstat(FFd, &FStat) != 0)
            Close();
    }
    TLockedDocument(const TLockedDocument&) = delete;
    TLockedDocument& operator=(const TLockedDocument&) = delete;
    ~TLockedDocument() { Close(); }

    bool IsOpen() const { return FFd >= 0; }
    const struct stat& Identity() const { return FStat; }
    // Nothing when the bytes cannot be read.
    const std::string* Bytes() {
        if (!FRead && IsOpen())
            FRead = ReadAll(FFd, FBytes) ? 1 : -1;
        return FRead > 0 ? &FBytes : nullptr;
    }

private:
    void Close() {
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
    }
    int FFd = -1;
    struct stat FStat {};
    std::string FBytes;
    // 0 not yet, 1 read, -1 failed.
    int FRead = 0;
};

// Finds what waits for the document; a journal it has moved past is removed on the way.
bool FindPending(const std::string& document, TPending& pending) {
    const int error = errno;
    TLockedDocument locked(document);
    if (locked.IsOpen()) {
        const struct stat& st = locked.Identity();
        for (const std::string& name :
             {JournalName(document, st.st_dev, st.st_ino), SafetyName(document)}) {
            std::string bytes;
            if (!ReadWholeFile(name, bytes))
                continue;
            TJournal journal;
            if (!ParseJournal(bytes, journal)) {
                // A safety file of old: its bytes alone are the version it kept.
                pending = {name, std::move(bytes)};
                errno = error;
                return true;
            }
            const std::string* content = locked.Bytes();
            if (content == nullptr)
                break;
            if (MatchJournal(*content, journal) == TJournalMatch::Cut) {
                pending = {name, std::move(journal.Whole)};
                errno = error;
                return true;
            }
            // Whole, finished, or another file's: nothing to offer, and never again.
            Remove(name);
        }
    }
    errno = error;
    return false;
}

} // namespace

std::filesystem::path SafetyFilePath(const std::filesystem::path& path) {
    TPending pending;
    if (!UsableName(path) || !FindPending(NativeDocument(path), pending))
        return {};
    return pending.Name;
}

bool HasSafetyFile(const std::filesystem::path& path) {
    TPending pending;
    return UsableName(path) && FindPending(NativeDocument(path), pending);
}

bool RestoreSafetyFile(const std::filesystem::path& path) {
    if (!UsableName(path))
        return UnusableName(path);
    const std::string document = NativeDocument(path);
    TPending pending;
    if (!FindPending(document, pending))
        return Fail(ENOENT);
    // The journal stays whole until the document holds its version again, so the bytes go in
    // without a journal of what the document holds now.
    return OverwriteInPlace(document, pending.Whole) && Remove(pending.Name) &&
           SyncFolder(OpenableFolder(pending.Name));
}
