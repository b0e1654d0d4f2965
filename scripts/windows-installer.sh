#!/usr/bin/env bash
# The Windows installer, built with NSIS and proven under wine.
#
#   scripts/windows-installer.sh QUASTOR_EXE QUASTOR_BATCH_EXE OUTPUT_FOLDER
#
# QUASTOR_EXE and QUASTOR_BATCH_EXE are the built programs (the window and the batch program,
# 64-bit, no DLL beside them); the installer is left as
# OUTPUT_FOLDER/quastor-<version>-win64-setup.exe, next to the folder it was staged in
# (OUTPUT_FOLDER/installer/). The version is the one of project() in CMakeLists.txt.
#
# Environment: WINEPREFIX names the wine prefix to test in (made when missing; it must not be the
# user's own, since the test installs and uninstalls there and clears the settings of the
# installed copy in it). WINEDEBUG and WINEDLLOVERRIDES are taken as given, defaulting to what
# scripts/windows.sh uses; wine's menu builder is always turned off, so the shortcut the
# installer makes never reaches this machine's desktop. DISPLAY is not used.
#
# The test: a silent install into the default folder; the files, the Start-menu shortcut, the
# .vqk association and the uninstall entry are there; the installed quastor-batch.exe, an
# installed copy by the installer's mark although wine lets the user write its folder, copies
# the shipped template file into its configuration folder on its first start and writes the
# installed example's pages; a silent uninstall leaves no program file, shortcut or registry key
# behind but keeps the configuration folder; a second install and an uninstall with /PURGE
# removes that folder too. Installs nsis (and wine) when missing, as scripts/windows.sh does.
set -euo pipefail

fail() {
    echo "windows-installer: $*" >&2
    exit 1
}

[ $# -eq 3 ] || fail "usage: $0 QUASTOR_EXE QUASTOR_BATCH_EXE OUTPUT_FOLDER"
window=$(realpath -e "$1") || fail "no $1"
batch=$(realpath -e "$2") || fail "no $2"
mkdir -p "$3"
out=$(realpath "$3")
[ -n "${WINEPREFIX:-}" ] || fail "WINEPREFIX must name the wine prefix to test in"
cd "$(dirname "$0")/.."
source scripts/deps.sh
quastor_install_deps "${quastor_windows_packages[@]}"

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=};winemenubuilder.exe=d"
unset DISPLAY
started=$SECONDS

# Only the window itself may be shipped as quastor.exe: a 64-bit Windows program that carries the
# window's own start-up switch.
x86_64-w64-mingw32-objdump -f "$window" 2>/dev/null | grep -q 'file format pei-x86-64' ||
    fail "$window is not a 64-bit Windows program"
grep -a -q -F QUASTOR_TEST_CLOSE_AFTER_START "$window" || fail "$window is not the window"
[ "$(basename "$window")" = quastor.exe ] || fail "$window is not named quastor.exe"
[ "$(basename "$batch")" = quastor-batch.exe ] || fail "$batch is not named quastor-batch.exe"

# --- The installer ---------------------------------------------------------------------------
version=$(sed -n 's/^project(Quastor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no version in CMakeLists.txt"
file_version=$version
while [ "$(tr -cd . <<<"$file_version" | wc -c)" -lt 3 ]; do
    file_version=$file_version.0
done
setup=$out/quastor-$version-win64-setup.exe
stage=$out/installer
rm -rf "$stage" "$setup"
mkdir -p "$stage"
cp "$window" "$batch" examples/vqkTemplate.tmpl examples/sites.vqk "$stage/"
# The texts a Windows user opens in Notepad: CP932 with CR LF.
for text in README.txt quastor-installed.txt; do
    sed "s/@VERSION@/$version/g" "packaging/windows/$text" | sed 's/$/\r/' |
        iconv -f UTF-8 -t CP932 >"$stage/$text"
done
makensis -WX -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DFILE_VERSION="$file_version" \
    -DSTAGE="$stage" -DOUTFILE="$setup" packaging/windows/quastor.nsi >"$out/makensis.log" 2>&1 ||
    fail "makensis failed: $(cat "$out/makensis.log")"
[ -s "$setup" ] || fail "makensis made no $setup"

# --- Under wine ------------------------------------------------------------------------------
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making the wine prefix"
    wineboot --init >/dev/null 2>&1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A folder of this prefix's user, as Windows names it and as this machine does.
windows_variable() {
    wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'
}
unix_path() {
    winepath -u "$1" 2>/dev/null | sed 's|/$||'
}
local_appdata=$(windows_variable LOCALAPPDATA)
appdata=$(windows_variable APPDATA)
instdir_w="$local_appdata\\Programs\\Quastor"
instdir=$(unix_path "$instdir_w")
config=$(unix_path "$appdata\\Vellumo\\Quastor")
shortcut=$(unix_path "$appdata\\Microsoft\\Windows\\Start Menu\\Programs")/"Quastor 4号.lnk"
[ -n "$instdir" ] && [ -n "$config" ] || fail "wine names no user folders"

registry_value() {
    wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p'
}
registry_key_exists() {
    wine reg query "$1" >/dev/null 2>&1
}

# What a run of an earlier, broken test left: the first start must find no settings.
rm -rf "$instdir" "$config" "$shortcut"
wine reg delete 'HKCU\Software\Classes\.vqk' /f >/dev/null 2>&1 || true
wine reg delete 'HKCU\Software\Classes\Vellumo.Quastor.vqk' /f >/dev/null 2>&1 || true
wine reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quastor' /f \
    >/dev/null 2>&1 || true

install_silently() {
    local status=0
    wine "$setup" /S || status=$?
    [ "$status" -eq 0 ] || fail "the silent install ended with status $status"
    local found expected
    found=$(ls -A "$instdir" | sort)
    expected=$(printf '%s\n' README.txt quastor-batch.exe quastor-installed.txt quastor.exe \
        sites.vqk uninstall.exe vqkTemplate.tmpl | sort)
    [ "$found" = "$expected" ] || fail "the install folder holds:"$'\n'"$found"
    cmp -s "$instdir/quastor.exe" "$window" || fail "the installed quastor.exe differs"
    cmp -s "$instdir/quastor-batch.exe" "$batch" || fail "the installed quastor-batch.exe differs"
}

# The silent uninstaller, run as NSIS runs it when started by hand: from a copy outside the
# folder it removes (so that it can remove itself), here waited for.
uninstall_silently() {
    local copy=$scratch/uninstall-$RANDOM
    mkdir -p "$copy"
    cp "$instdir/uninstall.exe" "$copy/"
    local status=0
    wine "$copy/uninstall.exe" /S "$@" "_?=$instdir_w" || status=$?
    [ "$status" -eq 0 ] || fail "the silent uninstall $* ended with status $status"
    [ ! -e "$instdir" ] || fail "the uninstall $* left:"$'\n'"$(find "$instdir")"
    [ ! -e "$shortcut" ] || fail "the uninstall $* left the Start-menu shortcut"
    ! registry_key_exists 'HKCU\Software\Classes\Vellumo.Quastor.vqk' ||
        fail "the uninstall $* left the .vqk class"
    [ -z "$(registry_value 'HKCU\Software\Classes\.vqk')" ] ||
        fail "the uninstall $* left .vqk opening in the window"
    ! registry_key_exists 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quastor' ||
        fail "the uninstall $* left its entry among the installed programs"
}

install_silently
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
[ "$(registry_value 'HKCU\Software\Classes\.vqk')" = Vellumo.Quastor.vqk ] ||
    fail ".vqk is not given to the window"
command=$(registry_value 'HKCU\Software\Classes\Vellumo.Quastor.vqk\shell\open\command')
[ "$command" = "\"$instdir_w\\quastor.exe\" \"%1\"" ] || fail ".vqk opens with: $command"
registry_key_exists 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quastor' ||
    fail "no entry among the installed programs"
[ ! -e "$config" ] || fail "the installer wrote the user's settings"

# The first start of the installed batch program, on the installed example, into a folder of
# the test's own. Wine lets the user write the install folder, so only the installer's mark
# makes this an installed copy: the template file must come from the configuration folder.
pages=$scratch/pages
mkdir -p "$pages"
before=$(ls -A "$instdir")
status=0
wine "$instdir/quastor-batch.exe" --seed 1 --running-folder "$(winepath -w "$pages")\\" \
    "$instdir_w\\sites.vqk" >"$scratch/batch.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the installed quastor-batch.exe ended with $status: $(cat "$scratch/batch.log")"
cmp -s "$config/vqkTemplate.tmpl" examples/vqkTemplate.tmpl ||
    fail "the first start did not copy the shipped template file into $config"
[ "$(ls -A "$instdir")" = "$before" ] || fail "the installed copy wrote beside itself"
# Every folder the example names holds its pages.
folders=$(grep -a -o -E '\{\$RunningFolder\}[A-Za-z0-9/_-]+' examples/sites.vqk | sort -u |
    sed 's/^{$RunningFolder}//')
[ -n "$folders" ] || fail "the example names no folders"
for folder in $folders; do
    compgen -G "$pages/$folder/*.html" >/dev/null ||
        fail "the installed example wrote no pages into $folder: $(cat "$scratch/batch.log")"
done

# The user's work stays through an uninstall and a new install.
printf 'x' >"$config/kept-by-the-user.txt"
uninstall_silently
cmp -s "$config/vqkTemplate.tmpl" examples/vqkTemplate.tmpl ||
    fail "the uninstall did not keep the user's template file"
[ -f "$config/kept-by-the-user.txt" ] || fail "the uninstall did not keep the user's files"

install_silently
[ -f "$config/kept-by-the-user.txt" ] || fail "a new install touched the user's settings"
uninstall_silently /PURGE
[ ! -e "$config" ] || fail "the uninstall /PURGE kept $config"

echo "Built $setup ($(($(stat -c %s "$setup") / 1024)) KiB) and tested it under wine in" \
    "$((SECONDS - started)) s"
