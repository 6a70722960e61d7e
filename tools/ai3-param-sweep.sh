#!/usr/bin/env bash
# Changes every number of ai/Ai3Parameters.h by one step, one at a time, and
# tells which changes leave A.I 3's signature (duvo-ai3-bench --signature) as
# it was: those numbers are not guarded by ai3_signature_test.
#
#   tools/ai3-param-sweep.sh [-j WORKERS] [-d SCRATCH] [NAME...]
#
# A step is +1 and -1 for a plain number, each element of an array apart;
# one bit up and down for a shift (1 << 21, std::size_t{1} << 16), since
# those are powers of two; the other weighting for kHandSetWeights,
# kFittedWeights and a name that picks one of them (kBlackWeights).
# NAME... limits the sweep to those constants.
#
# The working tree as it stands (committed or not) is copied into one
# folder per worker under SCRATCH (default /tmp/duvo-ai3-sweep), each with
# its own configured Release build of duvo-ai3-bench; a later run reuses
# them, copying only the files that changed. Only the copies' header is
# rewritten, so the tree itself is never touched, and a change rebuilds only
# what includes the header. WORKERS defaults to 4.
#
# Prints one line per change, "kName[i]=value  moves|SAME|uncovered|
# build-failed|crashed", then the changes that left the signature as it
# was. "uncovered" is such a change of a number in the header's last group,
# the sizes and bounds the signature does not cover, or of an element that
# group names; the exit status is 1 when any other change is SAME. A run of
# every number takes about four minutes with four workers.
set -euo pipefail

workers=4
scratch=/tmp/duvo-ai3-sweep
while getopts "j:d:h" opt; do
    case "$opt" in
    j) workers=$OPTARG ;;
    d) scratch=$OPTARG ;;
    *)
        sed -n '2,/^set /p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'
        exit 2
        ;;
    esac
done
shift $((OPTIND - 1))

src=$(cd "$(dirname "$0")/.." && pwd)
header=ai/Ai3Parameters.h
mkdir -p "$scratch"

# Lists the changes as "label<TAB>start<TAB>end<TAB>text": the characters
# start..end of the header give way to text.
perturbations() {
    python3 - "$src/$header" "$@" <<'EOF'
import re, sys
text = open(sys.argv[1]).read()
only = set(sys.argv[2:])
# Indices into the pattern weightings: each takes the other's value.
choices = {"kHandSetWeights": ["1"], "kFittedWeights": ["0"]}
decl = re.compile(r"inline\s+constexpr\s+[\w:<>,\s]+?\b(k\w+)\s*=\s*(.*?);", re.S)
number = re.compile(r"-?\d+")
for m in decl.finditer(text):
    name, init = m.group(1), m.group(2)
    if only and name not in only:
        continue
    start = m.start(2)
    out = []
    if name in choices:
        out = [(name, start, m.end(2), v) for v in choices[name]]
    elif init.lstrip().startswith("{"):
        # Each element apart, indexed as the array is; the outer braces of a
        # nested std::array hold no element.
        nested = init.lstrip().startswith("{{")
        stack = []
        i = 0
        while i < len(init):
            c = init[i]
            if c == "{":
                stack.append(0)
            elif c == "}":
                stack.pop()
            elif c == ",":
                stack[-1] += 1
            else:
                n = number.match(init, i)
                if n and (i == 0 or not (init[i - 1].isalnum() or init[i - 1] == "_")):
                    index = "".join("[%d]" % k for k in (stack[1:] if nested else stack))
                    v = int(n.group())
                    for w in (v + 1, v - 1):
                        out.append((name + index, start + n.start(), start + n.end(), str(w)))
                    i = n.end()
                    continue
            i += 1
    elif re.fullmatch(r"\s*-?\d+\s*", init):
        v = int(init)
        out = [(name, start, m.end(2), str(w)) for w in (v + 1, v - 1)]
    elif "<<" in init:
        base, shift = init.rsplit("<<", 1)
        s = int(shift)
        out = [(name, start, m.end(2), "%s<< %d" % (base, w)) for w in (s + 1, s - 1)]
    elif re.fullmatch(r"\s*k\w+\s*", init):
        out = [(name, start, m.end(2), "1 - " + init.strip())]
    else:
        print("cannot change %s = %s" % (name, init), file=sys.stderr)
    for label, a, b, new in out:
        print("%s=%s\t%d\t%d\t%s" % (label, new.strip(), a, b, new))
EOF
}

# The names declared in the header's group of sizes and bounds, and the
# elements (kName[i]) its comments name.
uncovered() {
    sed -n '/^\/\/ --- Sizes and bounds/,$p' "$src/$header" |
        grep -oE 'constexpr [^=]*\bk[A-Za-z0-9]+ =|\bk[A-Za-z0-9]+(\[[0-9]+\])+' |
        sed -E 's/^constexpr .*\b(k[A-Za-z0-9]+) =$/\1/' | sort -u
}

# Writes the header with the characters start..end replaced (none: as it is).
write_header() {
    local to=$1 start=${2:-0} end=${3:-0} new=${4:-}
    python3 -c '
import sys
text = open(sys.argv[1]).read()
a, b = int(sys.argv[3]), int(sys.argv[4])
open(sys.argv[2], "w").write(text[:a] + sys.argv[5] + text[b:] if b else text)
' "$src/$header" "$to" "$start" "$end" "$new"
}

# Copies the tree into the worker's folder, only the files that differ, so
# that its build stays up to date with as little to compile as it can.
sync_tree() {
    local to=$1
    (cd "$src" && git ls-files -co --exclude-standard) | while IFS= read -r f; do
        [ -f "$src/$f" ] || continue
        if ! cmp -s "$src/$f" "$to/$f"; then
            mkdir -p "$to/$(dirname "$f")"
            cp -p "$src/$f" "$to/$f"
            touch "$to/$f"
        fi
    done
}

# Builds the bench of the worker's copy and prints its signature, or why not.
signature() {
    local w=$1
    if ! cmake --build "$w/build" --target duvo-ai3-bench -j1 >"$w/build.log" 2>&1; then
        echo build-failed
    elif ! "$w/build/bin/duvo-ai3-bench" --signature 2>/dev/null; then
        echo crashed
    fi
}

mapfile -t all < <(perturbations "$@")
if [ ${#all[@]} -eq 0 ]; then
    echo "no constant to change" >&2
    exit 2
fi

started=$SECONDS
for ((k = 0; k < workers; ++k)); do
    (
        w=$scratch/w$k
        mkdir -p "$w/src"
        sync_tree "$w/src"
        if [ ! -f "$w/build/CMakeCache.txt" ]; then
            cmake -S "$w/src" -B "$w/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
                -DDUVO_BUILD_UI=OFF >"$w/configure.log" 2>&1 ||
                { echo "cannot configure $w/build: see $w/configure.log" >&2 && exit 1; }
        fi
        write_header "$w/src/$header"
        signature "$w" >"$w/base"
        : >"$w/results"
        for ((i = k; i < ${#all[@]}; i += workers)); do
            IFS=$'\t' read -r label a b new <<<"${all[i]}"
            write_header "$w/src/$header" "$a" "$b" "$new"
            printf '%d\t%s\t%s\n' "$i" "$label" "$(signature "$w")" >>"$w/results"
        done
        # Leaves the copy as the tree is, for the next run.
        write_header "$w/src/$header"
    ) &
done
wait
for ((k = 0; k < workers; ++k)); do
    [ -f "$scratch/w$k/results" ] || exit 2
done

base=$(cat "$scratch/w0/base")
for ((k = 1; k < workers; ++k)); do
    if [ "$(cat "$scratch/w$k/base")" != "$base" ]; then
        echo "the workers' unchanged builds disagree: $base, $(cat "$scratch/w$k/base")" >&2
        exit 2
    fi
done
case "$base" in
build-failed | crashed)
    echo "the unchanged tree: $base (see $scratch/w0/build.log)" >&2
    exit 2
    ;;
esac
kept=$(head -c 16 "$src/tests/data/ai3.signature")
if [ "$base" != "$kept" ]; then
    echo "note: the tree's signature $base differs from tests/data/ai3.signature $kept" >&2
fi

mapfile -t expected < <(uncovered)
same=()
while IFS=$'\t' read -r _ label sig; do
    case "$sig" in
    "$base")
        verdict=SAME
        for e in "${expected[@]}"; do
            [ "${label%%=*}" = "$e" ] && verdict=uncovered
        done
        [ $verdict = SAME ] && same+=("$label")
        ;;
    build-failed | crashed) verdict=$sig ;;
    *) verdict=moves ;;
    esac
    printf '%-28s %s\n' "$label" "$verdict"
done < <(for ((k = 0; k < workers; ++k)); do cat "$scratch/w$k/results"; done | sort -n)

echo "${#all[@]} changes in $((SECONDS - started)) s against signature $base"
if [ ${#same[@]} -gt 0 ]; then
    printf 'left the signature as it was, though it covers them:'
    printf ' %s' "${same[@]}"
    echo
    exit 1
fi
echo "every change of a number the signature covers moved it"
