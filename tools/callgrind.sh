#!/usr/bin/env bash
# Counts the instructions of one whole A.I War with valgrind's callgrind, for
# the straight reference players and for the players in ai/, and prints both
# totals side by side.
#
#   tools/callgrind.sh [BUILD_DIR] [C,R]
#   tools/callgrind.sh --war PROGRAM --min-ratio N [C,R]
#
# BUILD_DIR defaults to build (configured as the README's test command does),
# the opening to 8,8; the first form builds duvo-war there. --war counts with
# that duvo-war program and builds nothing; --min-ratio fails (exit 1) unless
# the reference players need at least N times the fast players'
# instructions. Only the game itself is counted (PlayOneAiWar of duvo-war),
# not the program's start. Exit 77 when valgrind is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

war=""
min_ratio=""
while [ $# -gt 0 ]; do
    case $1 in
        --war) war=$2; shift 2 ;;
        --min-ratio) min_ratio=$2; shift 2 ;;
        *) break ;;
    esac
done
if [ -n "$war" ]; then
    opening=${1:-8,8}
else
    build=${1:-build}
    opening=${2:-8,8}
fi

if ! command -v valgrind > /dev/null; then
    echo "callgrind.sh: valgrind is not installed (apt-get install valgrind)" >&2
    exit 77
fi
if [ -z "$war" ]; then
    if [ ! -f "$build/CMakeCache.txt" ]; then
        echo "callgrind.sh: $build is not a configured build folder" >&2
        exit 1
    fi
    cmake --build "$build" --target duvo-war -j"$(nproc)" > /dev/null
    war=$build/bin/duvo-war
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() {
    local mode=$1
    valgrind --tool=callgrind --collect-atstart=no --toggle-collect='PlayOneAiWar*' \
        --callgrind-out-file="$work/$mode.out" "$war" "$mode" "$opening" \
        > "$work/$mode.txt" 2> "$work/$mode.log"
}
total() {
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/$1.log"
}

# The two runs are independent: one core each.
count reference &
reference_job=$!
count fast
wait "$reference_job"
reference=$(total reference)
fast=$(total fast)
if [ -z "$reference" ] || [ -z "$fast" ]; then
    echo "callgrind.sh: callgrind reported no total" >&2
    cat "$work/reference.log" "$work/fast.log" >&2
    exit 1
fi
if ! cmp -s "$work/reference.txt" "$work/fast.txt"; then
    echo "callgrind.sh: the two versions played different games from $opening" >&2
    exit 1
fi
stones=$(grep -cE '^(black|white) ' "$work/fast.txt" || true)
result=$(tail -n 1 "$work/fast.txt")

printf 'A.I War from %s: %s stones, %s\n' "$opening" "$stones" "$result"
printf '%-10s %16s\n' version instructions
printf '%-10s %16s\n' reference "$reference"
printf '%-10s %16s\n' fast "$fast"
awk -v r="$reference" -v f="$fast" 'BEGIN { if (f > 0) printf "ratio      %15.1fx\n", r / f }'

if [ -n "$min_ratio" ] && [ $((fast * min_ratio)) -gt "$reference" ]; then
    echo "callgrind.sh: the fast players need more than 1/$min_ratio of the reference" \
        "players' instructions" >&2
    exit 1
fi
