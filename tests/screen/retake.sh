#!/bin/sh
# Retakes the screen's reference pictures from the game as it now draws, on purpose: after a
# change to the art or the drawing whose new pictures were looked at. Then look at the changed
# files in tests/screen/references/ before committing them.
#   tests/screen/retake.sh [BUILD_DIR]   (default: build)
set -e
build=${1:-build}
cmake --build "$build" --target screen_tests
BK_RETAKE_REFERENCES=1 "$build/tests/screen/screen_tests"
git status --short tests/screen/references
