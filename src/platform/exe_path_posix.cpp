#include "platform/exe_path.h"

#include "platform/cp932.h"

#include <filesystem>
#include <system_error>

std::string SystemExecutablePath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : Utf8ToCp932(self.string());
}
