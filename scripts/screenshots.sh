#!/usr/bin/env bash
# Remakes docs/screenshots/ (main menu, level selection, level 1) with the bundled pack: the
# game is clicked through in a window on a private virtual X server, as the end-to-end test does.
#   scripts/screenshots.sh [BUILD_DIR]    (default: $BUILD_DIR, else build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-${BUILD_DIR:-build}}
cmake --build "$BUILD_DIR" --target brightkeep brightkeep_camera_probe
exec bash tests/desktop_game/play_through.sh --brightkeep "$BUILD_DIR/brightkeep" \
    --probe "$BUILD_DIR/tests/desktop_game/brightkeep_camera_probe" --assets assets \
    --shots docs/screenshots
