#!/usr/bin/env bash
# The Windows build, proven here without a Windows machine: cross-builds the Qt-free layers,
# their tests and quastor-batch.exe with mingw-w64 (static runtime, no DLLs of the compiler),
# runs the tests under wine, compares the pages quastor-batch.exe writes with the Linux build's,
# and packs build-win/quastor-batch-<version>-win64.zip.
# Installs the compiler and wine when missing (apt-get, as root or through sudo -n).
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

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DQUASTOR_BUILD_BENCH=OFF \
    -DQUASTOR_LINUX_BATCH="$PWD/$linux_build/src/app/quastor-batch" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
exe=$build/src/app/quastor-batch.exe

# Only the system's own DLLs: the compiler's runtime is linked in.
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' |
    sort -u)
if grep -v -E '^(kernel32|msvcrt|user32|shell32|advapi32|ole32|shlwapi|ws2_32|ucrtbase|api-ms-win-.*)\.dll$' \
    <<<"$dlls"; then
    echo "quastor-batch.exe needs a DLL that Windows does not bring (above)" >&2
    exit 1
fi

ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"

# The zip: the program, the examples and a README in Japanese, as Windows users read them
# (CP932, CR LF), in one folder named like the zip.
version=$(sed -n 's/^project(Quastor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=quastor-batch-$version-win64
stage=$build/zip/$name
rm -rf "$build/zip" "$build/$name.zip"
mkdir -p "$stage"
cp "$exe" examples/vqkTemplate.tmpl examples/sites.vqk "$stage/"
sed "s/@VERSION@/$version/" packaging/windows/README.txt | sed 's/$/\r/' |
    iconv -f UTF-8 -t CP932 >"$stage/README.txt"
(cd "$build/zip" && zip -q -X -r "../$name.zip" "$name")
listed=$(unzip -Z1 "$build/$name.zip" | sort)
expected=$(printf '%s\n' "$name/" "$name/README.txt" "$name/quastor-batch.exe" \
    "$name/sites.vqk" "$name/vqkTemplate.tmpl" | sort)
if [ "$listed" != "$expected" ]; then
    printf 'the zip holds:\n%s\nnot:\n%s\n' "$listed" "$expected" >&2
    exit 1
fi
# The packed program starts and knows its version.
wine "$stage/quastor-batch.exe" --version | grep -q -F "$version"
echo "Built $build/$name.zip in $((SECONDS - started)) s"
