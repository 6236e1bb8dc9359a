#!/usr/bin/env bash
# The whole game's sound as the window mixes it: a headless autoplay of all four rooms with
# guidance on (so every stage's task line is said) records its sound events, and
# brightkeep_mix_replay plays them at their game times through the desktop backend's mixer
# (layer gains, limiter) into SDL's disk audio driver, faster than real time. Prints the levels
# of the whole mix and of each layer alone; fails when the mix reaches full scale or the
# voices are not above the effects.
#
#   tools/disk_audio_mix.sh [--build DIR] [--keep DIR]
#
# --keep DIR leaves the raw output there (44100 Hz, 16-bit, stereo:
# `play -t raw -r 44100 -e signed -b 16 -c 2 DIR/mix.raw`).
set -euo pipefail
# shellcheck source=options.sh
source "$(dirname "$0")/options.sh"

BUILD=build KEEP=""
bk_options 2,12 --build=BUILD --keep=KEEP -- "$@"
cd "$(dirname "$0")/.."
BIN=$BUILD/brightkeep
REPLAY=$BUILD/tests/desktop/brightkeep_mix_replay
bk_need_built disk_audio_mix "$BIN"
bk_need_built disk_audio_mix "$REPLAY"

if [[ -n $KEEP ]]; then
    mkdir -p "$KEEP"
    WORK=$(cd "$KEEP" && pwd)
else
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/brightkeep-mix.XXXXXX")
    trap 'rm -rf "$WORK"' EXIT
fi

"$BIN" --headless --autoplay --guidance --data "$WORK/data" --trace "$WORK/game.jsonl" >"$WORK/autoplay.out"
grep -q 'every level finished' "$WORK/autoplay.out" || { cat "$WORK/autoplay.out" >&2; exit 1; }
echo "autoplay: $(grep -c '"ev":"effect"' "$WORK/game.jsonl") effects, $(tail -n 1 "$WORK/autoplay.out")"

declare -A peak rms
for layer in all music effects voices; do
    only=()
    [[ $layer == all ]] || only=(--only "$layer")
    line=$("$REPLAY" --trace "$WORK/game.jsonl" --assets assets --out "$WORK/$layer.raw" \
        "${only[@]}" 2>>"$WORK/replay.err") || { cat "$WORK/replay.err" >&2; exit 1; }
    printf '%-8s %s\n' "$layer" "$line"
    read -r _ p _ _ _ full _ clip _ r _ <<<"$line"
    peak[$layer]=$p rms[$layer]=$r
    [[ $layer == all ]] && fullscale=$full clipped=$clip
done
[[ -n $KEEP ]] && mv "$WORK/all.raw" "$WORK/mix.raw"

status=0
if ((fullscale > 0 || clipped > 0 || peak[all] >= 32767)); then
    echo "FAIL: the mix reaches full scale ($fullscale samples out, $clipped clipped in the mix, peak ${peak[all]})"
    status=1
fi
if ((rms[voices] <= rms[effects])); then
    echo "FAIL: the voices (RMS ${rms[voices]}) are not above the effects (RMS ${rms[effects]})"
    status=1
fi
if ((rms[music] >= rms[voices])); then
    echo "FAIL: the music (RMS ${rms[music]}) is not under the voices (RMS ${rms[voices]})"
    status=1
fi
((status == 0)) && echo "PASS: peak ${peak[all]} of 32767, voices RMS ${rms[voices]} > effects ${rms[effects]} > music ${rms[music]}"
exit $status
