#!/usr/bin/env bash
# The game's sound as a player hears it, without speakers: the main menu in a real window with
# SDL's disk audio driver writing the mixed output to a file, read back while it plays. With
# sound on the output is not silent; after a click on the sound switch it is silent (the
# menu plays no effect of its own by then); a second click brings the music back.
#
#   disk_audio.sh --brightkeep BIN --level BIN --assets DIR
#
# --level is brightkeep_pcm_level. BK_WINDOW_TEST_KEEP=1 keeps the working folder (the raw
# output is 44100 Hz, 16-bit, stereo: `play -t raw -r 44100 -e signed -b 16 -c 2 FILE`).
set -euo pipefail
# shellcheck source=../../tools/options.sh
source "$(dirname "$0")/../../tools/options.sh"

ARGS=("$@")
BRIGHTKEEP="" LEVEL="" ASSETS=""
bk_options 2,10 --brightkeep=BRIGHTKEEP --level=LEVEL --assets=ASSETS -- "$@"
[[ -x $BRIGHTKEEP && -x $LEVEL && -d $ASSETS ]] || bk_usage 2,10
ASSETS=$(cd "$ASSETS" && pwd)

export SDL_AUDIODRIVER=disk
NAME=disk_audio
# shellcheck source=window_kit.sh
source "$(dirname "$0")/window_kit.sh"
export SDL_DISKAUDIOFILE=$WORK/output.raw

# The game's mixer asks for 44100 Hz stereo 16-bit: 176400 bytes a second.
bytes() { stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0; }

# listen WHAT SECONDS: the level of what the game writes during the next SECONDS.
listen() {
    local from to
    from=$(bytes)
    sleep "$2"
    to=$(bytes)
    ((to - from > 176400 * ${2%.*} / 2)) || fail "$1: the driver wrote only $((to - from)) bytes in $2 s"
    LISTENED=$("$LEVEL" "$SDL_DISKAUDIOFILE" "$from" "$to") || fail "cannot read $SDL_DISKAUDIOFILE"
    PEAK=$(awk '{ print $2 }' <<<"$LISTENED")
    say "$1: $LISTENED"
}

start game "$BRIGHTKEEP"
menu=$(wait_for "main menu" 30 '"ev":"scene","name":"MainMenu"')
find_window
music=$(wait_for "background music" 10 '"ev":"music","file":"bg.mp3","loop":true')
welcome=$(wait_for "welcome line" 10 '"ev":"effect","file":"sounds/welcome.mp3"' "$menu")
sleep 0.5
listen "sound on" 1.5
((PEAK > 2000)) || fail "sound on, but the output is silent (peak $PEAK)"

# The welcome line lasts about 3.5 s from its start; the switch goes live with the menu.
sleep 3
click 750 35
off=$(wait_for "sound switched off" 5 '"ev":"volume","value":0.0' "$welcome")
sleep 0.5  # what was mixed before the click has been written
listen "sound off" 1.5
((PEAK <= 16)) || fail "the sound switch is off, but the output is not silent (peak $PEAK)"

click 750 35
wait_for "sound switched on" 5 '"ev":"music","file":"bg.mp3","loop":true' "$off" >/dev/null
sleep 0.5
listen "sound on again" 1.5
((PEAK > 2000)) || fail "the sound switch is on again, but the output is silent (peak $PEAK)"

stop "$WORK/game.out"
say "PASS"
