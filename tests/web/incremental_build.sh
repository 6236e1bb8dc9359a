#!/usr/bin/env bash
# An incremental browser build rebuilds what a change reaches: a header newer than the objects
# that include it (whatever spelling of the build folder the tree was made with), a changed
# compile flag, and a pack whose asset list changed (a file removed, or added with an old time).
# Asked with make's question mode (-q: exit 1 when something would be rebuilt), so the shared
# tree is only brought up to date, never rebuilt by the test.
#   incremental_build.sh WEB_BUILD_DIR   (the tree web_node_autoplay has just built)
set -euo pipefail
web=$1
cd "$(dirname "$0")/../.."
MAKE=(make -s -f engine/web/Makefile)
fails=0
fail() {
    echo "FAIL: $*" >&2
    fails=$((fails + 1))
}
# outdated WHAT ARGS...: make -q says something would be rebuilt.
outdated() {
    local what=$1 status=0
    shift
    "${MAKE[@]}" -q "$@" >/dev/null 2>&1 || status=$?
    ((status == 1)) || fail "$what: make -q $* exited $status, not 1 (out of date)"
}
current() {
    local what=$1 status=0
    shift
    "${MAKE[@]}" -q "$@" >/dev/null 2>&1 || status=$?
    ((status == 0)) || fail "$what: make -q $* exited $status, not 0 (up to date)"
}

# The shared tree, brought up to date (normally nothing to do) under its absolute name, then
# named as dev.sh names it.
"${MAKE[@]}" OUT="$web" -j 4 >/dev/null
relative=$(realpath --relative-to=. "$web")
current "the built tree as $relative" OUT="$relative"
current "the built tree as $web" OUT="$web"
for header in engine/scene/Node.h engine/core/Geometry.h levels/LevelScript.h; do
    outdated "$header newer, the tree named $relative" OUT="$relative" -W "$header"
    outdated "$header newer, the tree named ./$relative" OUT="./$relative" -W "$header"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One object of a tree of its own: built, then asked about with another flag.
object=$work/out/obj/engine/core/Log.o
"${MAKE[@]}" OUT="$work/out" "$object" >/dev/null
current "Log.o just built" OUT="$work/out" "$object"
outdated "Log.o with another compile flag" OUT="$work/out" "$object" \
    CXXFLAGS="-std=c++20 -O0 -fwasm-exceptions -I. -isystem $work/out/include"
outdated "Log.o with another compiler" OUT="$work/out" "$object" EMXX="em++ -DBK_OTHER"

# A pack of a small asset folder.
mkdir -p "$work/assets/sub"
printf 'one' >"$work/assets/a.txt"
printf 'two' >"$work/assets/sub/b.txt"
touch -d '2001-01-01' "$work/assets/a.txt" "$work/assets/sub/b.txt"
echo a.txt >"$work/first.txt"
pack=$work/out/brightkeep.pack
PACK_ARGS=(OUT="$work/out" ASSETS="$work/assets" FIRST_FILES="$work/first.txt")
"${MAKE[@]}" "${PACK_ARGS[@]}" "$pack" >/dev/null
current "the pack just made" "${PACK_ARGS[@]}" "$pack"
printf 'three' >"$work/c.txt"
touch -d '2001-01-01' "$work/c.txt"
cp -p "$work/c.txt" "$work/assets/c.txt"
outdated "the pack with a file added (an old time)" "${PACK_ARGS[@]}" "$pack"
"${MAKE[@]}" "${PACK_ARGS[@]}" "$pack" >/dev/null
cat "$work/out/"brightkeep*.pack | grep -q three || fail "the pack made again does not hold the added file"
rm "$work/assets/sub/b.txt"
outdated "the pack with a file removed" "${PACK_ARGS[@]}" "$pack"

((fails == 0)) || exit 1
echo "PASS: headers, flags and the pack's files rebuild what they reach"
