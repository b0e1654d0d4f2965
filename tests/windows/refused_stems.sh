#!/usr/bin/env bash
# quastor-batch.exe refuses, before it reads a page or makes a folder, a stem whose pages Windows
# cannot name: a character Windows forbids in names, or a page that would be named like a device
# ("com" writes com1.html, which is COM1). It answers 2, as for every unusable stem, names the
# stem, and writes nothing. A stem whose pages Windows can name runs.
# Usage: refused_stems.sh WINDOWS_QUASTOR_BATCH_EXE TEMPLATE_FILE
set -euo pipefail
windows=$1 templates=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for i in 1 2 3 4 5; do
    printf 'site%d,https://example.jp/%d/,x,{$RunningFolder}s%d\r\n' "$i" "$i" "$i"
done >"$work/list.txt"
mkdir -p "$work/out"
run() {
    wine "$windows" --seed 1 --links 2 --templates "$(winepath -w "$templates")" \
        --running-folder "$(winepath -w "$work/out")\\" --stem "$1" \
        "$(winepath -w "$work/list.txt")" >"$work/stdout" 2>"$work/stderr"
}

failed=0
for stem in 'a*b' 'x?' 'a|b' 'a"b' 'a<b' 'a>b' 'a:b' com lpt LPT con.x 'nul .x'; do
    status=0
    run "$stem" || status=$?
    if [ "$status" -ne 2 ] || ! grep -q -F -- "$stem" "$work/stderr" ||
        [ -n "$(ls -A "$work/out")" ]; then
        echo "stem [$stem]: exit $status, or not named, or something written:" >&2
        cat "$work/stderr" >&2
        failed=1
    fi
    rm -rf "${work:?}/out/"*
done
for stem in com1 console link; do
    status=0
    run "$stem" || status=$?
    if [ "$status" -ne 0 ] || [ ! -f "$work/out/s1/${stem}1.html" ]; then
        echo "stem [$stem]: exit $status, or its page missing:" >&2
        cat "$work/stderr" >&2
        failed=1
    fi
    rm -rf "${work:?}/out/"*
done
exit "$failed"
