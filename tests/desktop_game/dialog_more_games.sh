#!/usr/bin/env bash
# The level-complete dialog's more-games page in a real window on a private virtual X server:
# the probe's bot brings level 1 to its tick, xdotool clicks the tick, then the dialog's
# more-games button; the page's arrows must turn it, its close button must close it, and the
# dialog must answer again (its next button leads to level 2).
#
#   dialog_more_games.sh --brightkeep BIN --probe BIN --assets DIR
#
# Every wait is on an event of the game's trace, with a deadline.
# BK_WINDOW_TEST_KEEP=1 keeps the working folder (traces, game output, pictures).
set -euo pipefail
# shellcheck source=../../tools/options.sh
source "$(dirname "$0")/../../tools/options.sh"

ARGS=("$@")
BRIGHTKEEP="" PROBE="" ASSETS=""
bk_options 2,9 --brightkeep=BRIGHTKEEP --probe=PROBE --assets=ASSETS -- "$@"
[[ -x $BRIGHTKEEP && -x $PROBE && -d $ASSETS ]] || bk_usage 2,9
ASSETS=$(cd "$ASSETS" && pwd)
LEVEL1=$(cd "$(dirname "$0")/../runner/scripts" && pwd)/level1.txt

NAME=dialog_more_games
# shellcheck source=window_kit.sh
source "$(dirname "$0")/window_kit.sh"

# --- where the buttons are: level 1 played headless to its dialog, the page opened on it.
{
    sed '/^tap @tickBtn/,$d' "$LEVEL1"
    printf '%s\n' "dump tickBtn" "tap @tickBtn" "wait 4" "dump moreGames" "dump next" \
        "tap @moreGames" "wait 1" "dump crossbtn" "dump nextbtn" "tap @nextbtn" "wait 1" \
        "dump backbtn"
} >"$WORK/where.txt"
TRACE=$WORK/where.jsonl
"$BRIGHTKEEP" --headless --assets "$ASSETS" --data "$WORK/where-data" \
    --script "$WORK/where.txt" --trace "$TRACE" >"$WORK/where.out" 2>&1 ||
    fail "the headless run that finds the buttons failed: $(tail -n 3 "$WORK/where.out")"
declare -A AT
for node in tickBtn moreGames next crossbtn nextbtn backbtn; do
    AT[$node]=$(box_centre "$node")
    say "$node at (${AT[$node]/ /, })"
done
# click_on NODE: a click at the centre the headless run found for NODE.
click_on() {
    local x y
    read -r x y <<<"${AT[$1]}"
    click "$x" "$y"
}

# --- the real game: the bot decorates level 1, the mouse does the rest
start decorated "$PROBE" --decorated
outcome=$(wait_for "the probe's autoplay through level 1" 60 "PROBE: ")
[[ $(line_of "$outcome") == *"PROBE: level 1 decorated"* ]] || fail "$(line_of "$outcome")"
find_window

click_on tickBtn
dialog=$(wait_for "the level-complete dialog" 10 '"ev":"layer","name":"LevelUp"' "$outcome")
wait_for "the dialog answering" 10 '"name":"TextAni","loop":true' "$dialog" >/dev/null
shot dialog
click_on moreGames
page=$(wait_for "the more-games page" 5 '"ev":"layer","name":"GamePlay"' "$dialog")
shot page
click_on nextbtn
turned=$(wait_for "the page's next arrow" 5 '"name":"nextScreen"' "$page")
click_on backbtn
back=$(wait_for "the page's back arrow" 5 '"name":"showScreen"' "$turned")
click_on crossbtn
closed=$(wait_for "the page's close button" 5 '"key":"MoreAppClick","value":true' "$back")
wait_for "the page emptied" 5 '"name":"Empty"' "$back" >/dev/null
shot closed
check_picture "$WORK/page.png" "the dialog's more-games page"
check_differ "$WORK/dialog.png" "$WORK/page.png" "the dialog against its page"
check_picture "$WORK/closed.png" "the dialog after its page closed"

# The dialog takes its touches back at its next look (every 2 s): its next, until it answers.
for _ in 1 2 3 4 5 6 7 8 9 10; do
    click_on next
    sleep 0.5
    tail -n "+$closed" "$TRACE" | grep -q -F '"ev":"scene","name":"GamePlaySceneCleaning2"' && break
done
wait_for "level 2 from the dialog's next" 5 '"ev":"scene","name":"GamePlaySceneCleaning2"' \
    "$closed" >/dev/null
say "the page turned, closed, and the dialog led on to level 2; ending the game"
stop "$WORK/decorated.out"
say "PASS"
