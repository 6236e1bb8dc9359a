#!/usr/bin/env bash
# Level 1 drawn by the game against a bare SDL loop of the very same quads, in several paired
# runs on a virtual X server (software OpenGL, 960 x 640): each run of brightkeep_framebench
# measures the level, then the bare loop, right after one another; the report is the median
# over the runs of each figure, so a machine busy with other work moves both alike.
#
#   tools/level1_ratio.sh [--runs N] [--build DIR]
set -euo pipefail
# shellcheck source=options.sh
source "$(dirname "$0")/options.sh"

RUNS=7 BUILD=build
bk_options 2,7 --runs=RUNS --build=BUILD -- "$@"
cd "$(dirname "$0")/.."
BENCH=$BUILD/tests/desktop/brightkeep_framebench
bk_need_built level1_ratio "$BENCH"

out=$(mktemp)
trap 'rm -f "$out"' EXIT
for ((i = 1; i <= RUNS; ++i)); do
    xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" "$BENCH" --level1 >>"$out" 2>&1
done
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { awk -v what="$1" -v n="$2" '$0 ~ "^" what ".*median" { print $n }' "$out" | median; }
grep -E '^(level 1 .*median|bare|ratio)' "$out" | sed 's/^/  /'
echo "median of $RUNS paired runs:"
echo "  level 1        median $(column "level 1 " 4) ms   p99 $(column "level 1 " 7) ms"
echo "  bare SDL loop  median $(column "bare SDL" 5) ms   p99 $(column "bare SDL" 8) ms"
echo "  ratio          median $(column ratio 3)      p99 $(column ratio 5)"
