#!/usr/bin/env bash
# The idle main menu's share of one CPU core: the game in its window on a virtual X server
# (software OpenGL), left alone on the main menu once its entry is over; the process's user
# and system time over a stretch of wall time, read from /proc, as the median of several
# launches.
#
#   tools/idle_cpu.sh [--runs N] [--seconds S] [--build DIR]
set -euo pipefail
# shellcheck source=options.sh
source "$(dirname "$0")/options.sh"

RUNS=3 SECONDS_IDLE=10 BUILD=build
bk_options 2,8 --runs=RUNS --seconds=SECONDS_IDLE --build=BUILD -- "$@"
cd "$(dirname "$0")/.."
BIN=$BUILD/brightkeep
bk_need_built idle_cpu "$BIN"
bk_under_xvfb BK_IDLE_CPU_XVFB "$@"
bk_work idle-cpu

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
shares=()
for ((i = 1; i <= RUNS; ++i)); do
    trace=$WORK/run$i.jsonl
    SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_VIDEODRIVER=x11 "$BIN" --data "$WORK/data$i" \
        --trace "$trace" >"$WORK/run$i.out" 2>&1 &
    PID=$!
    deadline=$((SECONDS + 30))
    # The menu's buttons settle into their looping "ani" about 7 s after launch.
    until grep -q '"ev":"anim","file":"Maintitle.csb","name":"ani","loop":true' "$trace" 2>/dev/null; do
        kill -0 "$PID" 2>/dev/null || { echo "idle_cpu: the game ended" >&2; exit 1; }
        ((SECONDS < deadline)) || { echo "idle_cpu: no main menu in 30 s" >&2; exit 1; }
        sleep 0.1
    done
    sleep 1
    before=$(ticks "$PID")
    start=$(date +%s%N)
    sleep "$SECONDS_IDLE"
    after=$(ticks "$PID")
    end=$(date +%s%N)
    kill -TERM "$PID" 2>/dev/null || true
    wait "$PID" 2>/dev/null || true
    PID=""
    shares+=("$(awk -v a="$after" -v b="$before" -v hz="$hz" -v s="$start" -v e="$end" \
        'BEGIN { printf "%.1f", 100 * (a - b) / hz / ((e - s) / 1e9) }')")
done
echo "idle main menu, % of one core over ${SECONDS_IDLE} s: ${shares[*]}"
printf 'median of %d launches: %s %% of one core\n' "$RUNS" \
    "$(printf '%s\n' "${shares[@]}" | sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')"
