#!/usr/bin/env bash
# Counts the instructions of one whole A.I War with valgrind's callgrind, for
# the straight reference players and for the players in ai/, and prints both
# totals side by side.
#
#   tools/callgrind.sh [BUILD_DIR] [C,R]
#
# BUILD_DIR defaults to build (configured as the README's test command does),
# the opening to 8,8. Only the game itself is counted (PlayOneAiWar of
# duvo-war), not the program's start.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
opening=${2:-8,8}

if ! command -v valgrind > /dev/null; then
    echo "callgrind.sh: valgrind is not installed (apt-get install valgrind)" >&2
    exit 1
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "callgrind.sh: $build is not a configured build folder" >&2
    exit 1
fi
cmake --build "$build" --target duvo-war -j"$(nproc)" > /dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() {
    local mode=$1
    valgrind --tool=callgrind --collect-atstart=no --toggle-collect='PlayOneAiWar*' \
        --callgrind-out-file="$work/$mode.out" "$build/bin/duvo-war" "$mode" "$opening" \
        > "$work/$mode.txt" 2> "$work/$mode.log"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/$mode.log"
}

reference=$(count reference)
fast=$(count fast)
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
