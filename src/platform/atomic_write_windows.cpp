// The whole-file writer: a save that never leaves half a file and keeps what the file is (its
// attributes, its access list, its creation time); a file marked read-only is not written. A
// user's document is also durable; a page is not, and is never written through a link standing
// at its own path. Nothing is ever rewritten in place: a file with other hard links is replaced
// like any other, so those names keep the old bytes (for a page, a snapshot of an earlier run).
//
// Windows has no call that puts a folder's entries on the disk. What stands for it: the new
// file's bytes are flushed before it takes the name, and the name is taken by ReplaceFileW or
// by MoveFileExW with MOVEFILE_WRITE_THROUGH, which return only once the move is on the disk.

#include "platform/files.h"
#include "platform/wide_path.h"
#include "platform/write_steps.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr DWORD Missing = INVALID_FILE_ATTRIBUTES;
// Saves of one target at the same moment; more than this many fail rather than guess.
constexpr int MaxSlots = 16;
// The longest name the file systems of Windows take, in UTF-16 units.
constexpr std::size_t NameMax = 255;
// As many links as are followed before a loop is assumed.
constexpr int MaxLinkHops = 40;

enum class TKind {
    // A user's document: its bytes reach the disk before it takes the name, and a new one is
    // never seen half written.
    Document,
    // Made again by the next run: no flush, but never seen half written either.
    Page,
};

bool Fail(int error) {
    errno = error;
    return false;
}

std::string Shown(const std::wstring& path) {
    return NarrowText(WithoutLongPrefix(path));
}

bool Allowed(TWriteStep step, const std::wstring& path) {
    const int error = AnnounceWriteStep(step, Shown(path).c_str());
    return error == 0 || Fail(error);
}

// ".~" + the target's name + ["." + slot] + ".tmp" in the target's folder, as the POSIX writer
// names its files; a name too long to take that form is replaced by its hash (FNV-1a, the same
// in every process).
std::wstring ScratchPath(const std::wstring& target, int slot) {
    const std::size_t folder = target.find_last_of(L'\\') + 1;
    const std::wstring_view name = std::wstring_view(target).substr(folder);
    const std::wstring tail = slot == 0 ? std::wstring() : L"." + std::to_wstring(slot);
    std::wstring scratch = target.substr(0, folder);
    scratch.append(L".~");
    if (2 + name.size() + tail.size() + 4 <= NameMax) {
        scratch.append(name);
    } else {
        std::uint64_t hash = 14695981039346656037ull;
        for (const wchar_t c : name) {
            hash ^= static_cast<std::uint16_t>(c);
            hash *= 1099511628211ull;
        }
        wchar_t text[17];
        std::swprintf(text, 17, L"%016llx", static_cast<unsigned long long>(hash));
        scratch.append(text);
    }
    return scratch.append(tail).append(L".tmp");
}

bool WriteAll(HANDLE file, std::string_view bytes, const std::wstring& target) {
    if (!Allowed(TWriteStep::Write, target))
        return false;
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return FailWithLastError();
        bytes.remove_prefix(written);
    }
    return true;
}

// The new file of a save under the writer's temporary name, held open without FILE_SHARE_DELETE
// while it is written: the sweep of another save of the same target cannot remove it then, and
// one it can remove is a leftover of a save that was killed. ReplaceFileW and MoveFileExW need it
// closed, and in that short moment another save may take it for a leftover: this save then
// fails, the old file whole.
class TNewFile {
public:
    TNewFile() = default;
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;
    // A file never put in place is closed and removed, keeping the reason of the failure.
    ~TNewFile() {
        const int error = errno;
        Close();
        if (!FPath.empty())
            ::DeleteFileW(FPath.c_str());
        errno = error;
    }

    // The attributes are the ones the file is to have under the target's name.
    bool Create(const std::wstring& target, DWORD attributes) {
        for (int slot = 0; slot < MaxSlots; ++slot) {
            const std::wstring path = ScratchPath(target, slot);
            if (!Allowed(TWriteStep::Name, path))
                return false;
            // A few tries: each one that fails was raced by a save that cleared the name again.
            for (int tries = 0; tries < 4; ++tries) {
                FFile = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_NEW, attributes, nullptr);
                if (FFile != INVALID_HANDLE_VALUE) {
                    FPath = path;
                    return true;
                }
                const DWORD error = ::GetLastError();
                if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                    return Fail(ErrnoFromWindowsError(error));
                // Another save holds it open, and then it stays: try the next slot.
                if (!::DeleteFileW(path.c_str()))
                    break;
            }
        }
        return Fail(EBUSY);
    }

    bool Write(std::string_view bytes, const std::wstring& target) {
        return WriteAll(FFile, bytes, target);
    }

    bool Flush(const std::wstring& target) {
        return Allowed(TWriteStep::SyncFile, target) &&
               (::FlushFileBuffers(FFile) || FailWithLastError());
    }

    // Takes the name of a file that is not there: EEXIST when one appeared meanwhile.
    bool PlaceNew(const std::wstring& target, TKind kind) {
        if (!Close() || !Allowed(TWriteStep::Rename, target))
            return false;
        const DWORD flags = kind == TKind::Document ? MOVEFILE_WRITE_THROUGH : 0;
        if (!::MoveFileExW(FPath.c_str(), target.c_str(), flags))
            return FailWithLastError();
        FPath.clear();
        return true;
    }

    // Takes the place of the existing target. ReplaceFileW keeps what the target is (its
    // access list, its creation time, its attributes, its short name); a file system that does
    // not know the call gets a plain move over the target, the attributes having been given to
    // the new file as it was made.
    bool Replace(const std::wstring& target, TKind kind) {
        if (!Close() || !Allowed(TWriteStep::Rename, target))
            return false;
        if (::ReplaceFileW(target.c_str(), FPath.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                           nullptr, nullptr)) {
            FPath.clear();
            return true;
        }
        const DWORD error = ::GetLastError();
        // The old file could not be moved aside, which another program holding it open
        // without sharing causes; both files keep their names.
        if (error == ERROR_UNABLE_TO_REMOVE_REPLACED)
            return Fail(EBUSY);
        if (error != ERROR_INVALID_FUNCTION && error != ERROR_NOT_SUPPORTED &&
            error != ERROR_CALL_NOT_IMPLEMENTED)
            return Fail(ErrnoFromWindowsError(error));
        const DWORD flags = MOVEFILE_REPLACE_EXISTING |
                            (kind == TKind::Document ? MOVEFILE_WRITE_THROUGH : DWORD{0});
        if (!::MoveFileExW(FPath.c_str(), target.c_str(), flags))
            return FailWithLastError();
        FPath.clear();
        return true;
    }

private:
    bool Close() {
        if (FFile == INVALID_HANDLE_VALUE)
            return true;
        const bool closed = ::CloseHandle(FFile) != 0;
        FFile = INVALID_HANDLE_VALUE;
        return closed || FailWithLastError();
    }

    HANDLE FFile = INVALID_HANDLE_VALUE;
    // The temporary name while the file has one that is not the target's.
    std::wstring FPath;
};

// Removes the temporary files of the target's earlier saves that were killed; one another save
// still holds open cannot be removed and stays.
void SweepLeftovers(const std::wstring& target) {
    for (int slot = 0; slot < MaxSlots; ++slot) {
        const std::wstring path = ScratchPath(target, slot);
        if (::GetFileAttributesW(path.c_str()) != Missing && Allowed(TWriteStep::Remove, path))
            ::DeleteFileW(path.c_str());
    }
}

// What a new file under the target's name keeps of the old one. The archive mark is set, as on
// every file whose bytes changed: backups look for it.
DWORD KeptAttributes(DWORD old) {
    const DWORD kept =
        old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    return kept | FILE_ATTRIBUTE_ARCHIVE;
}

// A new page appears under its name only whole, as a replaced one does: written under its
// temporary name, then moved to its own, which the move refuses to take when a file appeared
// there meanwhile (a link included). A run killed while writing leaves no page cut short. Answers
// with errno EEXIST when the name was taken.
bool WriteNewPage(const std::wstring& target, std::string_view bytes) {
    TNewFile file;
    return file.Create(target, FILE_ATTRIBUTE_NORMAL) && file.Write(bytes, target) &&
           file.PlaceNew(target, TKind::Page);
}

// A new document appears under its name only whole and on the disk. Answers with errno EEXIST
// when the name was taken meanwhile.
bool WriteNewDocument(const std::wstring& target, std::string_view bytes) {
    TNewFile file;
    if (!file.Create(target, FILE_ATTRIBUTE_NORMAL) || !file.Write(bytes, target) ||
        !file.Flush(target) || !file.PlaceNew(target, TKind::Document))
        return false;
    SweepLeftovers(target);
    return true;
}

bool ReplaceExisting(const std::wstring& target, DWORD attributes, std::string_view bytes,
                     TKind kind) {
    // Read-only is the user's word that the file is not to change.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return Fail(EACCES);
    TNewFile file;
    if (!file.Create(target, KeptAttributes(attributes)) || !file.Write(bytes, target) ||
        (kind == TKind::Document && !file.Flush(target)) || !file.Replace(target, kind))
        return false;
    if (kind == TKind::Document)
        SweepLeftovers(target);
    return true;
}

// Where a link leads, as the system resolves every link on the way; false with errno when it
// leads nowhere.
bool LinkTarget(const std::wstring& link, std::wstring& target) {
    const HANDLE handle =
        ::CreateFileW(link.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return FailWithLastError();
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                          FILE_NAME_NORMALIZED);
    if (n >= path.size()) {
        path.resize(n);
        n = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                        FILE_NAME_NORMALIZED);
    }
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    if (n == 0 || n >= path.size())
        return Fail(n == 0 ? ErrnoFromWindowsError(error) : ENAMETOOLONG);
    path.resize(n);
    target = LongWidePath(path);
    return !target.empty();
}

// target is the long form of the file's name and is used up.
bool WriteWhole(std::wstring target, std::string_view bytes, TKind kind) {
    if (target.empty())
        return false;
    for (int hops = 0; hops <= MaxLinkHops; ++hops) {
        const DWORD attributes = ::GetFileAttributesW(target.c_str());
        if (attributes == Missing) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_NOT_FOUND)
                return Fail(ErrnoFromWindowsError(error));
            const bool written =
                kind == TKind::Page ? WriteNewPage(target, bytes) : WriteNewDocument(target, bytes);
            if (written || errno != EEXIST)
                return written;
            // Something took the name meanwhile; look at what it is.
            continue;
        }
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            // A folder is never turned into a plain file.
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                return Fail(EISDIR);
            return ReplaceExisting(target, attributes, bytes, kind);
        }
        // A page whose own path is a link would be written wherever the link points, maybe far
        // outside its site's folder: a planted link must not steer a run.
        if (kind == TKind::Page)
            return Fail(ELOOP);
        // A document is saved through: the file the link leads to gets the bytes, the link
        // stays as it was. A link that leads nowhere is not followed into a new file, as the
        // system tells no target for it.
        std::wstring next;
        if (!LinkTarget(target, next))
            return false;
        if (next == target)
            return Fail(ELOOP);
        target = std::move(next);
    }
    return Fail(ELOOP);
}

} // namespace

bool WriteWholeFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    return WriteWhole(LongNativePath(path), bytes, TKind::Document);
}

bool WritePageFile(std::string_view path, std::string_view bytes) {
    return WriteWhole(LongPath(path), bytes, TKind::Page);
}

// Each page clears its own slot's leftover when it is written; there is no folder-wide sweep to
// begin again.
void ForgetSweptPageFolders() {}
