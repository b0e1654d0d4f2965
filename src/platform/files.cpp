#include "platform/files.h"

#include "platform/cp932.h"

#include <exception>

namespace {

// Byte offset just past the last delimiter that starts a character, or 0. The walk follows the
// conversion to file-system names, so it splits a path where the file system will; '/' delimits
// on Windows as well, as its file system reads it.
std::size_t NameStart(std::string_view path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size();) {
        if (path[i] == '/' || path[i] == PathDelim) {
            start = i + 1;
            ++i;
        } else {
            const bool pair = IsLeadByte(path[i]) && i + 1 < path.size() &&
                              IsTrailByteValue(static_cast<unsigned char>(path[i + 1]));
            i += pair ? 2 : 1;
        }
    }
    return start;
}

} // namespace

// char8_t spellings convert between UTF-8 and UTF-16 on Windows and copy the bytes elsewhere.
std::string PathBytes(const std::filesystem::path& path) {
    try {
        const std::u8string bytes = path.u8string();
        return std::string(bytes.begin(), bytes.end());
    } catch (const std::exception&) {
        return {};
    }
}

std::filesystem::path PathOfBytes(std::string_view bytes) {
    try {
        return std::filesystem::path(std::u8string(bytes.begin(), bytes.end()));
    } catch (const std::exception&) {
        return {};
    }
}

void AddTrailingPathDelimiter(std::string& path) {
    if (path.empty() || NameStart(path) != path.size())
        path += PathDelim;
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
    std::string result(path);
    AddTrailingPathDelimiter(result);
    return result;
}

std::string ExtractFilePath(std::string_view path) {
    return std::string(path.substr(0, NameStart(path)));
}

std::string ExtractFileName(std::string_view path) {
    return std::string(path.substr(NameStart(path)));
}
