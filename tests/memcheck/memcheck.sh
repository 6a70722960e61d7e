#!/bin/sh
# A whole A.I War under valgrind's memcheck: any memory error or any leak
# fails. Exit code 77 tells CTest that valgrind is missing.
if ! command -v valgrind >/dev/null 2>&1; then
    echo "valgrind is not installed: the memcheck of duvo-match is skipped"
    exit 77
fi
exec valgrind -q --error-exitcode=1 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect "$@"
