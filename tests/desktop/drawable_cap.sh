#!/usr/bin/env bash
# A window forced far past any screen (20000 x 20000, as xdotool can make it on a bare X
# server) is brought back to 8192 a side: the size the frames are drawn at, as the trace tells
# it, is within that, and the game's peak memory stays far below what a drawable of the forced
# size would hold (colour, depth and stencil: gigabytes).
#
#   drawable_cap.sh --brightkeep BIN --assets DIR [--peak-mb N]
set -euo pipefail
# shellcheck source=../../tools/options.sh
source "$(dirname "$0")/../../tools/options.sh"

ARGS=("$@")
BRIGHTKEEP="" ASSETS="" PEAK_MB=1000
bk_options 2,7 --brightkeep=BRIGHTKEEP --assets=ASSETS --peak-mb=PEAK_MB -- "$@"
[[ -x $BRIGHTKEEP && -d $ASSETS ]] || bk_usage 2,7
ASSETS=$(cd "$ASSETS" && pwd)

NAME=drawable_cap
export BK_WINDOW_SCREEN=1400x1000
# shellcheck source=../desktop_game/window_kit.sh
source "$(dirname "$0")/../desktop_game/window_kit.sh"

# peak_mb: the game's largest resident size so far, in MB.
peak_mb() { awk '/^VmHWM:/ { printf "%d", $2 / 1024 }' "/proc/$PID/status"; }

start cap "$BRIGHTKEEP"
menu=$(wait_for "main menu" 30 '"ev":"scene","name":"MainMenu"')
first=$(wait_for "the first drawable" 5 '"ev":"drawable"')
line_of "$first" | grep -q '"width":960,"height":640' ||
    fail "the window's first frames are drawn at $(line_of "$first"), not 960 x 640"
before=$(peak_mb)
find_window
xdotool windowsize "$WID" 20000 20000
kept=$(wait_for "a drawable after the resize" 10 '"ev":"drawable"' "$first")
size=$(line_of "$kept" | sed -n 's/.*"width":\([0-9]*\),"height":\([0-9]*\).*/\1 \2/p')
read -r w h <<<"$size"
((w <= 8192 && h <= 8192 && w >= 960 && h >= 640)) ||
    fail "after the window was made 20000 x 20000 its frames are drawn at ${w} x ${h}"
grep -q '"text":"DESKTOP: the window was made 20000 x 20000; it is kept to 8192 x 8192"' "$TRACE" ||
    fail "no line says the window was kept to 8192 x 8192"
# The game goes on at that size: a few seconds of its frames, then its peak.
wait_for "the menu's buttons" 15 '"ev":"anim","file":"MainplayBtn.csb","name":"ani","loop":true' \
    "$menu" >/dev/null
sleep 2
peak=$(peak_mb)
((peak <= PEAK_MB)) || fail "peak memory ${peak} MB with the window forced large (before: ${before} MB)"
stop "$WORK/cap.out"
say "drawn at ${w} x ${h} after a resize to 20000 x 20000; peak ${peak} MB (${before} MB before it)"
say "PASS"
