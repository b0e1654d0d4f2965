/*
 * Builds the keys and paths under which properties are stocked, with text helpers for folders.
 * StockKey names the entry, and for a property kept in its own file OwnFilePath can turn such a
 * key into a path.
 */
#include "settings/stock_kinds.h"

#include "platform/app_folders.h"
#include "platform/casefold.h"
#include "platform/files.h"

std::string StockKey(std::string_view componentName, std::string_view propName,
                     std::string_view subName, TZTStockKind kind, std::string_view keyName) {
    // A given key name is used as it is, without ".prop" even for an own file. Otherwise "Grid",
    // "Items" and "Row" give "Grid.Items[Row]", or "Grid-Items[Row].prop" for an own file.
    if (!keyName.empty()) {
        return std::string(keyName);
    }
    const bool ownFile = kind == skOwnFile;
    std::string key(componentName);
    key.append(ownFile ? "-" : ".").append(propName);
    if (!subName.empty()) {
        key.append("[").append(subName).append("]");
    }
    if (ownFile) {
        key.append(".prop");
    }
    return key;
}

std::filesystem::path OwnFilePath(const std::filesystem::path& stockFolder, std::string_view key) {
    bool rooted = !key.empty() && key.front() == PathDelim;
    // A drive letter counts only where the delimiter is a backslash; elsewhere "C:x" is an
    // ordinary name under the stock folder.
    if constexpr (PathDelim == '\\') {
        const auto isLetter = [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        };
        rooted = rooted || (key.size() >= 2 && isLetter(key[0]) && key[1] == ':');
    }
    // The key is a CP932 text of the system; the folder is the file system's own name.
    return rooted ? Cp932Path(key) : stockFolder / Cp932Path(key);
}

std::string ExecutableFolder() {
    std::string folder = DefaultRunningFolder();
    // The length test keeps a root that is the delimiter alone. "C:\Tool\" becomes "C:\Tool",
    // while "C:\" loses its delimiter here and gets it back below.
    if (folder.size() > 1 && folder.back() == PathDelim) {
        folder.pop_back();
    }
    if constexpr (PathDelim == '\\') {
        // "C:" alone would mean the drive's current folder, not its root.
        if (folder.size() == 2 && folder[1] == ':') {
            folder += PathDelim;
        }
    }
    return folder;
}

std::string ReplaceFirst(std::string_view text, std::string_view pattern,
                         std::string_view replacement) {
    // A CP932 second byte can equal an ASCII character such as the backslash, so the match has to
    // start on a character boundary. An empty pattern leaves the text unchanged; replacing "." by
    // "-" in "a.b.c" gives "a-b.c".
    const std::size_t at =
        pattern.empty() ? std::string_view::npos : FindOnCharBoundary(text, pattern);
    if (at == std::string_view::npos) {
        return std::string(text);
    }
    std::string result(text.substr(0, at));
    result.append(replacement).append(text.substr(at + pattern.size()));
    return result;
}
