#include "platform/exe_path.h"

#include "platform/cp932.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace {
std::optional<std::string>& PathOverride() {
    static std::optional<std::string> path;
    return path;
}
} // namespace

std::string ExecutablePath() {
    if (PathOverride())
        return *PathOverride();
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : Utf8ToCp932(self.string());
}

void SetExecutablePathForTesting(std::string path) {
    PathOverride() = std::move(path);
}
