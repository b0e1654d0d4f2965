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

std::string SetFileSaveFailedMessage(std::string_view refusal, int errorNumber) {
    return Sjis("ファイルの保存に失敗しました") + "\r\n" +
           (refusal.empty() ? SystemErrorMessage(errorNumber) : std::string(refusal));
}

std::string SafetyFileQuestion(std::string_view path, std::string_view safetyPath) {
    return Sjis("このファイルの前回の保存は、途中で止まった可能性があります。\r\n") +
           std::string(path) + Sjis("\r\n保存する前の内容が、次のファイルに残っています。\r\n") +
           std::string(safetyPath) + Sjis("\r\n\r\n保存する前の内容に戻してから開きますか？");
}

std::string SafetyRestoreFailedMessage(std::string_view safetyPath, int errorNumber) {
    return Sjis("保存する前の内容に戻せませんでした。内容は次のファイルに残っています。\r\n") +
           std::string(safetyPath) + "\r\n" + SystemErrorMessage(errorNumber);
}

std::string Utf8ConvertedMessage(const std::vector<int>& lossyLines) {
    std::string message = Sjis("UTF-8 のファイルだったため、CP932 に変換して読み込みました。"
                               "\r\n保存すると CP932 で書き出されます。");
    if (lossyLines.empty()) {
        return message;
    }
    constexpr std::size_t Shown = 20;
    message += Sjis("\r\n\r\nCP932 にない文字を「?」にした行: ");
    for (std::size_t i = 0; i < lossyLines.size() && i < Shown; ++i) {
        message += (i > 0 ? ", " : "") + std::to_string(lossyLines[i]);
    }
    if (lossyLines.size() > Shown) {
        message += Sjis(" ほか ") + std::to_string(lossyLines.size() - Shown) + Sjis(" 行");
    }
    return message;
}
