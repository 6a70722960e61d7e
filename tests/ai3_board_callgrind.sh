#!/bin/sh
# What a stone made and taken back costs on A.I 3's board, in instructions
# counted by callgrind inside the walk of ai3_board_walk alone: at most 2,600
# (2,313 since its loops over the lines are unrolled, 2,428 since its entries
# lie in runs along the lines, 6,386 before). Exit code 77 tells CTest that
# valgrind is missing.
walk=$1
limit=${2:-2600}
if ! command -v valgrind >/dev/null 2>&1; then
    echo "valgrind is not installed: the count of a stone's instructions is skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
valgrind -q --tool=callgrind --callgrind-out-file="$work/out" \
    --toggle-collect='*WalkTheBoard*' "$walk" >"$work/stones" || exit 1
stones=$(sed -n 's/^stones //p' "$work/stones")
instructions=$(sed -n 's/^summary: *//p' "$work/out")
[ -n "$stones" ] && [ -n "$instructions" ] && [ "$stones" -gt 0 ] || exit 1
echo "$stones stones: $instructions instructions, $((instructions / stones)) a stone (at most $limit)"
[ "$instructions" -le $((stones * limit)) ]
