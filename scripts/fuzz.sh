#!/usr/bin/env bash
# Builds the promotion feed fuzz targets with clang (libFuzzer, address and undefined-
# behaviour sanitizers) and runs each for a short while. A crash fails the script and leaves
# the input under $BUILD_DIR/fuzz-artifacts/.
#   FUZZ_SECONDS  seconds per target (default 20)
#   BUILD_DIR     the clang build folder, shared with scripts/sanitize.sh (default build-sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build-sanitize}
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
# The sanitizer tree is instrumented for libFuzzer as well: one clang build serves both.
BUILD_DIR="$BUILD_DIR" bash scripts/sanitize.sh configure
cmake --build "$BUILD_DIR" --target fuzz_get_data fuzz_more_apps_response

mkdir -p "$BUILD_DIR/fuzz-artifacts"
export BK_FUZZ_DIR="$BUILD_DIR/fuzz-files"
mkdir -p "$BK_FUZZ_DIR"
# target:seed folder. The first corpus folder collects new inputs; the seeds are only read.
for pair in get_data:get_data more_apps_response:more_apps; do
  target=${pair%%:*}
  seeds=tests/fuzz/seeds/${pair##*:}
  corpus="$BUILD_DIR/fuzz-corpus/$target"
  mkdir -p "$corpus"
  echo "== fuzz_$target for ${FUZZ_SECONDS}s"
  "$BUILD_DIR/tests/fuzz/fuzz_$target" -max_total_time="$FUZZ_SECONDS" -max_len=65536 \
    -dict=tests/fuzz/promotion.dict -artifact_prefix="$BUILD_DIR/fuzz-artifacts/" \
    -print_final_stats=1 "$corpus" "$seeds"
done
