#include "platform/app_folders.h"

#include "platform/exe_path.h"
#include "platform/files.h"

namespace {

std::string ExecutableFolder() {
    return ExtractFilePath(ExecutablePath());
}

} // namespace

bool IsPortableCopy() {
    return UserMayWriteFolder(ExecutableFolder());
}

std::string ConfigFolder() {
    return IsPortableCopy() ? ExecutableFolder() : InstalledConfigFolder();
}

std::string DefaultRunningFolder() {
    return IsPortableCopy() ? ExecutableFolder() : InstalledDataFolder();
}
