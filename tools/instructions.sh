#!/usr/bin/env bash
# Instructions counted by callgrind, which hold on a loaded machine where wall time does not:
# a headless frame of each level (BM_LevelFrame's five plays of its first minute, only
# Director::stepFrame counted, divided by its 9000 frames) and a whole-game autoplay (the whole
# process, exec to exit, with a fresh data folder).
#
#   tools/instructions.sh [--build DIR]
set -euo pipefail
# shellcheck source=options.sh
source "$(dirname "$0")/options.sh"

BUILD=build
bk_options 2,7 --build=BUILD -- "$@"
cd "$(dirname "$0")/.."
bk_need_built instructions "$BUILD/brightkeep"
bk_need_built instructions "$BUILD/bench/brightkeep_bench"
command -v valgrind >/dev/null || { echo "instructions: valgrind is missing (scripts/dev.sh measure instructions installs it)" >&2; exit 2; }
bk_work instructions

for n in 1 2 3 4; do
    valgrind --tool=callgrind --callgrind-out-file="$WORK/level$n" \
        --toggle-collect='engine::Director::stepFrame()' \
        "$BUILD/bench/brightkeep_bench" --benchmark_filter="BM_LevelFrame/$n/" >/dev/null 2>&1 &
done
valgrind --tool=callgrind --callgrind-out-file="$WORK/autoplay" \
    "$BUILD/brightkeep" --headless --autoplay --data "$WORK/data" >/dev/null 2>&1 &
wait
for n in 1 2 3 4; do
    awk -v n="$n" '/^totals:/ { printf "level %d: %.0f instructions a frame\n", n, $2 / 9000 }' "$WORK/level$n"
done
awk '/^totals:/ { printf "whole-game autoplay: %.1f million instructions\n", $2 / 1e6 }' "$WORK/autoplay"
