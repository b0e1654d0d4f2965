#include "platform/exe_path.h"

#include <optional>

namespace {
std::optional<std::string>& PathOverride() {
    static std::optional<std::string> path;
    return path;
}
} // namespace

std::string ExecutablePath() {
    if (PathOverride())
        return *PathOverride();
    return SystemExecutablePath();
}

void SetExecutablePathForTesting(std::string path) {
    PathOverride() = std::move(path);
}
