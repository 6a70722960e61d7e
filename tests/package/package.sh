#!/bin/sh
# package.sh BUILD_DIR: installs the build into a scratch root and checks what
# the package hands the system.
set -eu
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
fail=0
need() {
    if ! grep -q -- "$2" "$1"; then
        echo "$1 lacks $2"
        fail=1
    fi
}
entry=$root/usr/share/applications/duvo.desktop
need "$entry" '^MimeType=application/x-go-sgf;$'
need "$entry" '^Exec=duvo %f$'
need "$entry" '^Comment=.*A\.I 3.*정확히 다섯'
terms=$root/usr/share/doc/duvo/copyright
need "$terms" '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$'
need "$terms" '^License: '
need "$build/CPackConfig.cmake" 'CPACK_DEBIAN_PACKAGE_RECOMMENDS ".*qt6-translations-l10n'
exit $fail
