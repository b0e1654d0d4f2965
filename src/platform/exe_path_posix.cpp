/*
 * Reads the /proc/self/exe link; a failed read gives an empty path.
 */
#include "platform/exe_path.h"

#include <filesystem>
#include <system_error>

std::filesystem::path SystemExecutablePath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}
