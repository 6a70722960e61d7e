#!/usr/bin/env bash
# The match table of A.I 3: every opening cell of the opening square
# (4..12 x 4..12) with A.I 3 as black and as white, against "A.I 1", "A.I 2"
# and against itself at half its node budget, each game one run of
# duvo-match at a fixed node budget, so that the table is the same on any
# machine (only the times differ).
#
#   tools/ai3-match-table.sh [--nodes N] [--jobs J] [--match PROGRAM]
#                            [--opponents "ai1 ai2 self"] [--openings "C,R ..."]
#
# N defaults to 120000 (about 70 ms a move on one core; docs/strength.md),
# J to 6 games at once, PROGRAM to build/bin/duvo-match.
# Prints one row per opponent and colour of A.I 3: games, wins, losses,
# draws, A.I 3's faults, A.I 3's refused stones, the opponent's refused
# stones, and the milliseconds per A.I 3 stone (the whole run of each game,
# start and the opponent's moves included). Exit 1 when a run of duvo-match
# failed.
set -euo pipefail
cd "$(dirname "$0")/.."

nodes=120000
jobs=6
match=build/bin/duvo-match
opponents="ai1 ai2 self"
openings=""
while [ $# -gt 0 ]; do
    case $1 in
        --nodes) nodes=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --match) match=$2; shift 2 ;;
        --opponents) opponents=$2; shift 2 ;;
        --openings) openings=$2; shift 2 ;;
        *) echo "ai3-match-table: unknown argument $1" >&2; exit 2 ;;
    esac
done
if [ -z "$openings" ]; then
    for c in $(seq 4 12); do
        for r in $(seq 4 12); do
            openings="$openings $c,$r"
        done
    done
fi
if [ ! -x "$match" ]; then
    echo "ai3-match-table: no $match; build first (cmake --build build)" >&2
    exit 2
fi

# One game: prints "OPPONENT COLOUR RESULT AI3FAULT AI3REFUSED OPPREFUSED
# AI3STONES MS", the result from A.I 3's side (win, loss, draw).
play_one() {
    local opponent=$1 colour=$2 cell=$3
    local args=(--opening "$cell")
    local other
    if [ "$opponent" = self ]; then
        other=ai3
        args+=(--"$colour"-ai3-nodes "$nodes")
        if [ "$colour" = black ]; then
            args+=(--white-ai3-nodes $((nodes / 2)))
        else
            args+=(--black-ai3-nodes $((nodes / 2)))
        fi
    else
        other=$opponent
        args+=(--ai3-nodes "$nodes")
    fi
    if [ "$colour" = black ]; then
        args+=(--black ai3 --white "$other")
    else
        args+=(--black "$other" --white ai3)
    fi
    local start end out
    start=$(date +%s%N)
    if ! out=$("$match" "${args[@]}" 2>/dev/null); then
        echo "ai3-match-table: $match ${args[*]} failed" >&2
        echo "$opponent $colour failed 0 0 0 0 0"
        return
    fi
    end=$(date +%s%N)
    awk -v opponent="$opponent" -v colour="$colour" -v ms=$(((end - start) / 1000000)) '
        $1 == "black" || $1 == "white" { last = $1; if ($1 == colour) stones++ }
        $1 == "refused" { if (last == colour) mine++; else theirs++ }
        $1 == "fault" && $2 == colour { fault = 1 }
        $1 == "result" { result = $2 == "draw" ? "draw" : $2 == colour ? "win" : "loss" }
        END { printf "%s %s %s %d %d %d %d %d\n", opponent, colour, result, fault, mine,
              theirs, stones, ms }' <<<"$out"
}
export -f play_one
export match nodes

for opponent in $opponents; do
    for colour in black white; do
        for cell in $openings; do
            echo "$opponent $colour $cell"
        done
    done
done | xargs -P "$jobs" -n 3 bash -c 'play_one "$@"' _ | sort | awk -v nodes="$nodes" '
    {
        key = $1 " " $2
        if (!(key in games)) order[n++] = key
        games[key]++
        if ($3 == "failed") failed++
        wins[key] += $3 == "win"; losses[key] += $3 == "loss"; draws[key] += $3 == "draw"
        faults[key] += $4; mine[key] += $5; theirs[key] += $6; stones[key] += $7; ms[key] += $8
    }
    END {
        printf "A.I 3 at %d nodes a move (itself at %d)\n", nodes, nodes / 2
        printf "%-8s %-6s %5s %5s %6s %5s %6s %8s %8s %8s\n", "versus", "as", "games", "wins",
               "losses", "draws", "faults", "refused", "opp-ref", "ms/stone"
        for (i = 0; i < n; i++) {
            k = order[i]; split(k, part, " ")
            printf "%-8s %-6s %5d %5d %6d %5d %6d %8d %8d %8.1f\n", part[1], part[2], games[k],
                   wins[k], losses[k], draws[k], faults[k], mine[k], theirs[k],
                   stones[k] ? ms[k] / stones[k] : 0
        }
        exit failed ? 1 : 0
    }'
