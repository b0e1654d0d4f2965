#include "batch/help.h"

#include "platform/cp932.h"

#ifndef QUASTOR_VERSION
#error "the build passes the project's version as QUASTOR_VERSION"
#endif

std::string BatchHelpText() {
    return Sjis(
        "使い方: quastor-batch [オプション] ファイル\n"
        "\n"
        "セットファイル (.vqk) またはサイトリストのファイルから、ウィンドウと同じ方法でリンク集を"
        "作成します。\n"
        "書き出す前にサイトリストをチェックし、見つかった問題を標準エラーに表示します。エラーが"
        "あれば書き出しません (--force で書き出します)。\n"
        "テンプレートはテンプレートファイルから名前で選びます (セットファイルに書かれた名前、"
        "なければ先頭のもの)。\n"
        "\n"
        "オプション:\n"
        "  --templates ファイル       使うテンプレートファイル (既定: vqkTemplate.tmpl)\n"
        "  --link-template 名前       リンクテンプレートの名前\n"
        "  --page-template 名前       ページテンプレートの名前\n"
        "  --links 数                 1 ページのリンク数 (1 から 999)\n"
        "  --pages 数                 1 サイトのページ数 (1 から 999)\n"
        "  --stem 文字列              書き出すファイル名の頭 (空なら link)\n"
        "  --memory                   メモリモード: 書き出さず、各サイトの 1 ページ目だけ作る\n"
        "  --running-folder フォルダ  {$RunningFolder} の表すフォルダ (既定: 実行ファイルの"
        "フォルダ)\n"
        "  --seed 数                  乱数の種: 同じ種・リスト・テンプレート・設定なら毎回同じ"
        "ページになる\n"
        "  --check                    何も書き出さず、サイトリストの問題を行番号つきで報告する\n"
        "  --force                    サイトリストのチェックでエラーが見つかっても書き出す\n"
        "  --encoding 文字コード      サイトリストの文字コード: cp932、utf-8、auto (既定: auto。"
        "UTF-8 と読めるものを CP932 に変換する)\n"
        "  --preview 名前かURL        そのサイトの 1 ページ目を表示する (書き出しなし)\n"
        "  --quiet                    進み具合を表示しない\n"
        "  --sync                     書き出したフォルダを、最後にフォルダごとに 1 回ディスクへ"
        "同期する\n"
        "  --help                     この説明を表示する\n"
        "  --version                  バージョンを表示する\n"
        "\n"
        "終了コード: 0 すべて書き出した (チェックでエラーなし) / 1 書き出せないページ、"
        "飛ばしたサイトか同期できないフォルダがある、またはチェックでエラーがあった (そのときは "
        "--force なしでは何も書き出さない) / 2 使い方の誤り、読めないセットファイル、不明な"
        "テンプレート名、使えない書き出しファイル名\n");
}

std::string BatchVersionText() {
    return "quastor-batch " QUASTOR_VERSION "\n";
}
