#!/usr/bin/env bash
# Builds the brain that every change to A.I 3 is measured against: the
# pbrain-duvo3 of a fixed commit, into build-baseline/pbrain-duvo3-COMMIT,
# and prints its path. Built once; a second call only prints the path.
#
#   tools/baseline.sh [COMMIT]    (default: the fixed baseline below)
set -euo pipefail
cd "$(dirname "$0")/.."
# A.I 3 as it stood before the strength work began.
commit=${1:-5216b99}
full=$(git rev-parse --verify "$commit^{commit}")
short=$(git rev-parse --short=7 "$full")
out=$PWD/build-baseline/pbrain-duvo3-$short
if [ ! -x "$out" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    git archive "$full" | tar -x -C "$work"
    # Built as the README's commands build the brain under test, so that
    # only the code differs.
    if ! { cmake -S "$work" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
               -DDUVO_BUILD_UI=OFF -DDUVO_BUILD_BENCH=OFF &&
           cmake --build "$work/build" -j"$(nproc)" --target pbrain-duvo3; } >"$work/log" 2>&1; then
        cat "$work/log" >&2
        echo "baseline.sh: the build of $short failed" >&2
        exit 1
    fi
    mkdir -p "$(dirname "$out")"
    cp "$work/build/bin/pbrain-duvo3" "$out.tmp"
    mv "$out.tmp" "$out"
fi
echo "$out"
