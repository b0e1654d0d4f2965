#!/usr/bin/env bash
# Builds the fuzz targets with clang (address and undefined-behaviour sanitizers) and runs each
# from its seed corpus for a bounded time. A broken property or a sanitizer report fails the
# run; the input that caused it is kept in <build>/findings/.
#   scripts/fuzz.sh              every target, 30 s each
#   scripts/fuzz.sh 600 engine   one target for ten minutes
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
quastor_install_deps "${quastor_fuzz_packages[@]}"
seconds=${1:-30}
shift || true
build=${QUASTOR_FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-16 \
      -DQUASTOR_FUZZ=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for dir in fuzz/corpus/*/; do
        targets+=("$(basename "$dir")")
    done
fi
mkdir -p "$build/findings"
failed=()
for target in "${targets[@]}"; do
    # New inputs go to a corpus of the build's own; the seeds in the repository stay as they are.
    work="$build/corpus/$target"
    log="$build/findings/$target.log"
    mkdir -p "$work"
    if "$build/fuzz/${target}_fuzz" "$work" "fuzz/corpus/$target" -max_total_time="$seconds" \
        -max_len=2048 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
        echo "fuzz $target: ${runs:-?} runs, ${speed:-?} execs/s, no finding"
    else
        echo "fuzz $target: FAILED, a finding or an error (log: $log)" >&2
        grep -E 'property broken|ERROR|SUMMARY|runtime error|Test unit written' "$log" >&2 || tail -20 "$log" >&2
        failed+=("$target")
    fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: findings in ${failed[*]}" >&2; exit 1; }
