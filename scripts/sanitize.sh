#!/usr/bin/env bash
# The whole tree built with clang, AddressSanitizer and UndefinedBehaviorSanitizer (every
# report halts the program), then every test and one whole-game autoplay run under them.
# The tree is also instrumented for libFuzzer, so scripts/fuzz.sh reuses it.
#   scripts/sanitize.sh            configure, build, test, autoplay
#   scripts/sanitize.sh configure  only configure (used by scripts/fuzz.sh)
#   BUILD_DIR  the build folder (default build-sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build-sanitize}
command -v clang++ >/dev/null || { echo "sanitize.sh: clang++ is needed (apt-get install clang)" >&2; exit 2; }

SANITIZERS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRIGHTKEEP_WERROR=ON \
  -DCMAKE_C_FLAGS="$SANITIZERS" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $SANITIZERS" \
  -DCMAKE_EXE_LINKER_FLAGS="$SANITIZERS" >/dev/null
[ "${1:-}" = configure ] && exit 0

cmake --build "$BUILD_DIR" -j "$(nproc)"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
# The browser build's tests (label web) build with emscripten whatever the compiler here: the
# GCC tree has run them.
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$(nproc)" -LE web)

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
echo "== whole-game autoplay under the sanitizers"
"$BUILD_DIR/brightkeep" --headless --autoplay --data "$data"
