#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined-behaviour sanitizers):
# the feed reader and handlers, the layout loader (nodes and timelines), the particle reader
# and the script runner, and runs each for a short while. A crash fails the script and leaves
# the input under $BUILD_DIR/fuzz-artifacts/.
#   FUZZ_SECONDS  seconds per target (default 20)
#   BUILD_DIR     the clang build folder, shared with scripts/sanitize.sh (default build-sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build-sanitize}
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
# The sanitizer tree is instrumented for libFuzzer as well: one clang build serves both.
BUILD_DIR="$BUILD_DIR" bash scripts/sanitize.sh configure
TARGETS=(get_data more_apps_response layout particles script)
cmake --build "$BUILD_DIR" --target "${TARGETS[@]/#/fuzz_}"

mkdir -p "$BUILD_DIR/fuzz-artifacts"
export BK_FUZZ_DIR="$BUILD_DIR/fuzz-files"
mkdir -p "$BK_FUZZ_DIR"
# target:seed folder:dictionary. The first corpus folder collects new inputs; the seeds are
# only read. A crash leaves its input in fuzz-artifacts: copy it to
# tests/fuzz/regressions/<seed folder>/ (replayed by every ctest run) once it is fixed.
for triple in get_data:get_data:promotion more_apps_response:more_apps:promotion \
              layout:layout:layout particles:particles:particles script:script:script; do
  IFS=: read -r target seeds dict <<<"$triple"
  corpus="$BUILD_DIR/fuzz-corpus/$target"
  mkdir -p "$corpus"
  echo "== fuzz_$target for ${FUZZ_SECONDS}s"
  "$BUILD_DIR/tests/fuzz/fuzz_$target" -max_total_time="$FUZZ_SECONDS" -max_len=65536 \
    -dict="tests/fuzz/$dict.dict" -artifact_prefix="$BUILD_DIR/fuzz-artifacts/$target-" \
    -print_final_stats=1 "$corpus" "tests/fuzz/seeds/$seeds"
done
