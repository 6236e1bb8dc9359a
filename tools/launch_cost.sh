#!/usr/bin/env bash
# What a launch costs, against another build of the program (one from before a change): the
# shared libraries each loads for a headless run, `--version` and a whole-game headless
# autoplay timed exec to exit by hyperfine (all runs of one program, then of the other; each
# autoplay with a fresh data folder), the ratios of their medians, and each program's peak
# memory in that autoplay; /bin/true's time beside them, the machine's floor.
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
command -v hyperfine >/dev/null || { echo "launch_cost: hyperfine is missing (apt-get install hyperfine)" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "launch_cost: /usr/bin/time is missing (apt-get install time)" >&2; exit 2; }
bk_work launch-cost

# The files the dynamic loader opens for a headless run (the program's own, and any it loads).
libraries() {
    LD_DEBUG=files LD_DEBUG_OUTPUT="$WORK/ld" "$1" --headless --seconds 1 --data "$WORK/libs" >/dev/null 2>&1
    grep -ho 'file=[^ ]*' "$WORK"/ld.* | sort -u | wc -l
    rm -f "$WORK"/ld.* && rm -rf "$WORK/libs"
}
echo "shared libraries loaded by a headless run: before $(libraries "$BEFORE"), now $(libraries "$NOW")"

# mean of the command's runs in ms, from hyperfine's JSON
mean_ms() { sed -n 's/^ *"mean": \([0-9.e+-]*\),$/\1/p' "$1" | sed -n "${2}p" | awk '{ printf "%.2f", $1 * 1000 }'; }
median_ms() { sed -n 's/^ *"median": \([0-9.e+-]*\),$/\1/p' "$1" | sed -n "${2}p" | awk '{ printf "%.2f", $1 * 1000 }'; }

measure() {
    local name=$1 json=$WORK/$1.json
    shift
    hyperfine -N --style basic --warmup 3 --runs "$RUNS" --prepare "rm -rf $WORK/data" \
        --export-json "$json" "$@" >"$WORK/$name.txt"
    local b n
    b=$(median_ms "$json" 1) n=$(median_ms "$json" 2)
    printf '%s: median before %s ms, now %s ms (means %s / %s): %s times faster\n' "$name" "$b" "$n" \
        "$(mean_ms "$json" 1)" "$(mean_ms "$json" 2)" "$(awk -v b="$b" -v n="$n" 'BEGIN { printf "%.2f", b / n }')"
}
measure version "$BEFORE --version" "$NOW --version"
# The machine's own floor for starting a process, which no program goes under.
hyperfine -N --style basic --warmup 3 --runs "$RUNS" --export-json "$WORK/true.json" /bin/true >/dev/null 2>&1
echo "for scale, /bin/true: median $(median_ms "$WORK/true.json" 1) ms"
measure autoplay "$BEFORE --headless --autoplay --data $WORK/data" "$NOW --headless --autoplay --data $WORK/data"

for which in before now; do
    bin=$BEFORE
    [[ $which == now ]] && bin=$NOW
    rm -rf "$WORK/data"
    /usr/bin/time -v -o "$WORK/time" "$bin" --headless --autoplay --data "$WORK/data" >/dev/null
    printf 'peak memory of the autoplay, %s: %.1f MB\n' "$which" \
        "$(awk -F': ' '/Maximum resident set size/ { print $2 / 1024 }' "$WORK/time")"
done
