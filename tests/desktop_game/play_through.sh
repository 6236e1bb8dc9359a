#!/usr/bin/env bash
# The game end to end in a real window on a private virtual X server: xdotool clicks play and
# the level-1 button, screenshots of the main menu, level selection and level 1 must show
# something and differ; then level 1's camera button (shown by the probe) must write a PNG.
#
#   play_through.sh --brightkeep BIN --probe BIN --assets DIR [--shots DIR]
#
# --shots DIR copies the three checked screenshots there (docs/screenshots). Every wait is on
# an event of the game's trace, with a deadline; nothing waits on a guess of how long a frame
# takes except the short pauses that let an already-ordered frame reach the screen.
# BK_PLAY_THROUGH_KEEP=1 keeps the working folder (traces, game output, pictures).
set -euo pipefail

usage() {
    sed -n '2,11s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

ARGS=("$@")
BRIGHTKEEP="" PROBE="" ASSETS="" SHOTS=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        --brightkeep) BRIGHTKEEP=${2:?}; shift 2 ;;
        --probe) PROBE=${2:?}; shift 2 ;;
        --assets) ASSETS=${2:?}; shift 2 ;;
        --shots) SHOTS=${2:?}; shift 2 ;;
        *) usage ;;
    esac
done
[[ -x $BRIGHTKEEP && -x $PROBE && -d $ASSETS ]] || usage
ASSETS=$(cd "$ASSETS" && pwd)  # the game is given an absolute asset root
if [[ ! -f $ASSETS/scenes/mainMenu.csb ]]; then
    echo "play_through: FAIL: no asset pack at $ASSETS (scenes/mainMenu.csb is missing)" >&2
    exit 1
fi

# The design area is 960 x 640: a screen of that size holds the window exactly, at (0, 0).
# -noreset: the server otherwise resets when its last client leaves, and the game's display
# check (connect, leave) just before it opens its window then now and then left SDL without
# X11, drawing on another video driver where no one sees it. SDL is held to X11 so that such
# a miss fails at once with a clear message.
if [[ -z ${BK_PLAY_THROUGH_XVFB:-} ]]; then
    export BK_PLAY_THROUGH_XVFB=1
    # -a looks for a free display from -n up: a start of our own keeps clear of other test
    # binaries starting their servers at the same moment from the default 99.
    exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 960x640x24 -noreset" \
        bash "$0" "${ARGS[@]}"
fi
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

WORK=$(mktemp -d "${TMPDIR:-/tmp}/brightkeep-play-through.XXXXXX")
PID=""
TRACE=""
cleanup() {
    if [[ -n $PID ]] && kill -0 "$PID" 2>/dev/null; then kill -KILL "$PID" 2>/dev/null || true; fi
    if [[ -n ${BK_PLAY_THROUGH_KEEP:-} ]]; then echo "play_through: kept $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

say() { echo "play_through: [${SECONDS} s] $*"; }

fail() {
    echo "play_through: FAIL: $*" >&2
    if [[ -n $TRACE && -f $TRACE ]]; then
        echo "--- last trace events (log lines left out) of $TRACE:" >&2
        grep -v '"ev":"log"' "$TRACE" | tail -n 15 >&2 || true
    fi
    exit 1
}

# wait_for WHAT SECONDS PATTERN [AFTER_LINE]: waits until a trace line after line AFTER_LINE
# holds PATTERN (a fixed string of the compact JSON) and prints that line's number.
wait_for() {
    local what=$1 seconds=$2 pattern=$3 after=${4:-0}
    local deadline=$((SECONDS + seconds)) hit
    while :; do
        hit=$(tail -n "+$((after + 1))" "$TRACE" 2>/dev/null | grep -n -F -m1 -- "$pattern" || true)
        if [[ -n $hit ]]; then
            echo $((after + ${hit%%:*}))
            return 0
        fi
        kill -0 "$PID" 2>/dev/null || fail "the game ended while waiting for $what"
        ((SECONDS < deadline)) || fail "no $what within ${seconds} s (trace pattern: $pattern)"
        sleep 0.05
    done
}

line_of() { sed -n "${1}p" "$TRACE"; }

# start BIN ARGS...: runs a game in the background with its trace in $TRACE.
start() {
    local name=$1 bin=$2
    shift 2
    TRACE=$WORK/$name.jsonl
    : >"$TRACE"
    "$bin" --assets "$ASSETS" --data "$WORK/$name-data" --trace "$TRACE" "$@" \
        >"$WORK/$name.out" 2>&1 &
    PID=$!
}

# The game's window, its place and size (the game names it "thisGame").
WID="" WIN_X=0 WIN_Y=0 WIN_W=0 WIN_H=0
find_window() {
    local deadline=$((SECONDS + 10)) geometry
    WID=""
    while [[ -z $WID ]]; do
        WID=$(xdotool search --onlyvisible --name '^thisGame$' 2>/dev/null | head -n1 || true)
        [[ -n $WID ]] && break
        ((SECONDS < deadline)) || fail "no visible window titled thisGame on $DISPLAY"
        sleep 0.1
    done
    geometry=$(xdotool getwindowgeometry --shell "$WID") || fail "no geometry for window $WID"
    WIN_X=$(sed -n 's/^X=//p' <<<"$geometry")
    WIN_Y=$(sed -n 's/^Y=//p' <<<"$geometry")
    WIN_W=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
    WIN_H=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
    say "window $WID at ${WIN_X},${WIN_Y}, ${WIN_W}x${WIN_H}"
}

# click X Y: a left click at design coordinates (origin bottom left; the area fills the window).
click() {
    local px py
    px=$(awk -v x="$1" -v o="$WIN_X" -v w="$WIN_W" 'BEGIN { printf "%d", o + x * w / 960 }')
    py=$(awk -v y="$2" -v o="$WIN_Y" -v h="$WIN_H" 'BEGIN { printf "%d", o + (640 - y) * h / 640 }')
    xdotool mousemove "$px" "$py" click 1
}

# The interstitial stand-in comes 2 s after a screen is entered and covers it until a tap;
# the loading overlay goes at about 2.2 s. Waits for both, after trace line $1.
clear_interstitial() {
    local after=$1
    wait_for "interstitial request" 10 '"ev":"host","call":"showAd","slot":2' "$after" >/dev/null
    click 480 320
    wait_for "end of the loading overlay" 10 '"key":"BigBannerload","value":true' "$after" >/dev/null
}

# shot NAME: the window as it is on screen now.
shot() {
    sleep 0.3  # a few frames at 30 a second, so what the trace announced is drawn
    import -window "$WID" -strip "$WORK/$1.png" || fail "cannot take the screenshot $1"
}

# Not blank: a picture of the window's size with more than a handful of colours.
check_picture() {
    local file=$1 what=$2 size colours
    [[ -s $file ]] || fail "$what: no picture at $file"
    size=$(identify -format '%wx%h' "$file") || fail "$what: $file is not a picture"
    [[ $size == "${WIN_W}x${WIN_H}" ]] || fail "$what: $size, not the window's ${WIN_W}x${WIN_H}"
    colours=$(identify -format '%k' "$file")
    ((colours > 64)) || fail "$what looks blank: only $colours colours"
    say "$what: $size, $colours colours"
}

# Differ: more than 2 % of the pixels changed beyond a small tolerance.
check_differ() {
    local a=$1 b=$2 what=$3 changed
    changed=$(compare -metric AE -fuzz 4% "$a" "$b" null: 2>&1 >/dev/null || true)
    changed=${changed%% *}
    [[ $changed =~ ^[0-9.e+]+$ ]] || fail "cannot compare $a and $b: $changed"
    awk -v c="$changed" -v n=$((WIN_W * WIN_H)) 'BEGIN { exit !(c > n * 0.02) }' ||
        fail "$what: only $changed pixels differ"
    say "$what: $changed pixels differ"
}

# stop: ends the run as closing the window does (SDL turns SIGTERM into a quit); status 0.
stop() {
    local deadline=$((SECONDS + 10)) status=0
    kill -TERM "$PID" 2>/dev/null || true
    while kill -0 "$PID" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the game did not end within 10 s of being asked"
        sleep 0.05
    done
    wait "$PID" || status=$?
    PID=""
    ((status == 0)) || fail "the game ended with status $status (output: $(tail -n 3 "$1"))"
}

# box_centre NAME: the centre of NAME's world box, from a headless run's dump of it.
box_centre() {
    local line box
    line=$(grep -F '"ev":"node","name":"'"$1"'"' "$TRACE" | head -n1)
    [[ $line == *'"found":true'* && $line == *'"visible":true'* ]] ||
        fail "the pack shows no $1 to click (dump: ${line:-nothing})"
    box=$(sed -n 's/.*"box":\[\([^]]*\)\].*/\1/p' <<<"$line")
    awk -F, '{ printf "%.0f %.0f", ($1 + $3) / 2, ($2 + $4) / 2 }' <<<"$box"
}

# --- where the buttons are: the same pack, played headless, says where it draws them.
cat >"$WORK/where.txt" <<'EOF'
# the main menu is up at 4 s; its buttons have come in 2.9 s later
wait 7.5
dump playBtn
tap @playBtn
# level selection: 1.5 s to leave the menu, the fade, then the buttons go live after 1 s
wait 5
dump select1
EOF
TRACE=$WORK/where.jsonl
"$BRIGHTKEEP" --headless --assets "$ASSETS" --data "$WORK/where-data" \
    --script "$WORK/where.txt" --trace "$TRACE" >"$WORK/where.out" 2>&1 ||
    fail "the headless run that finds the buttons failed: $(tail -n 3 "$WORK/where.out")"
centre=$(box_centre playBtn)
read -r PLAY_X PLAY_Y <<<"$centre"
centre=$(box_centre select1)
read -r SELECT1_X SELECT1_Y <<<"$centre"
say "play button at ($PLAY_X, $PLAY_Y), level 1 button at ($SELECT1_X, $SELECT1_Y)"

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
say "level 1 shown; ending the game"
stop "$WORK/game.out"
grep -q -F '"ev":"quit","status":0' "$TRACE" || fail "the trace does not end with quit status 0"

check_picture "$WORK/main-menu.png" "main menu"
check_picture "$WORK/level-selection.png" "level selection"
check_picture "$WORK/level-1.png" "level 1"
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

if [[ -n $SHOTS ]]; then
    mkdir -p "$SHOTS"
    cp "$WORK/main-menu.png" "$WORK/level-selection.png" "$WORK/level-1.png" "$SHOTS/"
    say "screenshots copied to $SHOTS"
fi
say "PASS"
