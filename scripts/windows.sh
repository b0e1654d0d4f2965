#!/usr/bin/env bash
# The Windows build, proven here without a Windows machine: cross-builds both programs
# (quastor.exe, the window, against a static Qt for Windows that scripts/windows-qt.sh builds
# once into a cache; quastor-batch.exe) and every test with mingw-w64 (static runtime, no DLLs
# of the compiler), runs the tests under wine (the window tests on Qt's offscreen platform),
# runs the shipped example through the window on Windows' own platform on an X server of its
# own, compares the pages quastor-batch.exe writes with the Linux build's, builds and tests the
# installer, and packs build-win/quastor-<version>-win64.zip.
# Installs the compiler, wine, Xvfb and NSIS when missing (apt-get, as root or through sudo -n).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
quastor_install_deps "${quastor_windows_packages[@]}"

build=${QUASTOR_WINDOWS_BUILD_DIR:-build-win}
linux_build=${QUASTOR_BUILD_DIR:-build}
started=$SECONDS

# A wine of our own in the build folder, never the user's ~/.wine; no Mono or Gecko downloads
# (nothing here needs .NET or HTML), no messages but the programs' own.
export WINEPREFIX=$PWD/$build/wine
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
mkdir -p "$build"
trap 'wineserver -k 2>/dev/null || true' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making the wine prefix"
    wineboot --init >/dev/null 2>&1
fi
# One wine server for every start of the test run, ended with the script. It answers 2 when
# one already runs for the prefix (wineboot's, still there for a few seconds), which serves.
wineserver --persistent=60 || [ $? -eq 2 ]

# The pages are compared with those of the Linux build's quastor-batch.
if [ ! -x "$linux_build/src/app/quastor-batch" ]; then
    cmake -S . -B "$linux_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$linux_build" --target quastor-batch --parallel "$(nproc)"
fi

# Qt for Windows: built on the first run (the better part of an hour), then found in the cache.
qt_started=$SECONDS
qt=$(scripts/windows-qt.sh | tail -n 1)
echo "Qt for Windows: $((SECONDS - qt_started)) s"

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DQUASTOR_WINDOW=ON -DQUASTOR_BUILD_BENCH=OFF \
    -DQUASTOR_LINUX_BATCH="$PWD/$linux_build/src/app/quastor-batch" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
exe=$build/src/app/quastor-batch.exe
window=$build/src/app/quastor.exe

# Only the system's own DLLs: the compiler's runtime and Qt are linked in.
system_dlls='kernel32|msvcrt|user32|shell32|advapi32|ole32|oleaut32|shlwapi|ws2_32|ucrtbase|gdi32|'
system_dlls+='imm32|comdlg32|dwmapi|uxtheme|winmm|version|netapi32|userenv|wtsapi32|authz|shcore|'
system_dlls+='dwrite|d3d9|d3d11|dxgi|api-ms-win-.*'
for program in "$exe" "$window"; do
    dlls=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p' |
        tr 'A-Z' 'a-z' | sort -u)
    if grep -v -E "^($system_dlls)\.dll$" <<<"$dlls"; then
        echo "$program needs a DLL that Windows does not bring (above)" >&2
        exit 1
    fi
done

# The window tests read their fonts from the system's fonts folder; a Japanese Windows has its
# Gothic faces there, this prefix gets Debian's Noto CJK, which the editor takes in their place.
ln -sf /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc "$WINEPREFIX/drive_c/windows/Fonts/"

ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"

# The shipped example through the window on Windows' own platform, which draws through wine's
# X11 driver: a wine server and an X server of its own, so that no desktop made without a
# display is reused. The first wine program of that server must be the one with the display,
# so the report's Windows name is asked for before.
report=$PWD/$build/example-on-windows.xml
rm -f "$report"
report_name=$(winepath -w "$report")
wineserver -k 2>/dev/null || true
wineserver -w
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$build/xvfb.display" &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    [ -s "$build/xvfb.display" ] && break
    sleep 0.1
done
display=:$(cat "$build/xvfb.display")
(cd "$build/tests/app" && DISPLAY=$display wine ./app_tests.exe -platform windows \
    --gtest_filter='ExampleSet.*' --gtest_output="xml:$report_name")
grep -q 'name="platform" value="windows"' "$report" || {
    echo "the example did not run on the windows platform" >&2
    exit 1
}
wineserver -k 2>/dev/null || true
kill $xvfb
wait $xvfb 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true' EXIT

# The installer, built and proven in a wine prefix of its own.
WINEPREFIX=$PWD/$build/wine-installer scripts/windows-installer.sh "$window" "$exe" "$build"

# The zip: both programs, the examples and a README in Japanese, as Windows users read them
# (CP932, CR LF), in one folder named like the zip.
version=$(sed -n 's/^project(Quastor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=quastor-$version-win64
stage=$build/zip/$name
rm -rf "$build/zip" "$build/$name.zip"
mkdir -p "$stage"
cp "$window" "$exe" examples/vqkTemplate.tmpl examples/sites.vqk "$stage/"
sed "s/@VERSION@/$version/" packaging/windows/README.txt | sed 's/$/\r/' |
    iconv -f UTF-8 -t CP932 >"$stage/README.txt"
(cd "$build/zip" && zip -q -X -r "../$name.zip" "$name")
listed=$(unzip -Z1 "$build/$name.zip" | sort)
expected=$(printf '%s\n' "$name/" "$name/README.txt" "$name/quastor.exe" \
    "$name/quastor-batch.exe" "$name/sites.vqk" "$name/vqkTemplate.tmpl" | sort)
if [ "$listed" != "$expected" ]; then
    printf 'the zip holds:\n%s\nnot:\n%s\n' "$listed" "$expected" >&2
    exit 1
fi
# The packed program starts and knows its version.
wine "$stage/quastor-batch.exe" --version | grep -q -F "$version"
echo "Built $build/$name.zip in $((SECONDS - started)) s"
