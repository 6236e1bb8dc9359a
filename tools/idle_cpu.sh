#!/usr/bin/env bash
# The idle main menu's share of one CPU core: the game in its window on a virtual X server
# (software OpenGL), left alone on the main menu once its entry is over; the process's user
# and system time over a stretch of wall time, read from /proc, as the median of several
# launches.
#
#   tools/idle_cpu.sh [--runs N] [--seconds S] [--build DIR]
set -euo pipefail

RUNS=3 SECONDS_IDLE=10 BUILD=build
ARGS=("$@")
while [[ $# -gt 0 ]]; do
    case "$1" in
        --runs) RUNS=${2:?}; shift 2 ;;
        --seconds) SECONDS_IDLE=${2:?}; shift 2 ;;
        --build) BUILD=${2:?}; shift 2 ;;
        *) sed -n '2,8s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
    esac
done
cd "$(dirname "$0")/.."
BIN=$BUILD/brightkeep
[[ -x $BIN ]] || { echo "idle_cpu: no $BIN (build first)" >&2; exit 2; }
if [[ -z ${BK_IDLE_CPU_XVFB:-} ]]; then
    export BK_IDLE_CPU_XVFB=1
    exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24 -noreset" \
        bash "$0" "${ARGS[@]}"
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/brightkeep-idle-cpu.XXXXXX")
PID=""
cleanup() {
    if [[ -n $PID ]] && kill -0 "$PID" 2>/dev/null; then kill -KILL "$PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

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
