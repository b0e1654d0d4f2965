/*
 * Answers with the path a test has set, if there is one, and otherwise asks the system anew on
 * each call.
 */
#include "platform/exe_path.h"

#include <optional>

namespace {
std::optional<std::filesystem::path>& PathOverride() {
    static std::optional<std::filesystem::path> path;
    return path;
}
} // namespace

std::filesystem::path ExecutablePath() {
    if (PathOverride())
        return *PathOverride();
    return SystemExecutablePath();
}

void SetExecutablePathForTesting(std::filesystem::path path) {
    PathOverride() = std::move(path);
}
