# Helpers for the window tests: a private virtual X server, the game started with a trace,
# waits on trace events with deadlines, clicks in design coordinates, screenshots and checks.
# Sourced by each test script after it has set NAME (its name in messages) and ARGS (its
# arguments, for the re-run under the X server).

# The design area is 960 x 640: a screen of that size holds the window exactly, at (0, 0).
# -noreset: the server otherwise resets when its last client leaves, and the game's display
# check (connect, leave) just before it opens its window then now and then left SDL without
# X11, drawing on another video driver where no one sees it. SDL is held to X11 so that such
# a miss fails at once with a clear message.
if [[ -z ${BK_WINDOW_TEST_XVFB:-} ]]; then
    export BK_WINDOW_TEST_XVFB=1
    # -a looks for a free display from -n up: a start of our own keeps clear of other test
    # binaries starting their servers at the same moment from the default 99.
    # A test may ask for a larger screen (BK_WINDOW_SCREEN, e.g. 1400x1000) to resize into.
    exec xvfb-run -a -n $((100 + RANDOM % 800)) \
        -s "-screen 0 ${BK_WINDOW_SCREEN:-960x640}x24 -noreset" \
        bash "$0" "${ARGS[@]}"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_VIDEODRIVER=x11

WORK=$(mktemp -d "${TMPDIR:-/tmp}/brightkeep-$NAME.XXXXXX")
PID=""
TRACE=""
cleanup() {
    if [[ -n $PID ]] && kill -0 "$PID" 2>/dev/null; then kill -KILL "$PID" 2>/dev/null || true; fi
    if [[ -n ${BK_WINDOW_TEST_KEEP:-} ]]; then echo "$NAME: kept $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

say() { echo "$NAME: [${SECONDS} s] $*"; }

fail() {
    echo "$NAME: FAIL: $*" >&2
    if [[ -n $TRACE && -f $TRACE ]]; then
        echo "--- last trace events (log lines left out) of $TRACE:" >&2
        grep -v '"ev":"log"' "$TRACE" | tail -n 15 >&2 || true
    fi
    exit 1
}

# wait_for WHAT SECONDS PATTERN [AFTER_LINE]: waits until a trace line after line AFTER_LINE
# holds PATTERN (a fixed string of the compact JSON) and prints that line's number.
# The limits only end a run that has already gone wrong, so they are generous: a loaded
# machine or a sanitizer build runs the game's real-time events late (BK_WAIT_SCALE, default 3).
wait_for() {
    local what=$1 seconds=$2 pattern=$3 after=${4:-0}
    local deadline=$((SECONDS + seconds * ${BK_WAIT_SCALE:-3})) hit
    while :; do
        hit=$(tail -n "+$((after + 1))" "$TRACE" 2>/dev/null | grep -n -F -m1 -- "$pattern" || true)
        if [[ -n $hit ]]; then
            echo $((after + ${hit%%:*}))
            return 0
        fi
        kill -0 "$PID" 2>/dev/null || fail "the game ended while waiting for $what"
        ((SECONDS < deadline)) ||
            fail "no $what within $((seconds * ${BK_WAIT_SCALE:-3})) s (trace pattern: $pattern)"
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
    local deadline=$((SECONDS + 10 * ${BK_WAIT_SCALE:-3})) geometry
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

# to_screen X Y: the screen pixel of design point (X, Y) (origin bottom left). The window shows
# the 960 x 640 area whole with its shape kept, centred, borders around it.
to_screen() {
    awk -v x="$1" -v y="$2" -v ox="$WIN_X" -v oy="$WIN_Y" -v w="$WIN_W" -v h="$WIN_H" 'BEGIN {
        s = w / 960 < h / 640 ? w / 960 : h / 640
        vw = int(960 * s + 0.5); vh = int(640 * s + 0.5)
        vx = int((w - vw) / 2); vy = int((h - vh) / 2)
        printf "%d %d\n", ox + vx + x * vw / 960, oy + vy + (640 - y) * vh / 640 }'
}

# click X Y: a left click at a design point. press X Y, drag_to X Y, release: the same click
# held down, moved and let go, as a finger drags a thing.
click() {
    local px py
    read -r px py < <(to_screen "$1" "$2")
    xdotool mousemove "$px" "$py" click 1
}
press() {
    local px py
    read -r px py < <(to_screen "$1" "$2")
    xdotool mousemove "$px" "$py" mousedown 1
}
drag_to() {
    local px py
    read -r px py < <(to_screen "$1" "$2")
    xdotool mousemove "$px" "$py"
}
release() { xdotool mouseup 1; }

# The interstitial is asked for 2 s after a screen is entered (the window draws no stand-in
# for it by default, so nothing needs closing); the loading overlay goes at about 2.2 s.
# Waits for both, after trace line $1.
clear_interstitial() {
    local after=$1
    wait_for "interstitial request" 10 '"ev":"host","call":"showAd","slot":2' "$after" >/dev/null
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

# pass_gate AFTER_LINE: passes the parents' gate shown after trace line AFTER_LINE as a grown-up
# does: holds the big button until the four numbers show, then clicks the one that was spoken.
# Prints the line of the gate's "passed".
pass_gate() {
    local after=$1 gate shown spoken numbers i=0 n
    gate=$(wait_for "the parents' gate" 5 '"ev":"layer","name":"ParentalGate"' "$after")
    press 480 300
    shown=$(wait_for "the gate's numbers" 10 '"text":"ParentalGate: the numbers' "$gate")
    release
    spoken=$(tail -n "+$gate" "$TRACE" | grep -o -m1 '"file":"sounds/family/number[1-9].mp3"' |
        sed 's/.*number\([1-9]\).*/\1/') || fail "the gate spoke no number"
    numbers=$(line_of "$shown" | sed -n 's/.*the numbers \([1-9 ]*\)".*/\1/p')
    for n in $numbers; do
        [[ $n == "$spoken" ]] && break
        i=$((i + 1))
    done
    ((i < 4)) || fail "the spoken number $spoken is not among the numbers shown ($numbers)"
    click $((255 + 150 * i)) 300
    wait_for "the gate passed" 5 '"text":"ParentalGate: passed"' "$shown"
}
