#!/bin/sh
# The instructions a brain spends on the lines of a BOARD grow with their
# number, not with its square: callgrind counts them (inside the board-line
# handler only) for 36 and for 360 stones, each ended by a bad line so that no
# move is searched, and ten times the stones may cost at most 11 times as much.
# Exit code 77 tells CTest that valgrind is missing.
brain=$1
if ! command -v valgrind >/dev/null 2>&1; then
    echo "valgrind is not installed: the count of the BOARD lines is skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() {
    {
        echo "START 19"
        echo "BOARD"
        i=0
        while [ "$i" -lt "$1" ]; do
            echo "$((i / 19)),$((i % 19)),$((1 + i % 2))"
            i=$((i + 1))
        done
        echo "x"
        echo "DONE"
    } >"$work/in"
    valgrind -q --tool=callgrind --callgrind-out-file="$work/out" \
        --toggle-collect='CBrainProtocol::HandleBoardLine*' "$brain" <"$work/in" >/dev/null || exit 1
    sed -n 's/^summary: *//p' "$work/out"
}

few=$(count 36)
many=$(count 360)
echo "36 stones: $few instructions, 360 stones: $many"
[ -n "$few" ] && [ -n "$many" ] && [ "$many" -le $((few * 11)) ]
