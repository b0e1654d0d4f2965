#include "platform/app_folders.h"

#include "platform/files.h"
#include "platform/wide_path.h"

#include <atomic>
#include <filesystem>
#include <shlobj.h>
#include <string>

namespace {

// The variable when it holds an absolute path, as Windows sets it for every user; the shell's
// answer for a process started without it.
std::wstring KnownFolder(const wchar_t* variable, const KNOWNFOLDERID& id) {
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetEnvironmentVariableW(variable, value.data(), static_cast<DWORD>(value.size()));
        if (n == 0)
            break;
        if (n < value.size()) {
            value.resize(n);
            // A relative one would name a folder below wherever the program was started.
            if (std::filesystem::path(value).is_absolute())
                return value;
            break;
        }
        value.resize(n);
    }
    PWSTR path = nullptr;
    std::wstring folder;
    if (::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK)
        folder = path;
    ::CoTaskMemFree(path);
    return folder;
}

// The organisation and application folders below a base, ending in the delimiter.
std::filesystem::path AppFolderBelow(std::wstring base) {
    while (!base.empty() && (base.back() == L'\\' || base.back() == L'/'))
        base.pop_back();
    base.append(1, L'\\').append(AppOrganizationName.begin(), AppOrganizationName.end());
    base.append(1, L'\\').append(AppName.begin(), AppName.end());
    return std::filesystem::path(base.append(1, L'\\'));
}

} // namespace

// The access lists of a folder, its volume and the virtualisation of program folders all have
// their say in whether a file can be made there, so the only sure answer is to make one: a probe
// under a name no other process uses, gone again as its handle closes.
bool UserMayWriteFolder(const std::filesystem::path& folder) {
    const std::wstring wide = LongNativePath(folder);
    if (wide.empty())
        return false;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return false;
    static std::atomic<unsigned> counter{0};
    std::wstring probe = wide;
    if (probe.back() != L'\\')
        probe += L'\\';
    probe.append(L".quastor-probe-")
        .append(std::to_wstring(::GetCurrentProcessId()))
        .append(L"-")
        .append(std::to_wstring(counter.fetch_add(1)));
    const HANDLE file = ::CreateFileW(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}

std::filesystem::path InstalledConfigFolder() {
    std::filesystem::path folder = AppFolderBelow(KnownFolder(L"APPDATA", FOLDERID_RoamingAppData));
    // A failure shows where the first file is written, and its failure is reported.
    ForceDirectories(folder);
    return folder;
}

// Not created here: generation creates every site's folder with its parents.
std::filesystem::path InstalledDataFolder() {
    return AppFolderBelow(KnownFolder(L"LOCALAPPDATA", FOLDERID_LocalAppData));
}

// The installer puts the shipped files beside the programs, as the zip does.
std::vector<std::filesystem::path>
ShippedFileFolders(const std::filesystem::path& executableFolder) {
    return {executableFolder};
}
