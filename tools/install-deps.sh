#!/usr/bin/env bash
# Installs the Debian packages that the named purposes need and that are not
# installed yet. Purposes: build (compilers, libraries, Qt), run (fonts, Qt translations),
# test (checkers and fuzzers). apt-get runs as root, through sudo if needed.
set -euo pipefail

declare -A packages=(
    [build]="cmake g++ make dpkg-dev libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev qt6-base-dev qt6-tools-dev qt6-l10n-tools libx11-dev"
    [run]="fonts-nanum fontconfig qt6-translations-l10n"
    [test]="valgrind clang-format-14 clang-14 libclang-rt-14-dev xvfb xauth"
)

wanted=()
for purpose in "$@"; do
    for p in ${packages[$purpose]}; do
        wanted+=("$p")
    done
done

missing=()
for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        as_root=(sudo)
    else
        echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
        exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
