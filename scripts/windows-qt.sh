#!/usr/bin/env bash
# Cross-builds a static Qt 6 for 64-bit Windows (Core, Gui, Widgets, Test, the windows and the
# offscreen platform plugins, the Windows style) from Debian's own qtbase source package with
# Debian's mingw-w64 compiler, and prints the folder it is installed in.
#   scripts/windows-qt.sh          (prints the prefix on its last line)
# The build takes the better part of an hour on a small machine, so it lands in a cache outside
# the checkout, named by this script's digest (which pins the source's digest): a later run, a
# clean clone or CI finds it there and builds nothing. A changed script builds a new one.
# Cache folder: QUASTOR_CACHE_DIR (default ${XDG_CACHE_HOME:-~/.cache}/quastor).
# Parallel jobs: QUASTOR_JOBS (default: one per core). Everything runs under nice and ionice so
# that other work on the machine keeps its processor.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
jobs=${QUASTOR_JOBS:-$(nproc)}
low=(nice -n 19 ionice -c3)

# The host tools (moc, rcc, uic) come from Debian's own Qt, which must be the very version built
# here: Qt refuses host tools of another version. The .dsc is pinned by its digest; it names the
# tarballs with their sizes and digests in turn.
version=6.4.2
debian_version=$version+dfsg-10
dsc=qt6-base_$debian_version.dsc
dsc_sha256=1b4b5c8610a553d4211fa81e268b1a3b0a6339ae5444fdb7e60d7616da651970
pool=http://deb.debian.org/debian/pool/main/q/qt6-base
host_cmake=/usr/lib/x86_64-linux-gnu/cmake

fail() {
    echo "windows-qt: $*" >&2
    exit 1
}
step() { echo "==> $*" >&2; }

cache=${QUASTOR_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/quastor}
key=$(sha256sum "$0" | cut -c1-16)
prefix=$cache/windows-qt-$version-$key
if [ -e "$prefix/.installed" ]; then
    echo "$prefix"
    exit 0
fi

source "$repo/scripts/deps.sh"
quastor_install_deps g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix qt6-base-dev-tools \
    ninja-build wget dpkg-dev xz-utils >&2
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
case $host_version in
"$version"+*) ;;
*) fail "the host Qt is $host_version, but the source package is $version" ;;
esac

# One build at a time per cache; a second run waits for the first and then finds its result.
mkdir -p "$cache"
exec 9>"$cache/windows-qt.lock"
flock 9
if [ -e "$prefix/.installed" ]; then
    echo "$prefix"
    exit 0
fi

# Work happens beside the result and is resumed after a break: each step leaves a mark. The
# prefix appears under its own name only once Qt is installed whole.
work=$prefix.work
src=$work/src
build_qt=$work/build
staged=$work/prefix
mkdir -p "$work"
cd "$work"

step "Source package $debian_version"
if [ ! -e "$src/.unpacked" ]; then
    [ -e "$dsc" ] || wget -nv "$pool/$dsc"
    echo "$dsc_sha256  $dsc" | sha256sum -c --quiet - || {
        rm -f "$dsc"
        fail "$dsc does not have the digest this script expects"
    }
    sums=$(sed -n '/^Checksums-Sha256:/,/^[^ ]/p' "$dsc" | grep '^ ')
    while read -r sum size name; do
        if [ ! -e "$name" ] || [ "$(stat -c %s "$name")" != "$size" ]; then
            rm -f "$name"
            wget -nv "$pool/$name"
        fi
        echo "$sum  $name" | sha256sum -c --quiet - || fail "$name does not match $dsc"
    done <<<"$sums"
    rm -rf "$src"
    # Unpacking applies Debian's patches, security fixes among them.
    "${low[@]}" dpkg-source -x "$dsc" "$src" >/dev/null 2>&1 || fail "unpacking $dsc failed"
    touch "$src/.unpacked"
fi

# Debian's source leaves out the Wacom tablet headers (their licence forbids changes), so the
# tablet events go; the Windows plugin uses them for nothing else.
# Off as well: what the window does not use (OpenGL, Vulkan, SQL, network, D-Bus, printing, XML,
# concurrent, JPEG, GIF) and what Windows does without (ICU, fontconfig, zstd, pkg-config).
# FreeType stays, bundled: the offscreen platform, which the window tests run on, draws with it.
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
    -DFEATURE_gif=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_freetype=ON
    -DFEATURE_system_freetype=OFF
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
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_STAGING_PREFIX="$staged" \
        "${qt_options[@]}" >"$work/configure.log" 2>&1 ||
        fail "configuring Qt failed, see $work/configure.log"
    grep -q '^QT_FEATURE_freetype:INTERNAL=ON' "$build_qt/CMakeCache.txt" ||
        fail "Qt was configured without FreeType, which the offscreen platform needs"
    touch "$build_qt/.configured"
    step "configured in $((SECONDS - start)) s"
fi

step "Build Qt ($jobs jobs)"
start=$SECONDS
"${low[@]}" cmake --build "$build_qt" --parallel "$jobs" >"$work/build.log" 2>&1 ||
    fail "building Qt failed, see the end of $work/build.log"
rm -rf "$staged"
"${low[@]}" cmake --install "$build_qt" >"$work/install.log" 2>&1 ||
    fail "installing Qt failed, see $work/install.log"
[ -e "$staged/plugins/platforms/libqoffscreen.a" ] && [ -e "$staged/plugins/platforms/libqwindows.a" ] ||
    fail "the platform plugins are missing from $staged/plugins/platforms"
step "built and installed in $((SECONDS - start)) s"

# The prefix takes its name only when whole; the work folder (gigabytes) goes.
touch "$staged/.installed"
mv "$staged" "$prefix"
rm -rf "$work"
echo "$prefix"
