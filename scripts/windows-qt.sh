#!/usr/bin/env bash
# Cross-builds a static Qt 6 (Core, Gui, Widgets, Test and the windows platform plugin) for
# 64-bit Windows from Debian's own qtbase source package with Debian's mingw-w64 compiler, then
# builds quastor.exe against it. Run on demand; it takes an hour or more on a small machine.
#   scripts/windows-qt.sh [work-folder]      (default: build-windows-qt in the repository)
# Every step leaves a mark in the work folder and is skipped when run again; remove the folder
# of a step (src, build-qt, prefix, build-quastor) to redo it.
# Niceness and parallel jobs: QUASTOR_JOBS (default 2); everything runs under nice and ionice
# so that other work on the machine keeps its processor.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mkdir -p "${1:-$repo/build-windows-qt}" && cd "${1:-$repo/build-windows-qt}" && pwd)
jobs=${QUASTOR_JOBS:-2}
low=(nice -n 19 ionice -c3)

# The host tools (moc, rcc, uic) come from Debian's own Qt, which must be the very version built
# here: Qt refuses host tools of another version.
version=6.4.2
debian_version=$version+dfsg-10
pool=http://deb.debian.org/debian/pool/main/q/qt6-base
dsc=qt6-base_$debian_version.dsc
host_cmake=/usr/lib/x86_64-linux-gnu/cmake

src=$work/src
build_qt=$work/build-qt
prefix=$work/prefix
build_quastor=$work/build-quastor

step() { echo "==> $*"; }
fail() {
    echo "windows-qt: $*" >&2
    exit 1
}

step "Packages"
source "$repo/scripts/deps.sh"
# quastor_install_deps always wants the native build's packages too; they are needed anyway to
# configure the project, and the host Qt is part of them.
quastor_install_deps g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix qt6-base-dev-tools \
    ninja-build wget dpkg-dev xz-utils wine
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
case $host_version in
"$version"+*) ;;
*) fail "the host Qt is $host_version, but the source package is $version" ;;
esac

step "Source package $debian_version"
cd "$work"
if [ ! -e "$src/.unpacked" ]; then
    [ -e "$dsc" ] || wget -nv "$pool/$dsc"
    # The .dsc names the tarballs with their size and SHA-256; each is checked before use. The
    # .dsc's own signature is only checked when Debian's keyring happens to be installed.
    sums=$(sed -n '/^Checksums-Sha256:/,/^[^ ]/p' "$dsc" | grep '^ ')
    [ -n "$sums" ] || fail "no SHA-256 checksums in $dsc"
    while read -r sum size name; do
        if [ ! -e "$name" ] || [ "$(stat -c %s "$name")" != "$size" ]; then
            rm -f "$name"
            wget -nv "$pool/$name"
        fi
        echo "$sum  $name" | sha256sum -c --quiet - || fail "$name does not match $dsc"
    done <<<"$sums"
    rm -rf "$src"
    # Unpacking applies Debian's patches, security fixes among them.
    "${low[@]}" dpkg-source -x "$dsc" "$src" >/dev/null
    touch "$src/.unpacked"
fi

# Debian's source leaves out the Wacom tablet headers (their licence forbids changes), so the
# tablet events go; the Windows plugin uses them for nothing else.
# Off as well: what the window does not use (OpenGL, Vulkan, SQL, network, D-Bus, printing, XML,
# concurrent, JPEG) and what Windows does without (ICU, FreeType, fontconfig, zstd, pkg-config).
# Direct2D stays on although nothing draws with it: Qt 6.4 builds its DirectWrite font engine and
# font database only along with it, and the windows plugin cannot link without them.
# The third-party libraries Qt needs are its bundled copies: the cross compiler has none to offer.
qt_options=(
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_opengl=OFF
    -DINPUT_opengl=no
    -DFEATURE_vulkan=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_freetype=OFF
    -DFEATURE_fontconfig=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_pkg_config=OFF
    -DFEATURE_androiddeployqt=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_doubleconversion=OFF
)

step "Configure Qt for Windows"
if [ ! -e "$build_qt/.configured" ]; then
    start=$SECONDS
    "${low[@]}" cmake -G Ninja -S "$src" -B "$build_qt" \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" "${qt_options[@]}" >"$work/configure-qt.log" 2>&1 ||
        fail "configuring Qt failed, see $work/configure-qt.log"
    touch "$build_qt/.configured"
    echo "configured in $((SECONDS - start)) s"
fi

step "Build and install Qt into $prefix"
if [ ! -e "$prefix/.installed" ]; then
    start=$SECONDS
    "${low[@]}" cmake --build "$build_qt" --parallel "$jobs" >"$work/build-qt.log" 2>&1 ||
        fail "building Qt failed, see the end of $work/build-qt.log"
    "${low[@]}" cmake --install "$build_qt" >"$work/install-qt.log" 2>&1 ||
        fail "installing Qt failed, see $work/install-qt.log"
    touch "$prefix/.installed"
    echo "built and installed in $((SECONDS - start)) s"
fi

step "Build quastor.exe"
# Qt's own toolchain file adds the prefix to the cross compiler's search root and names the host
# tools; it loads the project's toolchain file first. Only the program is built here: the
# tests have their own cross-build.
"${low[@]}" cmake -G Ninja -S "$repo" -B "$build_quastor" \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
    -DCMAKE_BUILD_TYPE=Release -DQUASTOR_WINDOW=ON -DQUASTOR_BUILD_TESTS=OFF >"$work/configure-quastor.log" 2>&1 ||
    fail "configuring the project failed, see $work/configure-quastor.log"
"${low[@]}" cmake --build "$build_quastor" --target quastor --parallel "$jobs" ||
    fail "building quastor.exe failed"
echo "Built $build_quastor/src/app/quastor.exe; start it with: wine $build_quastor/src/app/quastor.exe"
