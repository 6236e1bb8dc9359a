#!/usr/bin/env bash
# The game in its window as a family meets it, on a private virtual X server, with xdotool:
# no advertisement stand-ins by default (the main menu's banner strip and the interstitials of
# level selection and level 1 are asked of the host but not drawn), the stand-ins with
# --ad-placeholders; a window resized to 1200 x 600 shows the menu with its shape kept inside
# borders and a click on its play button still plays; a mouse drag of many motion events
# reaches the game at most 60 times a second; the privacy button asks a grown-up (the parents'
# gate, passed as a parent does), then opens the bundled page in the browser (a stand-in that
# writes down its argument) and the popup's close gives the menu back.
#
#   game_window.sh --brightkeep BIN --assets DIR
set -euo pipefail
# shellcheck source=../../tools/options.sh
source "$(dirname "$0")/../../tools/options.sh"

ARGS=("$@")
BRIGHTKEEP="" ASSETS=""
bk_options 2,9 --brightkeep=BRIGHTKEEP --assets=ASSETS -- "$@"
[[ -x $BRIGHTKEEP && -d $ASSETS ]] || bk_usage 2,9
ASSETS=$(cd "$ASSETS" && pwd)

NAME=game_window
export BK_WINDOW_SCREEN=1400x1000
# shellcheck source=../desktop_game/window_kit.sh
source "$(dirname "$0")/../desktop_game/window_kit.sh"

# pixel FILE X Y: "R G B" of one pixel.
pixel() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- |
        sed -n '2s/.*(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p' |
        awk '{ printf "%d %d %d\n", $1, $2, $3 }'
}
# is_border FILE X Y: the window's dark border colour there.
is_border() {
    local r g b
    read -r r g b < <(pixel "$1" "$2" "$3")
    ((r >= 18 && r <= 26 && g >= 18 && g <= 26 && b >= 24 && b <= 32))
}
# dark_share FILE [GEOMETRY]: per cent of the pixels (of a crop) that are nearly black-blue,
# as the interstitial stand-in makes the whole screen.
dark_share() {
    local crop=${2:+-crop $2}
    # shellcheck disable=SC2086
    convert "$1" $crop -colorspace gray -threshold 22% -negate -format '%[fx:round(mean*100)]' info:
}
# differ_share A B GEOMETRY: per cent of the pixels of the same crop of two pictures that
# differ beyond a small tolerance.
differ_share() {
    local n
    convert "$1" -crop "$3" +repage "$WORK/crop-a.png"
    convert "$2" -crop "$3" +repage "$WORK/crop-b.png"
    n=$(compare -metric AE -fuzz 6% "$WORK/crop-a.png" "$WORK/crop-b.png" null: 2>&1 || true)
    [[ ${n%% *} =~ ^[0-9.e+]+$ ]] || fail "cannot compare $1 and $2: $n"
    awk -v n="${n%% *}" -v g="$3" 'BEGIN { split(g, d, /[x+]/); printf "%d", 100 * n / (d[1] * d[2]) }'
}

# --- where the buttons are, from a headless run of the same pack
cat >"$WORK/where.txt" <<'SCRIPT'
wait 7.5
dump playBtn
SCRIPT
TRACE=$WORK/where.jsonl
"$BRIGHTKEEP" --headless --assets "$ASSETS" --data "$WORK/where-data" --script "$WORK/where.txt" \
    --trace "$TRACE" >"$WORK/where.out" 2>&1 || fail "the headless run failed"
centre=$(box_centre playBtn)
read -r PLAY_X PLAY_Y <<<"$centre"

# The browser stand-in: writes each link it is given to $WORK/opened.txt.
mkdir -p "$WORK/bin"
cat >"$WORK/bin/xdg-open" <<'OPENER'
#!/bin/sh
printf '%s\n' "$@" >>"$(dirname "$0")/../opened.txt"
OPENER
chmod +x "$WORK/bin/xdg-open"
export PATH="$WORK/bin:$PATH"

# privacy_page AFTER_LINE: on the main menu, the privacy button (on from the start: the
# desktop host says so) opens the page bundled with the game in the browser; the popup's close
# button gives the menu back.
privacy_page() {
    local after=$1 opened page passed
    click 90 40
    # The page is out of the game: a family's window asks a grown-up first.
    passed=$(pass_gate "$after")
    opened=$(wait_for "the privacy page" 5 '"ev":"url","url":"file://' "$passed")
    page=$(line_of "$opened" | sed -n 's/.*"url":"\([^"]*\)".*/\1/p')
    [[ $page == */privecypolicy/privacy.html ]] || fail "the privacy button opened $page"
    local deadline=$((SECONDS + 5))
    until [[ -s $WORK/opened.txt ]]; do
        ((SECONDS < deadline)) || fail "the browser was never asked to open the privacy page"
        sleep 0.05
    done
    [[ $(cat "$WORK/opened.txt") == "$page" ]] ||
        fail "the browser was given \"$(cat "$WORK/opened.txt")\", not $page"
    [[ -f ${page#file://} ]] || fail "$page names no file"
    shot plain-privacy
    click 926 46
    closed=$(wait_for "the popup's close" 5 '"key":"privacyload","value":true' "$opened")
    # The menu's 2 s poll sees the flag and unlocks its touches.
    wait_for "the menu back" 5 '"key":"touchState","value":true' "$closed" >/dev/null
    say "privacy: the browser opened $page; the popup closed"
}

# menu_then_selection NAME ARGS...: starts the game, shoots the main menu once it has come in,
# clicks play and shoots level selection once its interstitial was asked for.
menu_then_selection() {
    local name=$1 menu selection
    shift
    start "$name" "$BRIGHTKEEP" "$@"
    menu=$(wait_for "main menu" 30 '"ev":"scene","name":"MainMenu"')
    find_window
    wait_for "main menu entry" 10 '"ev":"anim","file":"MainplayBtn.csb","name":"ani","loop":true' \
        "$menu" >/dev/null
    shot "$name-menu"
    [[ $name == plain ]] && privacy_page "$menu"
    click "$PLAY_X" "$PLAY_Y"
    selection=$(wait_for "level selection" 15 '"ev":"scene","name":"GamePlaySceneSelection"' "$menu")
    wait_for "interstitial request" 10 '"ev":"host","call":"showAd","slot":2' "$selection" >/dev/null
    shot "$name-selection"
    echo "$selection" >"$WORK/$name.selection-line"
}

# --- defaults: the window opens at 960 x 640 and draws no stand-in
menu_then_selection plain
((WIN_W == 960 && WIN_H == 640)) || fail "the window opened at ${WIN_W}x${WIN_H}, not 960x640"
wait_for "banner request" 1 '"ev":"host","call":"showAd","slot":1' >/dev/null
share=$(dark_share "$WORK/plain-selection.png")
((share < 40)) || fail "level selection is ${share} % dark: something covers it"
say "defaults: level selection ${share} % dark"
selection=$(cat "$WORK/plain.selection-line")
wait_for "end of the loading overlay" 10 '"key":"BigBannerload","value":true' "$selection" >/dev/null
# A room button, with nothing in its way: level 1 starts; its interstitial is not drawn either.
click 150 165
level=$(wait_for "level 1" 15 '"ev":"scene","name":"GamePlaySceneCleaning"' "$selection")
wait_for "level 1's interstitial request" 10 '"ev":"host","call":"showAd","slot":2' "$level" >/dev/null
shot plain-level1
share=$(dark_share "$WORK/plain-level1.png")
((share < 40)) || fail "level 1's intro is ${share} % dark: something covers it"
stop "$WORK/plain.out"

# --- with --ad-placeholders: the banner strip on the menu, the interstitial over selection
menu_then_selection stand-ins --ad-placeholders
share=$(dark_share "$WORK/stand-ins-selection.png")
((share > 85)) || fail "with --ad-placeholders the interstitial covers only ${share} % of selection"
# The banner strip covers the bottom 32 rows; the rows above it are the same in both runs.
strip=$(differ_share "$WORK/plain-menu.png" "$WORK/stand-ins-menu.png" 960x32+0+608)
above=$(differ_share "$WORK/plain-menu.png" "$WORK/stand-ins-menu.png" 960x60+0+540)
((strip > 80 && above < 10)) ||
    fail "the banner strip: ${strip} % of the bottom rows differ with --ad-placeholders, ${above} % above"
click 480 320  # closes the interstitial
sleep 0.3
shot stand-ins-closed
share=$(dark_share "$WORK/stand-ins-closed.png")
((share < 40)) || fail "the interstitial stand-in did not close on a click (${share} % dark)"
say "placeholders: the banner strip changes ${strip} % of the bottom rows; the interstitial drawn and closed"
stop "$WORK/stand-ins.out"

# --- resized to 1200 x 600: kept shape, borders, and the play button still plays
start resized "$BRIGHTKEEP" --record "$WORK/resized-input.txt"
menu=$(wait_for "main menu" 30 '"ev":"scene","name":"MainMenu"')
find_window
xdotool windowmove "$WID" 0 0 windowsize "$WID" 1200 600
sleep 0.5
find_window
((WIN_W == 1200 && WIN_H == 600)) || fail "the window is ${WIN_W}x${WIN_H} after the resize"
wait_for "main menu entry" 10 '"ev":"anim","file":"MainplayBtn.csb","name":"ani","loop":true' \
    "$menu" >/dev/null
shot resized-menu
# The area is 900 x 600 from x = 150: borders left and right, none above or below.
for xy in "10 300" "140 20" "140 580" "1060 300" "1190 590"; do
    is_border "$WORK/resized-menu.png" $xy || fail "no border at ($xy): $(pixel "$WORK/resized-menu.png" $xy)"
done
for xy in "160 300" "600 5" "1040 595"; do
    ! is_border "$WORK/resized-menu.png" $xy || fail "border inside the area at ($xy)"
done
# Undistorted: the area, scaled back to 960 x 640, looks like the menu at its own size far more
# than the whole window squeezed to it does.
convert "$WORK/resized-menu.png" -crop 900x600+150+0 -resize '960x640!' "$WORK/fitted.png"
convert "$WORK/resized-menu.png" -resize '960x640!' "$WORK/squeezed.png"
fitted=$(compare -metric AE -fuzz 12% "$WORK/fitted.png" "$WORK/plain-menu.png" null: 2>&1 || true)
squeezed=$(compare -metric AE -fuzz 12% "$WORK/squeezed.png" "$WORK/plain-menu.png" null: 2>&1 || true)
fitted=${fitted%% *} squeezed=${squeezed%% *}
awk -v f="$fitted" -v s="$squeezed" 'BEGIN { exit !(f * 2 < s) }' ||
    fail "the resized menu does not keep its shape: $fitted pixels off, squeezed $squeezed"
say "resized: borders where they belong; $fitted pixels off the menu's own picture (squeezed: $squeezed)"

# --- a drag of many motion events: at most one move per 1/60 s reaches the game
press 300 400
began=$(date +%s%N)
moves=()
for ((i = 1; i <= 200; ++i)); do
    read -r px py < <(to_screen $((300 + i % 50 * 4)) 400)
    moves+=(mousemove "$px" "$py" sleep 0.004)
done
xdotool "${moves[@]}"
ended=$(date +%s%N)
release
sleep 0.3
seconds=$(awk -v b="$began" -v e="$ended" 'BEGIN { printf "%.3f", (e - b) / 1e9 }')
click "$PLAY_X" "$PLAY_Y"
wait_for "reaction to the play button" 5 '"key":"firstLoad","value":false' "$menu" >/dev/null
stop "$WORK/resized.out"
counted=$(grep -c '^move ' "$WORK/resized-input.txt" || true)
awk -v n="$counted" -v s="$seconds" 'BEGIN { exit !(n <= s * 60 + 2) }' ||
    fail "$counted moves reached the game in a ${seconds} s drag: more than 60 a second"
# The cap only shows when the drag is faster than it; the moves that pass must be many.
# A machine too busy to send them faster is no fault of the game: the test is skipped.
if ! awk -v s="$seconds" 'BEGIN { exit !(200 / s > 90) }'; then
    say "SKIP: xdotool sent 200 motion events in ${seconds} s: too slow to show the cap"
    exit 77
fi
awk -v n="$counted" -v s="$seconds" 'BEGIN { exit !(n >= s * 20) }' ||
    fail "only $counted moves in a ${seconds} s drag of 200 motion events"
say "drag: 200 motion events in ${seconds} s reached the game as $counted moves"
say "PASS"
