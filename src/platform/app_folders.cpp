#include "platform/app_folders.h"

#include "platform/exe_path.h"
#include "platform/files.h"

// A copy run from its own folder keeps its files beside the executable.
std::string ConfigFolder() {
    return ExtractFilePath(ExecutablePath());
}

std::string DefaultRunningFolder() {
    return ExtractFilePath(ExecutablePath());
}
