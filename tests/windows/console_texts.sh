#!/usr/bin/env bash
# quastor-batch.exe on a Japanese Windows console (code page 932), its output redirected: the
# texts come out in CP932, as type and findstr read them, but the JSON summary stays UTF-8, which
# is all a JSON reader takes; --help names Ctrl+C, the only stop a console gives; the log spells
# every path with the backslash, however the site list wrote it.
#   console_texts.sh quastor-batch.exe vqkTemplate.tmpl
set -euo pipefail
exe=$1
templates=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
    echo "console_texts: $*" >&2
    exit 1
}

# wine makes a console of the terminal it starts on, with the code page of the language asked
# for; script(1) gives it one. Only wine is told the language: the system may not have it.
in_console() {
    script -qec "env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 $1" /dev/null >/dev/null
}

to_utf8() { iconv -f CP932 -t UTF-8 "$1"; }

in_console "wine '$exe' --help >help.txt"
help=$(to_utf8 help.txt) || fail "--help did not come out in CP932"
grep -q 'Ctrl+C では書き出し中のページを' <<<"$help" || fail "--help does not name Ctrl+C: $help"
grep -q '130  Ctrl+C で止めた' <<<"$help" || fail "--help does not give Ctrl+C's exit code"
! grep -q 'SIG' <<<"$help" || fail "--help names signals Windows does not send"

# A folder under a file cannot be made: the reason is the system's, in Japanese.
touch file
printf 'a,http://a.jp/,x,{$RunningFolder}file/sub\r\nb,http://b.jp/,y,{$RunningFolder}out/deep/b\r\n' >list.txt
folder=$(winepath -w "$work")
in_console "wine '$exe' --force -l 1 -p 1 --templates '$(winepath -w "$templates")' \
    --running-folder '$folder\\' --summary json list.txt >out.json 2>err.txt" || true
to_utf8 err.txt | grep -q 'フォルダを作成できませんでした' ||
    fail "the problems on standard error are not CP932: $(cat err.txt)"
python3 - out.json <<'EOF' || fail "the JSON summary is not UTF-8 JSON: $(cat out.json)"
import json, sys
with open(sys.argv[1], encoding="utf-8") as f:
    summary = json.load(f)
assert summary["pages_written"] == 1, summary
skipped = summary["skipped"]
assert len(skipped) == 1 and skipped[0]["path"].endswith("\\file\\sub\\"), skipped
assert any(ord(c) > 0x3000 for c in skipped[0]["reason"]), skipped
EOF

in_console "wine '$exe' --force -v -l 1 -p 1 --templates '$(winepath -w "$templates")' \
    --running-folder '$folder/' list.txt >log.txt 2>/dev/null" || true
written=$(to_utf8 log.txt | grep 'リンクファイルを書き出しました') || fail "no page in the log: $(cat log.txt)"
grep -q -F "\\out\\deep\\b\\link1.html]" <<<"$written" || fail "the log spells the path otherwise: $written"
! grep -q / <<<"${written#*\]}" || fail "the log mixes delimiters: $written"
echo "console texts: CP932 texts, UTF-8 JSON, Ctrl+C, backslashes"
