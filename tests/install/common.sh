# Shared by the install tests. Arguments: BUILD_DIR VERSION APP_ID WITH_BATCH(yes|no).
set -euo pipefail
build=$1
version=$2
app_id=$3
with_batch=$4

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

scratch=$(mktemp -d)
# A test may have taken write permission away from a folder; give it back so all can go.
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT

# What Qt's offscreen platform says on every start; anything else on stderr is a fault.
offscreen_notices=$scratch/offscreen_notices
printf '%s\n' 'This plugin does not support propagateSizeHints()' >"$offscreen_notices"

# Runs a program with a clean environment whose home is HOME_DIR, so that nothing of the
# machine's own user leaks in and nothing is written to it.
run_as_user() {
    local home=$1
    shift
    mkdir -p "$home" "$scratch/runtime"
    chmod 700 "$scratch/runtime"
    env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$scratch/runtime" \
        QT_QPA_PLATFORM=offscreen timeout 60 "$@"
}

# start_window QUASTOR HOME_DIR [FILE]: the window starts offscreen (with FILE, as a desktop
# starts it for a file), closes by itself (saving what it saves at close), ends with status 0
# and prints nothing alarming.
start_window() {
    local program=$1 home=$2 log=$scratch/window.log status=0
    shift 2
    run_as_user "$home" env QUASTOR_TEST_CLOSE_AFTER_START=1 "$program" "$@" >"$log" 2>&1 ||
        status=$?
    [ "$status" -eq 0 ] || fail "$program ended with status $status: $(cat "$log")"
    local other
    other=$(grep -v -x -F -f "$offscreen_notices" "$log" || true)
    [ -z "$other" ] || fail "$program printed: $other"
}

# check_batch QUASTOR_BATCH: --help and --version answer with status 0, the version being the
# build's.
check_batch() {
    local program=$1 out
    out=$(run_as_user "$scratch/batch-home" "$program" --help) ||
        fail "$program --help failed"
    [ -n "$out" ] || fail "$program --help printed nothing"
    out=$(run_as_user "$scratch/batch-home" "$program" --version) ||
        fail "$program --version failed"
    grep -q -F "$version" <<<"$out" || fail "$program --version says '$out', not $version"
}

# check_tree PREFIX: the files a desktop needs are where it looks for them, and nothing else
# (a library or header of the build or of a test framework) came along.
check_tree() {
    local prefix=$1 program expected
    expected=$(
        printf '%s\n' bin/quastor share/quastor/vqkTemplate.tmpl \
            "share/applications/$app_id.desktop" \
            "share/icons/hicolor/scalable/apps/$app_id.svg" "share/metainfo/$app_id.metainfo.xml"
        [ "$with_batch" = no ] || printf '%s\n' bin/quastor-batch share/man/man1/quastor-batch.1 \
            share/bash-completion/completions/quastor-batch \
            share/zsh/vendor-completions/_quastor-batch \
            share/fish/vendor_completions.d/quastor-batch.fish
    )
    local found
    found=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
    [ "$found" = "$(sort <<<"$expected")" ] ||
        fail "the installed files are not the expected ones:"$'\n'"$found"
    for program in quastor $([ "$with_batch" = yes ] && echo quastor-batch); do
        [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
    done
    local desktop=$prefix/share/applications/$app_id.desktop
    local icon=$prefix/share/icons/hicolor/scalable/apps/$app_id.svg
    local metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
    for file in "$desktop" "$icon" "$metainfo"; do
        [ -s "$file" ] || fail "${file#"$prefix"/} is missing"
    done
    grep -q '<svg' "$icon" || fail "the icon is not an SVG image"
    grep -q -x "Icon=$app_id" "$desktop" || fail "the menu entry does not name the icon"
    grep -q -x "Exec=quastor" "$desktop" || fail "the menu entry does not start quastor"
    grep -q -F "<release version=\"$version\"" "$metainfo" ||
        fail "the metainfo does not carry version $version"
}

# check_batch_docs PREFIX: the manual page renders without a warning, the bash completion
# completes, and the manual page and all three completions name every long option --help lists.
check_batch_docs() {
    local prefix=$1 page=$1/share/man/man1/quastor-batch.1 report
    local bash_file=$1/share/bash-completion/completions/quastor-batch
    local zsh_file=$1/share/zsh/vendor-completions/_quastor-batch
    local fish_file=$1/share/fish/vendor_completions.d/quastor-batch.fish
    report=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$scratch/man.txt") ||
        fail "man cannot render the manual page: $report"
    [ -z "$report" ] || fail "man warns on the manual page: $report"
    grep -q 'quastor-batch' "$scratch/man.txt" || fail "the manual page renders empty"
    local options
    options=$(run_as_user "$scratch/batch-home" "$prefix/bin/quastor-batch" --help |
        grep -o -E '^  (-[a-zA-Z], |    )--[a-z-]+' | grep -o -E -- '--[a-z-]+')
    [ "$(wc -l <<<"$options")" -ge 19 ] || fail "--help lists too few options: $options"
    local option
    for option in $options; do
        grep -q -F -- "${option//-/\\-}" "$page" || fail "the manual page lacks $option"
        grep -q -F -- "$option" "$bash_file" || fail "the bash completion lacks $option"
        grep -q -F -- "$option" "$zsh_file" || fail "the zsh completion lacks $option"
        grep -q -F -- "-l ${option#--} " "$fish_file" || fail "the fish completion lacks $option"
    done
    local completed
    completed=$(bash -c 'source "$1"; COMP_WORDS=(quastor-batch --sum); COMP_CWORD=1
        _quastor_batch; echo "${COMPREPLY[*]}"
        COMP_WORDS=(quastor-batch --summary ""); COMP_CWORD=2; _quastor_batch
        echo "${COMPREPLY[*]}"' sh "$bash_file") || fail "the bash completion does not load"
    [ "$completed" = $'--summary\ntext json' ] ||
        fail "the bash completion completes '$completed'"
    head -1 "$zsh_file" | grep -q -x '#compdef quastor-batch' ||
        fail "the zsh completion does not declare its command"
}
