#include "platform/app_folders.h"

#include "platform/exe_path.h"
#include "platform/files.h"

namespace {

std::filesystem::path ExecutableFolder() {
    return ExecutablePath().remove_filename();
}

} // namespace

bool IsPortableCopy() {
    return UserMayWriteFolder(ExecutableFolder());
}

std::filesystem::path ConfigFolder() {
    return IsPortableCopy() ? ExecutableFolder() : InstalledConfigFolder();
}

std::filesystem::path ConfigFileNamed(std::string_view extension) {
    std::filesystem::path::string_type name = ExecutablePath().filename().native();
    const std::size_t dot = name.rfind('.');
    if (dot != std::filesystem::path::string_type::npos)
        name.resize(dot);
    std::filesystem::path file = ConfigFolder() / name;
    file += extension;
    return file;
}

std::string DefaultRunningFolder() {
    const std::filesystem::path folder =
        IsPortableCopy() ? ExecutableFolder() : InstalledDataFolder();
    return IncludeTrailingPathDelimiter(Cp932OfPath(folder));
}
