#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: the installed tree, the two desktop validators, and
# both programs starting from there, as a portable copy and as an installed one.
source "$(dirname "$0")/common.sh"

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$scratch/install.log")"
check_tree "$prefix"

report=$(desktop-file-validate "$prefix/share/applications/$app_id.desktop" 2>&1) ||
    fail "desktop-file-validate rejects the menu entry: $report"
[ -z "$report" ] || fail "desktop-file-validate has remarks: $report"
report=$(appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" 2>&1) ||
    fail "appstreamcli rejects the metainfo: $report"
report=$(appstreamcli validate-tree --no-net "$prefix" 2>&1) ||
    fail "appstreamcli rejects the installed tree: $report"

if [ "$with_batch" = yes ]; then
    check_batch "$prefix/bin/quastor-batch"
    check_batch_docs "$prefix"
fi

# A copy whose folder its user may write keeps everything there.
start_window "$prefix/bin/quastor" "$scratch/portable-home"
kept=(quastor.ini vqkTemplate.tmpl)
for file in "${kept[@]}"; do
    [ -f "$prefix/bin/$file" ] || fail "a portable copy kept no $file beside itself"
done
[ ! -e "$scratch/portable-home/.config" ] ||
    fail "a portable copy wrote to the user's configuration folder"

# The file a desktop starts the window with (a double-clicked set file) is opened as the
# document: it heads the recent files, which the window keeps beside itself.
printf 'A,http://a.example/,a,a\r\n' >"$scratch/opened list.txt"
start_window "$prefix/bin/quastor" "$scratch/portable-home" "$scratch/opened list.txt"
recent=$prefix/bin/quastor.recent
[ "$(sed -n 2p "$recent" | tr -d '\r')" = "$scratch/opened list.txt" ] ||
    fail "the window did not open the file it was started with: $(cat "$recent")"
rm "${kept[@]/#/$prefix/bin/}" "$recent"

# The same copy in a folder nobody may write is an installed one, whoever runs it: its files go
# to the user's configuration folder, made for that user alone.
chmod a-w "$prefix/bin"
before=$(ls -A "$prefix/bin")
start_window "$prefix/bin/quastor" "$scratch/installed-home"
[ "$(ls -A "$prefix/bin")" = "$before" ] || fail "an installed copy wrote beside its executable"
config=$scratch/installed-home/.config/Vellumo/Quastor
for file in "${kept[@]}"; do
    [ -f "$config/$file" ] || fail "an installed copy kept no $file in its configuration folder"
done
[ "$(stat -c %a "$config")" = 700 ] || fail "the configuration folder is open to other users"
# Its first start began with the shipped templates, which it wrote back at the close.
shipped=$prefix/share/quastor/vqkTemplate.tmpl
cmp -s "$config/vqkTemplate.tmpl" "$shipped" ||
    fail "the installed window did not start with the shipped template file"

# The first start of the batch program of the same installed copy, for a user the window never
# ran for, copies the shipped template file to where the window keeps it and runs with it;
# "{$RunningFolder}" in a site list stands for the user's data folder.
if [ "$with_batch" = yes ]; then
    printf '%s\r\n' 'A,http://a.example/,a,{$RunningFolder}a' \
        'B,http://b.example/,b,{$RunningFolder}b' >"$scratch/sites.txt"
    run_as_user "$scratch/batch-first-home" "$prefix/bin/quastor-batch" --seed 1 \
        "$scratch/sites.txt" >"$scratch/batch.log" 2>&1 ||
        fail "the installed quastor-batch failed: $(cat "$scratch/batch.log")"
    cmp -s "$scratch/batch-first-home/.config/Vellumo/Quastor/vqkTemplate.tmpl" "$shipped" ||
        fail "the installed quastor-batch did not copy the shipped template file"
    data=$scratch/batch-first-home/.local/share/Vellumo/Quastor
    for site in a b; do
        compgen -G "$data/$site/*.html" >/dev/null ||
            fail "no pages for site $site in the data folder"
    done
    [ "$(ls -A "$prefix/bin")" = "$before" ] ||
        fail "the installed quastor-batch wrote beside itself"
fi
echo "installed tree, validators and start-up checked"
