#!/usr/bin/env bash
# The game end to end in a real window on a private virtual X server: xdotool clicks play and
# the level-1 button, screenshots of the main menu, level selection and level 1 must show
# something and differ; the first basket item is held (the hand points at the basket); then
# level 1's camera button (shown by the probe) must write a PNG, and the probe's autoplay
# brings level 1 to its finished decoration screen.
#
#   play_through.sh --brightkeep BIN --probe BIN --assets DIR [--shots DIR]
#
# --shots DIR copies the checked screenshots there (docs/screenshots). Every wait is on
# an event of the game's trace, with a deadline; nothing waits on a guess of how long a frame
# takes except the short pauses that let an already-ordered frame reach the screen.
# BK_WINDOW_TEST_KEEP=1 keeps the working folder (traces, game output, pictures).
set -euo pipefail
# shellcheck source=../../tools/options.sh
source "$(dirname "$0")/../../tools/options.sh"

ARGS=("$@")
BRIGHTKEEP="" PROBE="" ASSETS="" SHOTS=""
bk_options 2,11 --brightkeep=BRIGHTKEEP --probe=PROBE --assets=ASSETS --shots=SHOTS -- "$@"
[[ -x $BRIGHTKEEP && -x $PROBE && -d $ASSETS ]] || bk_usage 2,11
ASSETS=$(cd "$ASSETS" && pwd)  # the game is given an absolute asset root
if [[ ! -f $ASSETS/scenes/mainMenu.csb ]]; then
    echo "play_through: FAIL: no asset pack at $ASSETS (scenes/mainMenu.csb is missing)" >&2
    exit 1
fi

NAME=play_through
# shellcheck source=window_kit.sh
source "$(dirname "$0")/window_kit.sh"

# --- where the buttons are: the same pack, played headless, says where it draws them.
cat >"$WORK/where.txt" <<'EOF'
# the main menu is up at 4 s; its buttons have come in 2.9 s later
wait 7.5
dump playBtn
tap @playBtn
# level selection: 1.5 s to leave the menu, the fade, then the buttons go live after 1 s
wait 5
dump select1
tap @select1
# level 1: the girl's intro; the first basket item is offered about 11 s in
wait 13
dump item1
EOF
TRACE=$WORK/where.jsonl
"$BRIGHTKEEP" --headless --assets "$ASSETS" --data "$WORK/where-data" \
    --script "$WORK/where.txt" --trace "$TRACE" >"$WORK/where.out" 2>&1 ||
    fail "the headless run that finds the buttons failed: $(tail -n 3 "$WORK/where.out")"
centre=$(box_centre playBtn)
read -r PLAY_X PLAY_Y <<<"$centre"
centre=$(box_centre select1)
read -r SELECT1_X SELECT1_Y <<<"$centre"
centre=$(box_centre item1)
read -r ITEM1_X ITEM1_Y <<<"$centre"
say "play button at ($PLAY_X, $PLAY_Y), level 1 button at ($SELECT1_X, $SELECT1_Y), first basket item at ($ITEM1_X, $ITEM1_Y)"

# --- the real game, clicked through into level 1
start game "$BRIGHTKEEP"
menu=$(wait_for "main menu" 30 '"ev":"scene","name":"MainMenu"')
find_window
wait_for "main menu entry sequence" 10 \
    '"ev":"anim","file":"MainplayBtn.csb","name":"ani","loop":true' "$menu" >/dev/null
shot main-menu
say "main menu shown; clicking play"

click "$PLAY_X" "$PLAY_Y"
wait_for "reaction to the play button" 5 '"key":"firstLoad","value":false' "$menu" >/dev/null
selection=$(wait_for "level selection" 10 '"ev":"scene","name":"GamePlaySceneSelection"' "$menu")
wait_for "live level buttons" 10 '"ev":"anim","file":"Select1.csb","name":"blink","loop":true' \
    "$selection" >/dev/null
clear_interstitial "$selection"
shot level-selection
say "level selection shown; clicking level 1"

click "$SELECT1_X" "$SELECT1_Y"
level=$(wait_for "level 1" 10 '"ev":"scene","name":"GamePlaySceneCleaning"' "$selection")
clear_interstitial "$level"
shot level-1
say "level 1 shown; holding the first basket item away from the basket"
wait_for "the first basket item on offer" 20 '"ev":"anim","file":"level1.csb","name":"itemAni1","loop":true' \
    "$level" >/dev/null
press "$ITEM1_X" "$ITEM1_Y"
wait_for "the item picked" 5 '"ev":"frame","file":"level1.csb","frame":230' "$level" >/dev/null
drag_to 600 380
sleep 0.6  # the hand shows at once; let it bob a little
shot level-1-hand
release
say "the hand pointed; ending the game"
stop "$WORK/game.out"
grep -q -F '"ev":"quit","status":0' "$TRACE" || fail "the trace does not end with quit status 0"

check_picture "$WORK/main-menu.png" "main menu"
check_picture "$WORK/level-selection.png" "level selection"
check_picture "$WORK/level-1.png" "level 1"
check_picture "$WORK/level-1-hand.png" "level 1 with an item held"
check_differ "$WORK/main-menu.png" "$WORK/level-1.png" "main menu against level 1"
check_differ "$WORK/main-menu.png" "$WORK/level-selection.png" "main menu against level selection"
check_differ "$WORK/level-selection.png" "$WORK/level-1.png" "level selection against level 1"

# --- the capture flow: level 1 with its camera shown; a click on it writes the picture
start probe "$PROBE"
level=$(wait_for "level 1 (probe)" 15 '"ev":"scene","name":"GamePlaySceneCleaning"')
find_window
shown=$(wait_for "camera button" 5 "PROBE: level 1's camera button shown at" "$level")
centre=$(line_of "$shown" | sed -n 's/.*shown at (\([-0-9.]*\), \([-0-9.]*\)).*/\1 \2/p')
[[ -n $centre ]] || fail "cannot read the camera's place from: $(line_of "$shown")"
read -r CAMERA_X CAMERA_Y <<<"$centre"
clear_interstitial "$level"
say "clicking the camera at ($CAMERA_X, $CAMERA_Y)"
click "$CAMERA_X" "$CAMERA_Y"
asked=$(wait_for "capture request" 5 '"ev":"capture","file":"GalleryImageName.png"' "$level")
# The level locks touches when it asks and unlocks them in the capture's callback.
wait_for "capture callback" 5 '"key":"touchState","value":true' "$asked" >/dev/null
say "captured; ending the game"
stop "$WORK/probe.out"
check_picture "$WORK/probe-data/files/GalleryImageName.png" "level 1's capture"
check_differ "$WORK/main-menu.png" "$WORK/probe-data/files/GalleryImageName.png" \
    "main menu against level 1's capture"

# --- the finished decoration screen: the probe's bot plays level 1 up to its tick
start decorated "$PROBE" --decorated
outcome=$(wait_for "the probe's autoplay through level 1" 60 "PROBE: ")
[[ $(line_of "$outcome") == *"PROBE: level 1 decorated"* ]] || fail "$(line_of "$outcome")"
find_window
shot level-1-decorated
say "level 1 decorated; ending the game"
stop "$WORK/decorated.out"
check_picture "$WORK/level-1-decorated.png" "level 1's finished decoration"
check_differ "$WORK/level-1.png" "$WORK/level-1-decorated.png" "level 1 against its decoration"

if [[ -n $SHOTS ]]; then
    mkdir -p "$SHOTS"
    cp "$WORK/main-menu.png" "$WORK/level-selection.png" "$WORK/level-1.png" "$WORK/level-1-hand.png" \
        "$WORK/level-1-decorated.png" "$SHOTS/"
    say "screenshots copied to $SHOTS"
fi
say "PASS"
