#include "app/window_state.h"

#include "platform/app_folders.h"
#include "platform/exe_path.h"
#include "platform/files.h"

namespace {

constexpr std::string_view Maximized = "maximized\r\n";
constexpr std::string_view Normal = "normal\r\n";

} // namespace

std::string WindowStateFileName() {
    const std::string name = ExtractFileName(ExecutablePath());
    const std::size_t dot = name.rfind('.');
    return ConfigFolder() + (dot == std::string::npos ? name : name.substr(0, dot)) + ".window";
}

bool LoadWindowMaximized(const std::string& fileName) {
    std::string bytes;
    return ReadWholeFile(fileName, bytes) && bytes == Maximized;
}

bool SaveWindowMaximized(const std::string& fileName, bool maximized) {
    const std::string_view state = maximized ? Maximized : Normal;
    std::string bytes;
    // The file is rewritten only when the state changed, so most closes leave it alone.
    if (ReadWholeFile(fileName, bytes) && bytes == state)
        return true;
    return WriteWholeFileAtomic(fileName, state);
}
