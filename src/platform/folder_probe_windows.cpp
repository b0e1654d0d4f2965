#include "platform/folder_probe.h"

#include "platform/wide_path.h"

#include <algorithm>
#include <vector>

TFolderProbe ProbeFolder(std::string_view folder) {
    TFolderProber prober;
    return prober.Probe(folder);
}

namespace {

constexpr DWORD Missing = INVALID_FILE_ATTRIBUTES;

// Whether this user may add files and folders to the folder, as its access list tells. The
// read-only mark means nothing for a folder on Windows (it marks customised ones), so it is not
// asked. Where the list cannot be read the answer is yes: the save itself then tells.
bool MayCreateIn(const std::wstring& folder) {
    constexpr SECURITY_INFORMATION asked =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD needed = 0;
    ::GetFileSecurityW(folder.c_str(), asked, nullptr, 0, &needed);
    if (needed == 0)
        return true;
    std::vector<unsigned char> descriptor(needed);
    if (!::GetFileSecurityW(folder.c_str(), asked, descriptor.data(), needed, &needed))
        return true;
    HANDLE process = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(),
                            TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_IMPERSONATE, &process))
        return true;
    // AccessCheck asks an impersonation token, as a server would for a client.
    HANDLE token = nullptr;
    const bool duplicated = ::DuplicateToken(process, SecurityImpersonation, &token) != 0;
    ::CloseHandle(process);
    if (!duplicated)
        return true;
    GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                            FILE_ALL_ACCESS};
    DWORD wanted = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY;
    ::MapGenericMask(&wanted, &mapping);
    PRIVILEGE_SET privileges{};
    DWORD privilegesLength = sizeof privileges;
    DWORD granted = 0;
    BOOL allowed = FALSE;
    const bool checked = ::AccessCheck(descriptor.data(), token, wanted, &mapping, &privileges,
                                       &privilegesLength, &granted, &allowed) != 0;
    ::CloseHandle(token);
    return !checked || allowed != FALSE;
}

// The map's key for a wide path: its bytes, which keep every character apart.
std::string Key(const std::wstring& path) {
    return std::string(reinterpret_cast<const char*>(path.data()), path.size() * sizeof(wchar_t));
}

// The folder a prefixed path without a delimiter at its end lies in; npos for a root. A root
// keeps its delimiter: "\\?\C:" without it names the drive, not the folder at its top, so a
// folder right below a drive's root would find no parent to be made in.
std::size_t ParentEnd(const std::wstring& path) {
    const std::size_t root = RootLength(path);
    if (path.size() <= root)
        return std::wstring::npos;
    return std::max(path.find_last_of(L'\\'), root);
}

} // namespace

TFolderProber::~TFolderProber() = default;

// Each folder costs one look at its attributes; a missing one then asks its parents, each looked
// at once per prober and remembered.
TFolderProbe TFolderProber::Probe(std::string_view folder) {
    std::wstring path = LongPath(folder);
    if (path.empty())
        return TFolderProbe::NotCreatable;
    while (path.size() > RootLength(path) && path.back() == L'\\')
        path.pop_back();
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != Missing) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            return TFolderProbe::NotCreatable;
        return MayCreateIn(path) ? TFolderProbe::Writable : TFolderProbe::NotWritable;
    }
    const std::size_t cut = ParentEnd(path);
    if (cut == std::wstring::npos)
        return TFolderProbe::NotCreatable;
    return Parent(Key(path.substr(0, cut))).CanCreateInside ? TFolderProbe::Creatable
                                                            : TFolderProbe::NotCreatable;
}

TFolderProber::TParent& TFolderProber::Parent(const std::string& key) {
    if (const auto known = FParents.find(key); known != FParents.end())
        return known->second;
    const std::wstring path(reinterpret_cast<const wchar_t*>(key.data()),
                            key.size() / sizeof(wchar_t));
    TParent parent;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != Missing) {
        parent.Exists = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        parent.CanCreateInside = parent.Exists && MayCreateIn(path);
    } else {
        const DWORD error = ::GetLastError();
        const std::size_t cut = ParentEnd(path);
        // Only a missing folder can be made; one that cannot be looked at cannot.
        if ((error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) &&
            cut != std::wstring::npos)
            parent.CanCreateInside = Parent(Key(path.substr(0, cut))).CanCreateInside;
    }
    return FParents.emplace(key, parent).first->second;
}
