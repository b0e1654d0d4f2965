/*
 * Keeps a short list of paths without duplicates and rewrites its whole file at each change. Load
 * accepts lists with or without the header line, while Save writes only the form with it. The
 * constructor reads nothing, so Load must come before the first Add, which would otherwise replace
 * the stored list with a single entry.
 */
#include "app/recent_files.h"

#include "platform/app_folders.h"
#include "platform/files.h"

#include <algorithm>

void TRecentFiles::Load() {
    FItems.clear();
    std::string text;
    if (!ReadWholeFile(FFileName, text)) {
        return;
    }
    std::string_view rest = text;
    // Cuts at either CR or LF, so a CR LF pair yields an extra empty line that the loop below
    // skips: "a\r\nb" comes out as "a", "", "b".
    const auto nextLine = [&rest] {
        const std::size_t end = rest.find_first_of("\r\n");
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        return line;
    };
    // The header must fill its line: a first line that only begins with the same words is read as
    // a CP932 path.
    const bool names =
        rest.starts_with(Header) && (rest.size() == Header.size() || rest[Header.size()] == '\r' ||
                                     rest[Header.size()] == '\n');
    if (names) {
        nextLine();
    }
    // Empty lines and duplicates take no place, so the limit counts only the entries kept.
    while (!rest.empty() && FItems.size() < MaxCount) {
        const std::string_view line = nextLine();
        if (line.empty()) {
            continue;
        }
        const std::filesystem::path item = names ? PathOfBytes(line) : Cp932Path(line);
        if (!item.empty() && std::find(FItems.begin(), FItems.end(), item) == FItems.end()) {
            FItems.push_back(item);
        }
    }
}

bool TRecentFiles::Add(const std::filesystem::path& path) {
    // A path with a line break could not be read back as one entry.
    const std::string bytes = PathBytes(path);
    if (bytes.empty() || bytes.find_first_of("\r\n") != std::string::npos) {
        return false;
    }
    std::erase(FItems, path);
    FItems.insert(FItems.begin(), path);
    if (FItems.size() > MaxCount) {
        FItems.resize(MaxCount);
    }
    return Save();
}

bool TRecentFiles::Clear() {
    FItems.clear();
    return Save();
}

bool TRecentFiles::Save() const {
    std::string text(Header);
    text += "\r\n";
    for (const std::filesystem::path& item : FItems) {
        text += PathBytes(item);
        text += "\r\n";
    }
    return WriteWholeFileAtomic(FFileName, text);
}

std::filesystem::path RecentFilesFileName() {
    return ConfigFileNamed(".recent");
}
