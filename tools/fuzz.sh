#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer.
#
#   tools/fuzz.sh TARGET SECONDS [libFuzzer options...]
#       runs one target for that long on all cores but one; new inputs go to
#       build-fuzz/corpus/TARGET, crashes to build-fuzz/artifacts/TARGET/,
#       and each worker's log (fuzz-N.log) to the current folder
#   tools/fuzz.sh --smoke [RUNS]
#       runs every target over its seed corpus plus RUNS (default 2000) new
#       inputs and fails on the first report
#
# Targets: fuzz_pcx fuzz_bmp fuzz_recordtable fuzz_brain fuzz_brain3 fuzz_sgf. The seeds live in
# tools/fuzz/corpus/TARGET; a crash worth keeping goes there as a regression.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DUVO_FUZZ_BUILD:-$root/build-fuzz}
targets=(fuzz_pcx fuzz_bmp fuzz_recordtable fuzz_brain fuzz_brain3 fuzz_sgf)

usage() {
    # The comment at the top, up to the first line of code.
    awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0" >&2
    exit 2
}

# Longest input per target: each brain input can ask for many moves, and
# every move is a whole search.
max_len() {
    case "$1" in
        fuzz_brain | fuzz_brain3) echo 512 ;;
        fuzz_recordtable) echo 2048 ;;
        *) echo 4096 ;;
    esac
}

# Builds the named target (all of them by default), so that runs of different
# targets side by side never relink each other's running program.
build_fuzzers() {
    local target=${1:-fuzzers}
    local cxx=${DUVO_FUZZ_CXX:-clang++-14}
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
            -DDUVO_FUZZ=ON -DDUVO_BUILD_UI=OFF -DDUVO_BUILD_BENCH=OFF >/dev/null
    fi
    cmake --build "$build" --target "$target" -j"$(nproc)"
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

[ $# -ge 1 ] || usage
if [ "$1" = "--smoke" ]; then
    runs=${2:-2000}
    build_fuzzers
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    for t in "${targets[@]}"; do
        echo "== $t: seed corpus + $runs runs"
        mkdir -p "$scratch/$t"
        # New inputs go to the scratch folder, never into the repository.
        "$build/bin/$t" -runs="$runs" -seed=1 -max_len="$(max_len "$t")" -timeout=60 \
            -artifact_prefix="$scratch/$t-" -print_final_stats=1 \
            "$scratch/$t" "$root/tools/fuzz/corpus/$t" 2>"$scratch/$t.log" || {
            cat "$scratch/$t.log" >&2
            echo "$t: FAILED" >&2
            exit 1
        }
        grep -E '^stat::number_of_executed_units' "$scratch/$t.log" || true
    done
    exit 0
fi

[ $# -ge 2 ] || usage
target=$1
seconds=$2
shift 2
case " ${targets[*]} " in
    *" $target "*) ;;
    *) echo "unknown target: $target" >&2; usage ;;
esac
build_fuzzers "$target"
corpus=$build/corpus/$target
artifacts=$build/artifacts/$target
mkdir -p "$corpus" "$artifacts"
workers=$(($(nproc) > 1 ? $(nproc) - 1 : 1))
exec "$build/bin/$target" -max_total_time="$seconds" -max_len="$(max_len "$target")" \
    -timeout=60 -jobs="$workers" -workers="$workers" -artifact_prefix="$artifacts/" \
    -print_final_stats=1 "$@" "$corpus" "$root/tools/fuzz/corpus/$target"
