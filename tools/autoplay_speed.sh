#!/usr/bin/env bash
# How fast the whole game plays itself headless, and how much memory that takes: several runs
# of `brightkeep --headless --autoplay`, each with a fresh data folder, then the median speed
# (game seconds per wall second) and the largest peak resident memory of them all.
#
#   tools/autoplay_speed.sh [--runs N] [--build DIR]
#
# The wall time is the whole process, exec to exit, read around it here (loading the program's
# shared libraries included); the game time, and the speed from main's start to the end of the
# play, are what the run prints; peak memory is /usr/bin/time's maximum resident set size.
set -euo pipefail
# shellcheck source=options.sh
source "$(dirname "$0")/options.sh"

RUNS=7 BUILD=build
bk_options 2,9 --runs=RUNS --build=BUILD -- "$@"
cd "$(dirname "$0")/.."
BIN=$BUILD/brightkeep
bk_need_built autoplay_speed "$BIN"
[[ -x /usr/bin/time ]] || { echo "autoplay_speed: /usr/bin/time is missing (scripts/dev.sh measure autoplay_speed installs it)" >&2; exit 2; }
[[ $RUNS =~ ^[1-9][0-9]*$ ]] || { echo "autoplay_speed: --runs wants a positive whole number, not '$RUNS'" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/brightkeep-autoplay-speed.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

speeds=() inside=() peaks=() played=""
for ((i = 1; i <= RUNS; i++)); do
    start=$(date +%s%N)
    if ! /usr/bin/time -f %M -o "$WORK/rss" "$BIN" --headless --autoplay --data "$WORK/data$i" \
        >"$WORK/out" 2>"$WORK/err"; then
        echo "autoplay_speed: run $i failed:" >&2
        cat "$WORK/out" "$WORK/err" >&2
        exit 1
    fi
    end=$(date +%s%N)
    played=$(sed -n 's/^autoplay: \([0-9.]*\) s of game time.*/\1/p' "$WORK/out")
    [[ -n $played ]] || { echo "autoplay_speed: run $i printed no game time" >&2; cat "$WORK/out" >&2; exit 1; }
    wall_ns=$((end - start))
    speed=$(awk -v g="$played" -v w="$wall_ns" 'BEGIN { printf "%.0f", g / (w / 1e9) }')
    in_main=$(sed -n 's/^autoplay: .* s of game time in .* ms, \([0-9]*\) times real time$/\1/p' "$WORK/out")
    peak=$(tail -n 1 "$WORK/rss")
    printf 'run %d: %s s of game time in %.1f ms, %s times real time (%s from main), peak %.1f MB\n' \
        "$i" "$played" "$(awk -v w="$wall_ns" 'BEGIN { print w / 1e6 }')" "$speed" "$in_main" \
        "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
    speeds+=("$speed")
    inside+=("$in_main")
    peaks+=("$peak")
done

median_of() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
median=$(median_of "${speeds[@]}")
median_main=$(median_of "${inside[@]}")
peak=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -n 1)
levels=$(grep -c '^level [0-9]*: ' "$WORK/out" || true)
printf 'autoplay over %d runs (%s levels, %s s of game time): median %s times real time (%s from main), peak memory %.1f MB\n' \
    "$RUNS" "$levels" "$played" "$median" "$median_main" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
