#!/usr/bin/env bash
# Redraws docs/screenshot.png, the README's picture of the window in play,
# on Qt's offscreen platform: no display needed. QT_SCALE_FACTOR=2 draws it
# at twice the size. --analysis draws docs/analysis.png, with 보기 → 수순 목록
# and 보기 → 분석 on.
# Usage: tools/screenshot.sh [--analysis] [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
options=()
default=docs/screenshot.png
if [[ "${1:-}" == --analysis ]]; then
    options=(--analysis)
    default=docs/analysis.png
    shift
fi
out="${1:-$default}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j6 --target duvo-screenshot >/dev/null
mkdir -p "$(dirname "$out")"
QT_QPA_PLATFORM=offscreen build/bin/duvo-screenshot "${options[@]}" "$out"
echo "$out"
