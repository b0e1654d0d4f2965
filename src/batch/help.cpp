/*
 * Builds the texts of --help and --version. The help is one CP932 string joined from fixed pieces
 * and a few that depend on the platform: StopText() and the exit code list both ask
 * TerminateSignalArrives() whether SIGTERM can be named, and InterruptName() supplies the name of
 * the interrupt. Nothing is printed or stored here, so the caller has to write the result through
 * a function that takes CP932.
 */
#include "batch/help.h"

#include "platform/cp932.h"
#include "platform/signal_catch.h"

#ifndef QUASTOR_VERSION
#error "the build passes the project's version as QUASTOR_VERSION"
#endif

namespace {

// The line ends where it would on a terminal of 80 columns either way.
std::string StopText() {
    // Where the terminate signal can arrive, both signals are named, and the exit code list in
    // BatchHelpText() then shows 143 as well.
    if (TerminateSignalArrives())
        return Sjis("SIGINT と SIGTERM では書き出し中の\n"
                    "ページを終えて止まり、まとめを出します。\n");
    // The same test leaves 143 out of the exit code list, so the two places agree on which signals
    // end a run.
    return Sjis("Ctrl+C では書き出し中のページを\n"
                "終えて止まり、まとめを出します。\n");
}

} // namespace

// Every line fits 80 columns of a terminal, a Japanese character taking two.
std::string BatchHelpText() {
    // The option list and its ranges are written by hand, not made from the parser's table. A new
    // option, another default or a changed limit (999 for links and pages, 64 for jobs) has to be
    // entered here too. Sjis() converts each literal piece, while InterruptName() is joined in as
    // it comes.
    return Sjis("使い方: quastor-batch [オプション] ファイル\n"
                "\n"
                "セットファイル (.vqk) かサイトリストのファイルから、ウィンドウと同じ方法で\n"
                "リンク集を作成します。ファイルに - を指定すると標準入力から読みます。\n"
                "書き出す前にサイトリストをチェックし、問題を標準エラーに表示します。エラーが\n"
                "あれば書き出しません (--force で書き出します)。テンプレートはテンプレート\n"
                "ファイルから名前で選びます (セットファイルの名前、なければ先頭のもの)。\n"
                "\n"
                "オプション:\n"
                "      --templates ファイル   使うテンプレートファイル (既定: vqkTemplate.tmpl)\n"
                "      --link-template 名前   リンクテンプレートの名前\n"
                "      --page-template 名前   ページテンプレートの名前\n"
                "  -l, --links 数             1 ページのリンク数 (1 から 999)\n"
                "  -p, --pages 数             1 サイトのページ数 (1 から 999)\n"
                "      --stem 文字列          書き出すファイル名の頭 (空なら link)\n"
                "      --memory               メモリモード: 書き出さず、1 ページ目だけ作る\n"
                "      --no-memory            セットファイルがメモリモードでも書き出す\n"
                "      --running-folder フォルダ\n"
                "                             {$RunningFolder} の表すフォルダ\n"
                "                             (既定: 実行ファイルのフォルダ)\n"
                "  -s, --seed 数              乱数の種: 同じ種・リスト・テンプレート・設定なら\n"
                "                             毎回同じページになる\n"
                "  -n, --check                書き出さず、サイトリストの問題を行番号つきで報告\n"
                "      --force                チェックでエラーが見つかっても書き出す\n"
                "      --encoding 文字コード  サイトリストの文字コード: cp932、utf-8、auto\n"
                "                             (既定: auto。UTF-8 と読めるものを CP932 に変換)\n"
                "      --preview 名前かURL    そのサイトの 1 ページ目を表示する (書き出しなし)\n"
                "      --preview-bytes 名前かURL\n"
                "                             その 1 ページ目をファイルのバイトのまま出す\n"
                "                             (CP932、改行 CR LF)\n"
                "  -q, --quiet                エラーのほかは何も表示しない (警告も出さない)\n"
                "  -v, --verbose              書き出した各ファイルのログを標準出力に表示する\n"
                "      --summary 形式         最後のまとめの形式: text か json (既定: text)\n"
                "      --sync                 書き出したフォルダを最後に 1 回ずつディスクへ同期\n"
                "  -j, --jobs 数              ページを書き出すスレッドの数 (1 から 64。既定: CPU\n"
                "                             のコア数。1 なら作るスレッドが自分で書き出す)\n"
                "  -h, --help                 この説明を表示する\n"
                "  -V, --version              バージョンを表示する\n"
                "\n"
                "標準出力には最後のまとめ 1 行だけを出します。失敗したページ、飛ばしたサイト、\n"
                "チェックの結果は標準エラーに出します。") +
           StopText() +
           Sjis("\n"
                "終了コード:\n"
                "  0    すべて書き出した (チェックでエラーなし)\n"
                "  1    書き出せないページ、飛ばしたサイト、同期できないフォルダがある、\n"
                "       チェックでエラーがあった (--force なしでは何も書き出さない)、\n"
                "       サイトリストが空だった、または出力を書き出せなかった\n"
                "  2    使い方の誤り、読めないセットファイル、不明なテンプレート名、\n"
                "       使えない書き出しファイル名、--preview のサイトがないか複数ある\n"
                "  130  ") +
           InterruptName() +
           Sjis(TerminateSignalArrives() ? " で止めた    143  SIGTERM で止めた\n" : " で止めた\n");
}

// The compiler joins the three neighbouring literals into one, so QUASTOR_VERSION must be defined
// as a quoted string. The text around it is plain ASCII, which has the same bytes in CP932, so it
// needs no Sjis().
std::string BatchVersionText() {
    return "quastor-batch " QUASTOR_VERSION "\n";
}
