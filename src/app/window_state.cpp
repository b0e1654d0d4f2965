#include "app/window_state.h"

#include "platform/app_folders.h"
#include "platform/files.h"

namespace {

constexpr std::string_view Maximized = "maximized\r\n";
constexpr std::string_view Normal = "normal\r\n";

} // namespace

std::filesystem::path WindowStateFileName() {
    return ConfigFileNamed(".window");
}

bool LoadWindowMaximized(const std::filesystem::path& fileName) {
    std::string bytes;
    return ReadWholeFile(fileName, bytes) && bytes == Maximized;
}

bool SaveWindowMaximized(const std::filesystem::path& fileName, bool maximized) {
    const std::string_view state = maximized ? Maximized : Normal;
    std::string bytes;
    // The file is rewritten only when the state changed, so most closes leave it alone.
    if (ReadWholeFile(fileName, bytes) && bytes == state)
        return true;
    return WriteWholeFileAtomic(fileName, state);
}
