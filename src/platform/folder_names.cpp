#include "platform/folder_names.h"

#include "platform/casefold.h"
#include "platform/cp932.h"
#include "platform/files.h"
#ifdef _WIN32
#include "platform/wide_path.h"
#endif

#include <filesystem>
#include <functional>
#include <system_error>

namespace {

// The parts between the delimiters of the path, walked on character boundaries.
template <class TVisit> void ForEachPart(std::string_view path, const TVisit& visit) {
    if constexpr (PathDelim == '/') {
        // '/' is never a trail byte, so no character needs a look of its own.
        for (std::size_t start = 0;;) {
            const std::size_t end = path.find('/', start);
            visit(path.substr(start, end == std::string_view::npos ? end : end - start));
            if (end == std::string_view::npos)
                return;
            start = end + 1;
        }
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size();) {
        if (i == path.size() || IsPathDelimiterAt(path, i)) {
            visit(path.substr(start, i - start));
            start = i + 1;
            ++i;
            continue;
        }
        // A stray lead byte before a delimiter does not hide it.
        const bool pair = IsLeadByte(path[i]) && i + 1 < path.size() &&
                          IsTrailByteValue(static_cast<unsigned char>(path[i + 1]));
        i += pair ? 2 : 1;
    }
}

} // namespace

bool IsAbsolutePath(std::string_view path) {
#ifdef _WIN32
    if (path.size() >= 3 && path[1] == ':' && IsPathDelimiterAt(path, 2))
        return true;
    return path.size() >= 2 && IsPathDelimiterAt(path, 0) && IsPathDelimiterAt(path, 1);
#else
    return !path.empty() && path[0] == '/';
#endif
}

TFolderAnchor FolderAnchorOf(std::string_view path) {
    if (IsAbsolutePath(path))
        return TFolderAnchor::Absolute;
#ifdef _WIN32
    if (!path.empty() && IsPathDelimiterAt(path, 0))
        return TFolderAnchor::DriveRoot;
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        return TFolderAnchor::DriveFolder;
#endif
    return TFolderAnchor::Relative;
}

TPathNames SystemPathNames([[maybe_unused]] std::string_view path) {
    TPathNames names;
#ifdef _WIN32
    // Bytes that are no CP932 text make no wide path, and no fault: they are told of elsewhere.
    std::wstring wide = WidePath(path);
    std::wstring faulty;
    names.Fault = MakeWindowsNames(wide, &faulty, &names.Trimmed);
    if (names.Fault != TNameFault::None)
        names.FaultyName = NarrowText(faulty);
#endif
    return names;
}

TNameFault SystemFileNameFault([[maybe_unused]] std::string_view name) {
#ifdef _WIN32
    return WindowsNameFault(WidePath(name));
#else
    return TNameFault::None;
#endif
}

void AppendFolderKey(std::string& key, std::string_view folder) {
    const std::size_t start = key.size();
    const bool rooted = !folder.empty() && IsPathDelimiterAt(folder, 0);
#ifdef _WIN32
    // "\\server\share" is a folder of another machine: its two delimiters are no run of one.
    if (rooted && folder.size() >= 2 && IsPathDelimiterAt(folder, 1))
        key += PathDelim;
#endif
    if (rooted)
        key += PathDelim;
    bool first = true;
    ForEachPart(folder, [&](std::string_view part) {
        if (part.empty() || part == ".")
            return;
        if (!first)
            key += PathDelim;
        key.append(part);
        first = false;
    });
    // A name of only "." parts is the current folder itself.
    if (key.size() == start && !folder.empty())
        key += '.';
}

bool IsFolderKey(std::string_view folder) {
    // Only a '/' delimits here, so the folder is its own key when every part between them has
    // something in it other than a lone ".". Byte by byte: folders are short, and a search per
    // part costs more than the look at each byte.
    if (PathDelim != '/' || folder.empty())
        return false;
    std::size_t start = folder.front() == '/' ? 1 : 0;
    for (std::size_t i = start; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '/')
            continue;
        if (i == start || (i == start + 1 && folder[start] == '.'))
            return false;
        start = i + 1;
    }
    return true;
}

bool SameFolderKey(std::string_view a, std::string_view b) {
#ifdef _WIN32
    return SameTextIgnoreCase(a, b);
#else
    return a == b;
#endif
}

std::size_t HashFolderKey(std::string_view key) {
#ifdef _WIN32
    return HashIgnoreCase(key);
#else
    return std::hash<std::string_view>{}(key);
#endif
}

std::string CurrentFolder() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error)
        return {};
#ifdef _WIN32
    return IncludeTrailingPathDelimiter(NarrowText(current.wstring()));
#else
    return IncludeTrailingPathDelimiter(Utf8ToCp932(current.string()));
#endif
}
