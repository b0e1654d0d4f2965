#pragma once

#include "platform/cp932.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>

// How a CP932 path reaches the system calls of src/platform; not for use outside it.

// The file system speaks UTF-8 here; the conversion is lossless for any CP932 byte string, so
// every name a user can type reaches the same file again. Plain ASCII, as most paths are, is
// spelled alike in both and skips the table walk.
inline void AssignNativePath(std::string& out, std::string_view path) {
    unsigned char high = 0;
    for (const char c : path)
        high |= static_cast<unsigned char>(c);
    if (high < 0x80)
        out.assign(path);
    else
        out = Cp932ToUtf8(path);
}

inline std::string NativePath(std::string_view path) {
    std::string native;
    AssignNativePath(native, path);
    return native;
}

// A zero byte would cut the name short on its way to the system and name another file.
inline bool UsablePath(std::string_view path) {
    return !path.empty() && path.find('\0') == std::string_view::npos;
}

// The same for a name already the file system's, in whatever units it is spelled.
inline bool UsableName(const std::filesystem::path& path) {
    const std::filesystem::path::string_type& name = path.native();
    return !name.empty() && name.find(std::filesystem::path::value_type()) == name.npos;
}

// Answers false for a path no file can have, with errno saying why, as a failed call would.
inline bool UnusablePath(std::string_view path) {
    errno = path.empty() ? ENOENT : EINVAL;
    return false;
}

inline bool UnusableName(const std::filesystem::path& path) {
    errno = path.empty() ? ENOENT : EINVAL;
    return false;
}
