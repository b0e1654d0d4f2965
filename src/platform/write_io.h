#pragma once

// The calls every part of the whole-file writer makes, each announced as its step; not for use
// outside src/platform. All answer false with errno telling why.

#include "platform/write_steps.h"

#include <string>
#include <string_view>
#include <sys/types.h>

namespace write_io {

// Answers false with errno set to the given reason; for failures found by looking, not by a
// failed call, and after clean-up calls that would overwrite the reason of the first failure.
bool Fail(int error);

// The step's hook had its say: false, with errno from the hook, when it wants the step to fail.
bool Allowed(TWriteStep step, const std::string& path);

bool WriteAll(int fd, std::string_view bytes, const std::string& path);
// Writes the bytes over the start of the file and cuts it to their length.
bool OverwriteAll(int fd, std::string_view bytes, const std::string& path);
// The whole file, from its start; ReadRest from where the file stands. Both append to bytes.
bool ReadAll(int fd, std::string& bytes);
bool ReadRest(int fd, std::string& bytes);
// The file's data and length on the disk; its times may follow later, nothing needs them.
bool SyncData(int fd, const std::string& path);
// The folder's entries on the disk, so that a rename or a new name survives a power loss.
bool SyncFolder(const std::string& folder);
bool Rename(const std::string& from, const std::string& to);
bool Remove(const std::string& path);

// Length of the folder part of a path, its last slash included; 0 for a bare name.
std::size_t FolderLength(const std::string& nativePath);
std::string FolderOf(const std::string& nativePath);
// The folder as a path the system opens: "." for a bare name's.
std::string OpenableFolder(const std::string& nativePath);

// Who we are and the umask, asked of the system once per process instead of once per save: a
// run writes a page per site.
uid_t EffectiveUser();
gid_t EffectiveGroup();
mode_t Umask();

} // namespace write_io
