#include "platform/app_folders.h"

#include "platform/cp932.h"
#include "platform/exe_path.h"
#include "platform/files.h"
#include "platform/system_error.h"

#include <cerrno>

namespace {

std::filesystem::path ExecutableFolder() {
    return ExecutablePath().remove_filename();
}

TShippedFileCopy CopyFailure(const char* what, int reason, std::filesystem::path file) {
    return {Sjis(what) + FileNameMark + "\n" + SystemErrorMessage(reason), std::move(file)};
}

} // namespace

bool IsPortableCopy() {
    // The mark first: the write probe would otherwise make and drop a file in an installed
    // program's folder at every start.
    const std::filesystem::path folder = ExecutableFolder();
    return !FileExists(folder / std::filesystem::path(std::string(InstalledCopyMark))) &&
           UserMayWriteFolder(folder);
}

std::filesystem::path ConfigFolder() {
    return IsPortableCopy() ? ExecutableFolder() : InstalledConfigFolder();
}

std::filesystem::path ConfigFileNamed(std::string_view extension) {
    std::filesystem::path::string_type name = ExecutablePath().filename().native();
    const std::size_t dot = name.rfind('.');
    if (dot != std::filesystem::path::string_type::npos)
        name.resize(dot);
    std::filesystem::path file = ConfigFolder() / name;
    file += extension;
    return file;
}

TShippedFileCopy CopyShippedFile(std::string_view name) {
    if (IsPortableCopy())
        return {};
    const std::filesystem::path fileName{std::string(name)};
    const std::filesystem::path target = InstalledConfigFolder() / fileName;
    // Asked at every start: once the user has a file, even a link or one unreadable for now,
    // nothing is read or written here again.
    if (FileExists(target) || IsSymbolicLink(target))
        return {};
    for (const std::filesystem::path& folder : ShippedFileFolders(ExecutableFolder())) {
        const std::filesystem::path shipped = folder / fileName;
        if (!FileExists(shipped))
            continue;
        std::string bytes;
        if (!ReadWholeFile(shipped, bytes))
            return CopyFailure("付属のファイルを読み込めません: ", errno, shipped);
        // Written whole under a name of its own, then moved to a name no file holds yet: two
        // programs starting together both copy, and the second move finds the first one's file.
        // A copy cut short leaves the staging file, which the next start writes over.
        std::filesystem::path staging = target;
        staging += ".shipped";
        if (WriteWholeFileAtomic(staging, bytes) && RenameFile(staging, target))
            return {};
        const int reason = errno;
        DeleteFile(staging);
        if (FileExists(target))
            return {};
        return CopyFailure("付属のファイルを設定フォルダーにコピーできません: ", reason, target);
    }
    return {};
}

std::string DefaultRunningFolder() {
    const std::filesystem::path folder =
        IsPortableCopy() ? ExecutableFolder() : InstalledDataFolder();
    return IncludeTrailingPathDelimiter(Cp932OfPath(folder));
}
