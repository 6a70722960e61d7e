#!/usr/bin/env bash
# Redraws docs/screenshot.png, the README's picture of the window in play,
# on Qt's offscreen platform: no display needed. QT_SCALE_FACTOR=2 draws it
# at twice the size. Usage: tools/screenshot.sh [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshot.png}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j6 --target duvo-screenshot >/dev/null
mkdir -p "$(dirname "$out")"
QT_QPA_PLATFORM=offscreen build/bin/duvo-screenshot "$out"
echo "$out"
