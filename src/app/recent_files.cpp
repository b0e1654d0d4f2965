#include "app/recent_files.h"

#include "platform/app_folders.h"
#include "platform/exe_path.h"
#include "platform/files.h"

#include <algorithm>

void TRecentFiles::Load() {
    FItems.clear();
    std::string text;
    if (!ReadWholeFile(FFileName, text)) {
        return;
    }
    std::string_view rest = text;
    while (!rest.empty() && FItems.size() < MaxCount) {
        const std::size_t end = rest.find_first_of("\r\n");
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && std::find(FItems.begin(), FItems.end(), line) == FItems.end()) {
            FItems.emplace_back(line);
        }
    }
}

bool TRecentFiles::Add(std::string_view path) {
    // A path with a line break could not be read back as one entry.
    if (path.empty() || path.find_first_of("\r\n") != std::string_view::npos) {
        return false;
    }
    std::erase(FItems, path);
    FItems.insert(FItems.begin(), std::string(path));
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
    std::string text;
    for (const std::string& item : FItems) {
        text += item;
        text += "\r\n";
    }
    return WriteWholeFileAtomic(FFileName, text);
}

std::string RecentFilesFileName() {
    const std::string name = ExtractFileName(ExecutablePath());
    const std::size_t dot = name.rfind('.');
    return ConfigFolder() + (dot == std::string::npos ? name : name.substr(0, dot)) + ".recent";
}
