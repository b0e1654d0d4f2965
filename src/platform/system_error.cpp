/*
 * Turns an errno value into a finished Japanese sentence through one switch. Values a user would
 * act on in the same way share a sentence, and any value without a case still yields a sentence
 * that carries its number.
 */
#include "platform/system_error.h"

#include "platform/cp932.h"

#include <cerrno>

std::string SystemErrorMessage(int errorNumber) {
    switch (errorNumber) {
    case ENOENT:
        return Sjis("指定されたファイルが見つかりません。");
    case ENOTDIR:
        // A file stands where the path needs a folder.
        return Sjis("パスの途中にフォルダーではないファイルがあります。");
    case EEXIST:
        return Sjis("既に存在するファイルを作成することはできません。");
    case EACCES:
    case EPERM:
        return Sjis("アクセスが拒否されました。");
    case EROFS:
        return Sjis("メディアは書き込み禁止になっています。");
    case ENOSPC:
#ifdef EDQUOT
    // A used-up quota reads as a full disk; the guard is there because not every system defines
    // EDQUOT.
    case EDQUOT:
#endif
        return Sjis("ディスクに十分な空き領域がありません。");
    case EFBIG:
        return Sjis("ファイルが大きすぎます。");
    case EISDIR:
        return Sjis("指定されたパスはフォルダーです。");
    case ENAMETOOLONG:
        return Sjis("ファイル名が長すぎます。");
    case EINVAL:
        return Sjis("ファイル名、フォルダー名、またはボリューム ラベルの構文が間違っています。");
    case EMFILE:
    case ENFILE:
        return Sjis("開いているファイルが多すぎます。");
    case EBUSY:
    case ETXTBSY:
        return Sjis("プロセスはファイルにアクセスできません。別のプロセスが使用中です。");
    case ENOMEM:
        return Sjis("この操作を完了するのに十分な記憶域がありません。");
    case ELOOP:
        return Sjis("シンボリック リンクを解決できません。");
    case EIO:
        return Sjis("I/O デバイス エラーが発生したため、要求を実行できませんでした。");
    default:
        // The number keeps unlisted errors apart: 32 gives a sentence ending in "(エラー番号 32)。".
        return Sjis("システム エラーが発生しました (エラー番号 ") + std::to_string(errorNumber) +
               Sjis(")。");
    }
}
