#!/usr/bin/env bash
# quastor-batch.exe under wine writes the very bytes the Linux build writes: the same list,
# templates and seed give two trees that must not differ in one byte or one name. The folders
# hold 表 and ソ, whose second byte is the delimiter's byte, and full-width names.
# Usage: same_pages.sh LINUX_QUASTOR_BATCH WINDOWS_QUASTOR_BATCH_EXE TEMPLATE_FILE
set -euo pipefail
linux=$1 windows=$2 templates=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
    for i in $(seq 1 40); do
        printf 'サイト%d,https://example.jp/%d/?q=%d,説明%d,{$RunningFolder}表ソ%d\r\n' \
            "$i" "$i" "$i" "$i" "$i"
    done
    printf 'ｶﾀｶﾅ,https://kana.example.jp/,半角,{$RunningFolder}kana/ｶﾅ\r\n'
} | iconv -f UTF-8 -t CP932 >"$work/list.txt"

mkdir -p "$work/linux" "$work/windows"
args=(--seed 20261216 --pages 3 --links 4)
"$linux" "${args[@]}" --templates "$templates" --running-folder "$work/linux/" "$work/list.txt"
wine "$windows" "${args[@]}" --templates "$(winepath -w "$templates")" \
    --running-folder "$(winepath -w "$work/windows")\\" "$(winepath -w "$work/list.txt")"

pages=$(find "$work/linux" -type f | wc -l)
if [ "$pages" -ne 123 ]; then
    echo "the Linux build wrote $pages pages, not 123" >&2
    exit 1
fi
# diff names every file that differs or is missing on either side.
diff -r "$work/linux" "$work/windows"
echo "same $pages pages, byte for byte"
