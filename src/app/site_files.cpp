#include "app/site_files.h"

#include "platform/casefold.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/system_error.h"
#include "ui/message_boxes.h"

namespace {

// From the last dot of the name, the dot included; empty without one. A dot is never a byte of
// a double-byte character, in CP932 or UTF-8, so the plain search in the name's bytes is safe.
std::string FileExtension(const std::filesystem::path& path) {
    const std::string name = PathBytes(path.filename());
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

const std::string NameLine = std::string(1, FileNameMark) + "\r\n";

} // namespace

bool IsSetFileName(const std::filesystem::path& path) {
    return SameTextIgnoreCase(FileExtension(path), ".vqk");
}

bool IsDroppableFileName(const std::filesystem::path& path) {
    const std::string ext = FileExtension(path);
    return SameTextIgnoreCase(ext, ".txt") || SameTextIgnoreCase(ext, ".dat") ||
           SameTextIgnoreCase(ext, ".vqk");
}

std::string OpenFailedMessage(int errorNumber) {
    return Sjis("ファイルを開けません。\r\n") + NameLine + SystemErrorMessage(errorNumber);
}

std::string SaveFailedMessage(int errorNumber) {
    return Sjis("ファイルに保存できません。\r\n") + NameLine + SystemErrorMessage(errorNumber);
}

std::string SetFileSaveFailedMessage(std::string_view refusal, int errorNumber) {
    return Sjis("ファイルの保存に失敗しました") + "\r\n" + NameLine +
           (refusal.empty() ? SystemErrorMessage(errorNumber) : std::string(refusal));
}

std::string SafetyFileQuestion() {
    return Sjis("このファイルの前回の保存は、途中で止まった可能性があります。\r\n") + NameLine +
           Sjis("保存する前の内容が、次のファイルに残っています。\r\n") + NameLine +
           Sjis("\r\n保存する前の内容に戻してから開きますか？");
}

std::string SafetyRestoreFailedMessage(int errorNumber) {
    return Sjis("保存する前の内容に戻せませんでした。内容は次のファイルに残っています。\r\n") +
           NameLine + SystemErrorMessage(errorNumber);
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
