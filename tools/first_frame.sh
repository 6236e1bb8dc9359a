#!/usr/bin/env bash
# How long the game takes from exec to its first frame, as the median of several launches.
#
#   tools/first_frame.sh [--runs N] [--build DIR] [--audio DRIVER]
#
# Desktop: each launch opens the window on one private virtual X server (software OpenGL);
# the time is from just before exec to the "first_frame" trace event, which the window writes
# with the wall clock right after the first frame is shown. Each launch is paired with one of a
# bare SDL2 program (tools/bare_first_frame.cpp: a window, a renderer, the loading screen's
# background decoded and shown) timed the same way, and the median of the pairs' ratios told. Headless: the whole process of a
# run of one frame (exec, launch, loading screen built, one frame, exit). --audio sets
# SDL_AUDIODRIVER for the desktop launches (default: dummy, no sound card needed).
set -euo pipefail
# shellcheck source=options.sh
source "$(dirname "$0")/options.sh"

RUNS=11 BUILD=build AUDIO=dummy
bk_options 2,11 --runs=RUNS --build=BUILD --audio=AUDIO -- "$@"
cd "$(dirname "$0")/.."
BIN=$BUILD/brightkeep
BARE=$BUILD/tests/desktop/brightkeep_bare_first_frame
bk_need_built first_frame "$BIN"
bk_need_built first_frame "$BARE"
bk_under_xvfb BK_FIRST_FRAME_XVFB "$@"
bk_work first-frame

median() { sort -n | awk -v f="${1:-%.1f}" '{ v[NR] = $1 } END { printf f, NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

desktop=() bare=() ratios=()
for ((i = 1; i <= RUNS; ++i)); do
    trace=$WORK/run$i.jsonl
    : >"$trace"
    start=$(date +%s%N)
    SDL_AUDIODRIVER=$AUDIO SDL_VIDEODRIVER=x11 "$BIN" --data "$WORK/data$i" --trace "$trace" \
        >"$WORK/run$i.out" 2>&1 &
    PID=$!
    deadline=$((SECONDS + 20))
    until grep -q '"ev":"first_frame"' "$trace"; do
        kill -0 "$PID" 2>/dev/null || { echo "first_frame: launch $i ended without a frame" >&2; exit 1; }
        ((SECONDS < deadline)) || { echo "first_frame: launch $i showed no frame in 20 s" >&2; exit 1; }
        sleep 0.01
    done
    kill -TERM "$PID" 2>/dev/null || true
    wait "$PID" 2>/dev/null || true
    PID=""
    shown=$(grep -F '"ev":"first_frame"' "$trace" | sed -n 's/.*"unix_ms":\([0-9.e+]*\).*/\1/p')
    desktop+=("$(awk -v s="$start" -v f="$shown" 'BEGIN { printf "%.1f", f - s / 1e6 }')")

    out=$WORK/bare$i.out
    : >"$out"
    start=$(date +%s%N)
    SDL_VIDEODRIVER=x11 "$BARE" assets/promotion/loading/bg.png >"$out" 2>&1 &
    PID=$!
    deadline=$((SECONDS + 20))
    until grep -q '^first_frame ' "$out"; do
        kill -0 "$PID" 2>/dev/null || { echo "first_frame: bare launch $i ended without a frame" >&2; cat "$out" >&2; exit 1; }
        ((SECONDS < deadline)) || { echo "first_frame: bare launch $i showed no frame in 20 s" >&2; exit 1; }
        sleep 0.01
    done
    kill -TERM "$PID" 2>/dev/null || true
    wait "$PID" 2>/dev/null || true
    PID=""
    shown=$(sed -n 's/^first_frame \([0-9.]*\)$/\1/p' "$out")
    bare+=("$(awk -v s="$start" -v f="$shown" 'BEGIN { printf "%.1f", f - s / 1e6 }')")
    ratios+=("$(awk -v g="${desktop[-1]}" -v b="${bare[-1]}" 'BEGIN { printf "%.3f", g / b }')")
done

headless=()
for ((i = 1; i <= RUNS; ++i)); do
    start=$(date +%s%N)
    "$BIN" --headless --seconds 0.034 --data "$WORK/headless$i" >/dev/null 2>&1
    end=$(date +%s%N)
    headless+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", (e - s) / 1e6 }')")
done

echo "desktop, exec to first frame shown (ms): ${desktop[*]}"
echo "bare SDL2 program, exec to first frame shown (ms): ${bare[*]}"
echo "headless, exec to exit after one frame (ms): ${headless[*]}"
printf 'median of %d launches: desktop %s ms (bare SDL2 %s ms; median ratio of the pairs %s), headless %s ms\n' \
    "$RUNS" "$(printf '%s\n' "${desktop[@]}" | median)" "$(printf '%s\n' "${bare[@]}" | median)" \
    "$(printf '%s\n' "${ratios[@]}" | median %.2f)" "$(printf '%s\n' "${headless[@]}" | median)"
