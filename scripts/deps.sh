#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Sourced by ./test, ./run and scripts/fuzz.sh; extra package names may be passed as arguments.

# What scripts/fuzz.sh needs on top. Debian 12's default clang (14) cannot build our <ranges>
# code against its standard library; clang 16 can, and its runtime brings libFuzzer and the
# sanitizers.
quastor_fuzz_packages=(clang-16 libclang-rt-16-dev)

# What scripts/windows.sh needs on top: the cross compiler with the posix thread model (which
# std::thread needs), wine to run what it builds, Xvfb for the window on Windows' own platform,
# zip to pack it and nsis for its installer.
quastor_windows_packages=(g++-mingw-w64-x86-64-posix wine wine64 xvfb zip unzip googletest nsis)

quastor_install_deps() {
    # desktop-file-utils and appstream validate the menu entry and metainfo; dpkg-dev and file
    # let CPack compute the Debian package's dependencies; man-db and groff-base render the
    # manual page and python3 parses the batch program's JSON summary in the tests.
    local wanted=(cmake g++ make qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
                  fonts-noto-cjk qt6-translations-l10n libqt6svg6 desktop-file-utils appstream
                  dpkg-dev file man-db groff-base python3 "$@")
    local missing=()
    local p
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo -n)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q &&
        "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}
