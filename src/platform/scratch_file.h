#pragma once

// The new file of a save, made beside its target and put in place in one rename, so that the
// target is always its whole old self or the whole new file; not for use outside src/platform.
//
// Where the file system allows, the file is made without a name and named only just before the
// rename, so a process killed while writing leaves nothing. Elsewhere it is made under the
// writer's temporary name for the target. Either way a named one is locked (flock) by its writer
// for as long as it has that name: a later save recognises an unlocked one as a leftover of a
// writer that died, and removes it, whatever its age; a locked one is another save at work and is
// left alone.

#include <string>
#include <string_view>
#include <sys/types.h>

namespace write_io {

// ".~" + the target's name + ["." + slot] + suffix, in the target's folder; a name too long to
// take that form is replaced by its hash. Slot 0 is the usual one; two saves of one target at
// the same time take two.
std::string ScratchName(const std::string& target, int slot, std::string_view suffix);

// The same, into a buffer kept by the caller.
void ScratchNameInto(std::string& scratch, const std::string& target, int slot,
                     std::string_view suffix);

// Where a file rewritten in place keeps its old bytes until the new ones are in.
inline std::string SafetyName(const std::string& target) {
    return ScratchName(target, 0, ".old");
}

// Removes the writer's temporary files of the target that no save holds.
void SweepLeftovers(const std::string& target);

// The same for the temporary files of every target in the folder (a path ending in '/', or empty
// for the current folder), found in one read of the folder.
void SweepFolderLeftovers(const std::string& folder);

class TNewFile {
public:
    TNewFile() = default;
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;
    // A file never put in place is closed and removed.
    ~TNewFile();

    bool Create(const std::string& target, mode_t mode);
    int Fd() const { return FFd; }
    // Made under a temporary name, where the file system has no files without one.
    bool Named() const { return !FName.empty(); }
    bool Write(std::string_view bytes);
    bool Sync();
    // Takes the place of the existing target.
    bool Replace(const std::string& target);
    // Takes the target's name, which must be free: EEXIST when a file appeared there meanwhile.
    bool PlaceNew(const std::string& target);

private:
    bool Name(const std::string& target);
    bool CopyToNamed(const std::string& target);
    bool Close();

    // What the file is made for, which outlives it; the steps are told under its name.
    const std::string* FTarget = nullptr;
    int FFd = -1;
    bool FUnnamed = false;
    bool FSynced = false;
    // The temporary name while the file has one.
    std::string FName;
};

} // namespace write_io
