#!/usr/bin/env bash
# The Debian package CPack builds: its name, version and computed dependencies, and the
# programs started from a scratch root it was unpacked into (dpkg -x).
source "$(dirname "$0")/common.sh"

cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$scratch/cpack.log")"
deb=$scratch/package/quastor_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no ${deb##*/} among: $(ls "$scratch/package")"
[ "$(dpkg-deb -f "$deb" Package)" = quastor ] || fail "the package is not named quastor"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

depends=$(dpkg-deb -f "$deb" Depends)
# One package name a line, versions and alternatives taken apart.
names=$(sed -E 's/\([^)]*\)//g; s/[,|]/\n/g' <<<"$depends" | tr -d ' ')
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 fonts-noto-cjk qt6-translations-l10n \
    libqt6svg6; do
    grep -q -x -F "$needed" <<<"$names" || fail "Depends lacks $needed: $depends"
done
# Every package named is a real one: the tests that just ran needed them all on this machine.
for name in $names; do
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' ||
        fail "Depends names $name, which this machine does not have"
done

root=$scratch/root
dpkg -x "$deb" "$root"
check_tree "$root/usr"
if [ "$with_batch" = yes ]; then
    check_batch "$root/usr/bin/quastor-batch"
    check_batch_docs "$root/usr"
fi
start_window "$root/usr/bin/quastor" "$scratch/home"
echo "${deb##*/} built, unpacked and started; Depends: $depends"
