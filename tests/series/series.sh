#!/bin/sh
# A long series against a brain that never reads its input: every game must
# end as a fault, the run must end, and no process of the brain may be left.
# series.sh DUVO_MATCH BRAIN GAMES
match=$1
brain=$2
games=$3
mark="series-$$"
out=$(DUVO_TEST_MARK=$mark "$match" --games "$games" --opening 8,8 --black "$brain" \
    --white ai1 --turn-ms 0)
status=$?
faults=$(printf '%s\n' "$out" | grep -c '^fault .* occupied cell 8,8$')
left=$(grep -l -a "DUVO_TEST_MARK=$mark" /proc/[0-9]*/environ 2>/dev/null)
echo "exit status $status, $faults faults in $games games"
printf '%s\n' "$out" | tail -n 3
[ "$status" -eq 0 ] || exit 1
[ "$faults" -eq "$games" ] || exit 1
if [ -n "$left" ]; then
    echo "left behind:"
    for environ in $left; do
        tr '\0' ' ' <"${environ%environ}cmdline"
        echo
    done
    exit 1
fi
