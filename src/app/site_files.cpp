/*
 * Sorts file names by extension and builds the texts of the boxes about opening, saving and
 * salvaging files. The texts hold a mark in place of each path, so a caller must pass the box as
 * many names as there are marks, in the same order. Failure reasons come in as errno values, which
 * the caller has to take before another call can change them. Nothing here shows a box.
 */
#include "app/site_files.h"

#include "docs/file_damage.h"
#include "docs/set_file.h"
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
    // "list.old.vqk" gives ".vqk", and so does a file named just ".vqk", for which
    // std::filesystem's own extension() would be empty. A name that ends in a dot gives ".".
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// Built during static initialisation, so the message functions below must not be called from the
// initialiser of a global in another source file.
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
    // A refusal takes precedence: when there is one, errorNumber is not looked at and may hold
    // anything.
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

namespace {

// Counts CR LF pairs plus one, so the text after the last pair is a line even when empty: "a\r\nb"
// gives 2 and "a\r\nb\r\n" gives 3. A lone CR or LF does not count.
int LineCount(std::string_view text) {
    if (text.empty())
        return 0;
    int lines = 1;
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos;
         at = text.find("\r\n", at + 2))
        ++lines;
    return lines;
}

} // namespace

std::string DamagedSetFileQuestion(const TSetFileSalvage& salvage) {
    // The site list and the settings are reported separately, since either may be found without
    // the other. Both start as "none" and are replaced only when their part was found, so a site
    // list that was found but is empty shows 0 lines rather than "none".
    std::string sites = Sjis("ありません");
    if (salvage.SiteListFound) {
        sites = std::to_string(LineCount(salvage.SiteList)) + Sjis(" 行") +
                (salvage.SiteListWhole ? Sjis("（最後まで読めました）")
                                       : Sjis("（途中までです。途中で切れた行は除きました）"));
    }
    std::string settings = Sjis("ありません");
    if (salvage.SettingsFound) {
        // The number of settings is told only when they are incomplete, because then the user has
        // to know that the rest keep their present values.
        settings = salvage.SettingsWhole
                       ? Sjis("すべて読めました")
                       : Sjis("途中までです（読めた ") + std::to_string(salvage.SettingsCount) +
                             Sjis(" 項目だけを使い、ほかは今の値のままにします）");
    }
    return Sjis("セットファイルが壊れているため、そのままでは開けません。\r\n") + NameLine +
           DamageText(salvage.Read) + Sjis("\r\n\r\n読み取れた内容: サイトリスト ") + sites +
           Sjis("、設定 ") + settings +
           Sjis("\r\n\r\n読み取れた内容を、新しい無題の文書として開きますか？\r\n"
                "（壊れたファイルは変更しません。保存するときは、名前を付けて保存します）");
}

std::string MissingTemplatesMessage(std::string_view lines) {
    // The closing text begins with a single line break, so a blank line separates it from the
    // names only if lines ends with a break of its own.
    return Sjis("このセットファイルが指定しているテンプレートが、テンプレートの一覧にありません。"
                "\r\n\r\n") +
           std::string(lines) +
           Sjis("\r\n名前はそのまま残しています。作成する前に、この名前でテンプレートを追加するか、"
                "別のテンプレートを選んでください。");
}

std::string MissingTemplatesForRunMessage(std::string_view lines) {
    return Sjis("次のテンプレートがテンプレートの一覧にないため、テンプレートが空です。\r\n\r\n") +
           std::string(lines) +
           Sjis("\r\nこの名前でテンプレートを追加するか、別のテンプレートを選んでから作成して"
                "ください。");
}

std::string Utf8ConvertedMessage(const std::vector<int>& lossyLines) {
    std::string message = Sjis("UTF-8 のファイルだったため、CP932 に変換して読み込みました。"
                               "\r\n保存すると CP932 で書き出されます。");
    if (lossyLines.empty()) {
        return message;
    }
    // Keeps the box small for a file with many such lines: with 23 of them, the first 20 numbers
    // are listed and the rest become a count of 3. With exactly 20, no count is added.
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
