#!/usr/bin/env bash
# The browser build's whole-game autoplay under node plays every level in the same game times
# as the native binary, and exits 0.
#   node_autoplay.sh NATIVE_BINARY WEB_BUILD_DIR
set -euo pipefail
native=$1
web=$2
cd "$(dirname "$0")/../.."
make -s -f engine/web/Makefile OUT="$web" -j "$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$native" --headless --autoplay --data "$work/native" >"$work/native.out"
status=0
(cd "$web" && node --no-experimental-fetch brightkeep.js --headless --autoplay) >"$work/web.out" ||
    status=$?
cat "$work/web.out"
if [ "$status" -ne 0 ]; then
    echo "FAIL: the browser build's autoplay exited with $status" >&2
    exit 1
fi
levels() { grep -E '^(level [0-9]+|total): ' "$1"; }
if [ "$(levels "$work/native.out" | wc -l)" -lt 5 ]; then
    echo "FAIL: the native autoplay printed no level times" >&2
    exit 1
fi
if ! diff <(levels "$work/native.out") <(levels "$work/web.out"); then
    echo "FAIL: the browser build's game times differ from the native ones (above)" >&2
    exit 1
fi
grep -qx 'autoplay: every level finished' "$work/web.out" || {
    echo "FAIL: the browser build's autoplay did not finish every level" >&2
    exit 1
}
echo "PASS: the same game times as the native build"
