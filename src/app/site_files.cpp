#include "app/site_files.h"

#include "platform/casefold.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/system_error.h"

namespace {

// From the last dot of the name, the dot included; empty without one. A dot is never the
// second byte of a double-byte character, so the plain search is safe.
std::string_view FileExtension(std::string_view path) {
    const std::string_view name = std::string_view(path).substr(ExtractFilePath(path).size());
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

} // namespace

bool IsSetFileName(std::string_view path) {
    return SameTextIgnoreCase(FileExtension(path), ".vqk");
}

bool IsDroppableFileName(std::string_view path) {
    const std::string_view ext = FileExtension(path);
    return SameTextIgnoreCase(ext, ".txt") || SameTextIgnoreCase(ext, ".dat") ||
           SameTextIgnoreCase(ext, ".vqk");
}

std::string OpenFailedMessage(std::string_view path, int errorNumber) {
    return Sjis("ファイルを開けません。\r\n") + std::string(path) + "\r\n" +
           SystemErrorMessage(errorNumber);
}

std::string SaveFailedMessage(std::string_view path, int errorNumber) {
    return Sjis("ファイルに保存できません。\r\n") + std::string(path) + "\r\n" +
           SystemErrorMessage(errorNumber);
}
