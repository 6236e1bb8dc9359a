#!/usr/bin/env bash
# What a launch costs, against another build of the program (one from before a change): the
# shared libraries each loads for a headless run, `--version` and a whole-game headless
# autoplay timed exec to exit by hyperfine in pairs (one run of each program in turn; each
# autoplay with a fresh data folder) with the median of the pairs' ratios, and each program's
# peak memory in that autoplay; /bin/true's time beside them, the machine's floor.
#
#   tools/launch_cost.sh --before BIN [--runs N] [--build DIR]
set -euo pipefail
# shellcheck source=options.sh
source "$(dirname "$0")/options.sh"

RUNS=30 BUILD=build BEFORE=""
bk_options 2,8 --runs=RUNS --build=BUILD --before=BEFORE -- "$@"
[[ -n $BEFORE ]] || bk_usage 2,8
cd "$(dirname "$0")/.."
NOW=$BUILD/brightkeep
bk_need_built launch_cost "$NOW"
bk_need_built launch_cost "$BEFORE"
command -v hyperfine >/dev/null || { echo "launch_cost: hyperfine is missing (scripts/dev.sh measure launch_cost installs it)" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "launch_cost: /usr/bin/time is missing (apt-get install time)" >&2; exit 2; }
bk_work launch-cost

# The files the dynamic loader opens for a headless run (the program's own, and any it loads).
libraries() {
    LD_DEBUG=files LD_DEBUG_OUTPUT="$WORK/ld" "$1" --headless --seconds 1 --data "$WORK/libs" >/dev/null 2>&1
    grep -ho 'file=[^ ]*' "$WORK"/ld.* | sort -u | wc -l
    rm -f "$WORK"/ld.* && rm -rf "$WORK/libs"
}
echo "shared libraries loaded by a headless run: before $(libraries "$BEFORE"), now $(libraries "$NOW")"

# The first time of a hyperfine JSON, in ms.
first_ms() { grep -A1 '"times"' "$1" | tail -n 1 | awk '{ printf "%.3f", $1 * 1000 }'; }
median() { sort -n | awk -v f="$1" '{ v[NR] = $1 } END { printf f, NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# RUNS pairs: the program before, then the program now, each run once and timed by hyperfine
# (exec to exit), so load that comes and goes falls on both runs of a pair alike.
measure() {
    local name=$1 old=$2 new=$3 befores=() nows=() ratios=()
    hyperfine -N --style none --warmup 3 --runs 2 "$old" "$new" >/dev/null 2>&1
    for ((i = 1; i <= RUNS; ++i)); do
        rm -rf "$WORK/data"
        hyperfine -N --style none --runs 1 --export-json "$WORK/b.json" "$old" >/dev/null 2>&1
        rm -rf "$WORK/data"
        hyperfine -N --style none --runs 1 --export-json "$WORK/n.json" "$new" >/dev/null 2>&1
        befores+=("$(first_ms "$WORK/b.json")")
        nows+=("$(first_ms "$WORK/n.json")")
        ratios+=("$(awk -v b="${befores[-1]}" -v n="${nows[-1]}" 'BEGIN { printf "%.4f", b / n }')")
    done
    printf '%s over %d pairs: median before %s ms, now %s ms; median of the pairs'"'"' ratios %s times faster\n' \
        "$name" "$RUNS" "$(printf '%s\n' "${befores[@]}" | median %.2f)" \
        "$(printf '%s\n' "${nows[@]}" | median %.2f)" "$(printf '%s\n' "${ratios[@]}" | median %.2f)"
}
measure version "$BEFORE --version" "$NOW --version"
# The machine's own floor for starting a process, which no program goes under.
hyperfine -N --style none --warmup 3 --runs "$RUNS" --export-json "$WORK/true.json" /bin/true >/dev/null 2>&1
echo "for scale, /bin/true: median $(sed -n 's/^ *"median": \([0-9.e+-]*\),$/\1/p' "$WORK/true.json" | awk '{ printf "%.2f", $1 * 1000 }') ms"
measure autoplay "$BEFORE --headless --autoplay --data $WORK/data" "$NOW --headless --autoplay --data $WORK/data"

for which in before now; do
    bin=$BEFORE
    [[ $which == now ]] && bin=$NOW
    rm -rf "$WORK/data"
    /usr/bin/time -v -o "$WORK/time" "$bin" --headless --autoplay --data "$WORK/data" >/dev/null
    printf 'peak memory of the autoplay, %s: %.1f MB\n' "$which" \
        "$(awk -F': ' '/Maximum resident set size/ { print $2 / 1024 }' "$WORK/time")"
done
