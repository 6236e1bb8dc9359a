#!/usr/bin/env bash
# The frames a player sees while screens open: the whole game played by the autoplay bot in
# the window on a virtual X server (software OpenGL, 960 x 640), every frame drawn and paced at
# the game's 30 a second, from launch through the main menu, the level selection and every
# level with its dialog. Prints the frame times (shown to shown) with their median, p99 and
# max, each scene entry's longest frame, and every frame over 40 ms with the scene it showed.
# About 12 minutes (the game's own time); --entries 4 stops 2 s into level 1 (launch, menu,
# selection and level 1's entry, under a minute), --unpaced yes runs the frames back to back
# instead, --decode-at-draw yes decodes each picture when first drawn, as the window did before,
# --load-at-use yes parses each layout file and decodes each effect when first used.
#
#   tools/scene_frames.sh [--build DIR] [--over MS] [--entries N] [--unpaced yes]
#                         [--decode-at-draw yes] [--load-at-use yes]
set -euo pipefail
# shellcheck source=options.sh
source "$(dirname "$0")/options.sh"

BUILD=build OVER=40 UNPACED=no
AT_DRAW=no AT_USE=no ENTRIES=""
bk_options 2,13 --build=BUILD --over=OVER --entries=ENTRIES --unpaced=UNPACED \
    --decode-at-draw=AT_DRAW --load-at-use=AT_USE -- "$@"
cd "$(dirname "$0")/.."
BIN=$BUILD/tests/desktop/brightkeep_scene_frames
bk_need_built scene_frames "$BIN"
bk_under_xvfb BK_SCENE_FRAMES_XVFB "$@"

args=(--assets "$PWD/assets" --over "$OVER")
[[ -n $ENTRIES ]] && args+=(--entries "$ENTRIES")
[[ $UNPACED == yes ]] && args+=(--unpaced)
[[ $AT_DRAW == yes ]] && args+=(--decode-at-draw)
[[ $AT_USE == yes ]] && args+=(--load-at-use)
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_VIDEODRIVER=x11 "$BIN" "${args[@]}"
