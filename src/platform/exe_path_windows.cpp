#include "platform/exe_path.h"

#include "platform/wide_path.h"

std::filesystem::path SystemExecutablePath() {
    // The call cuts a path longer than the buffer short and says so only by filling it.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return std::filesystem::path(WithoutLongPrefix(path));
        }
        path.resize(path.size() * 2);
    }
}
