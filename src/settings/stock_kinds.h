#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// How a registered property's value is kept. Values other than these behave as skPlain.
enum TZTStockKind : std::uint8_t {
    skPlain = 0,
    // Scrambled with the entry's alphabet: kept out of plain sight, not out of reach.
    skScrambled = 1,
    // The executable's folder is kept as a marker, so a copy moved elsewhere finds its paths.
    skRunningFolder = 6,
    // Kept whole in a file of its own instead of the settings file.
    skOwnFile = 7
};

// What stands for the executable's folder in a kept path.
inline constexpr std::string_view RunningFolderMarker = "\t{$RunningFolder}\t";
// Follows the key in the tags of a property's block.
inline constexpr std::string_view PropsTagSuffix = "\t_Props_\t";

// The key name when one is given; otherwise component name, "." (or "-" for skOwnFile),
// property name, "[sub name]" when there is one, and ".prop" for skOwnFile.
std::string StockKey(std::string_view componentName, std::string_view propName,
                     std::string_view subName, TZTStockKind kind, std::string_view keyName);

// Where an own file lies: a rooted key is a path of its own, any other lies in the folder.
std::filesystem::path OwnFilePath(const std::filesystem::path& stockFolder, std::string_view key);

// The executable's folder without a trailing delimiter, except the root, which keeps its one.
std::string ExecutableFolder();

// The first exact occurrence of pattern, starting on a character boundary, replaced.
std::string ReplaceFirst(std::string_view text, std::string_view pattern,
                         std::string_view replacement);
