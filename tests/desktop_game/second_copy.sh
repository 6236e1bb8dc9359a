#!/usr/bin/env bash
# A second copy of the game started on the data folder of one already running: it shows a
# message box saying so, leaves the folder alone and exits with status 4 once the box is
# dismissed with Return; the first copy plays on.
#
#   second_copy.sh --brightkeep BIN --assets DIR
set -euo pipefail
# shellcheck source=../../tools/options.sh
source "$(dirname "$0")/../../tools/options.sh"

ARGS=("$@")
BRIGHTKEEP="" ASSETS=""
bk_options 2,6 --brightkeep=BRIGHTKEEP --assets=ASSETS -- "$@"
ASSETS=$(cd "$ASSETS" && pwd)

NAME=second_copy
# shellcheck source=window_kit.sh
source "$(dirname "$0")/window_kit.sh"

start first "$BRIGHTKEEP"
FIRST=$PID
wait_for "the first copy's loading screen" 20 '"ev":"scene","name":"Splash"' >/dev/null
say "the first copy is up"

"$BRIGHTKEEP" --assets "$ASSETS" --data "$WORK/first-data" >"$WORK/second.out" 2>&1 &
SECOND=$!
box=""
deadline=$((SECONDS + 15 * ${BK_WAIT_SCALE:-3}))
while [[ -z $box ]]; do
    # xdotool's search does not see SDL's message box; xwininfo lists it by its title.
    box=$(xwininfo -root -tree 2>/dev/null | awk '/"brightkeep is already running"/ {print $1; exit}')
    [[ -n $box ]] && break
    kill -0 "$SECOND" 2>/dev/null || fail "the second copy ended without a message: $(cat "$WORK/second.out")"
    ((SECONDS < deadline)) || fail "no message box from the second copy within 15 s"
    sleep 0.1
done
say "message box $box"
grep -q "already running with the data folder $WORK/first-data" "$WORK/second.out" ||
    fail "the second copy did not say why: $(cat "$WORK/second.out")"
sleep 0.3  # let the box draw before the key
xdotool windowfocus --sync "$box"
xdotool key Return
deadline=$((SECONDS + 10 * ${BK_WAIT_SCALE:-3}))
while kill -0 "$SECOND" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the second copy did not exit after Return"
    sleep 0.1
done
status=0
wait "$SECOND" || status=$?
[[ $status -eq 4 ]] || fail "the second copy exited with $status, not 4"
kill -0 "$FIRST" 2>/dev/null || fail "the first copy ended too"
say "PASS: the second copy was told and exited with 4; the first plays on"
