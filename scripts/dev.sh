#!/usr/bin/env bash
# One entry for a fresh Debian 12 machine: installs what is missing, builds, then runs.
#   scripts/dev.sh play   the game (a window when a display is there, else a headless autoplay)
#   scripts/dev.sh test   every test
#   scripts/dev.sh bench  the benchmarks
#   scripts/dev.sh measure NAME [ARGS]  the measured run tools/NAME.sh (launch_cost, instructions,
#                         autoplay_speed, first_frame, ...), with what those runs need installed
#   scripts/dev.sh web    the browser build (build-web/), served on http://127.0.0.1:8000/
#   scripts/dev.sh sounds regenerates assets/sounds/ (only this needs festival with its HTS voice, sox and lame)
#   scripts/dev.sh pack   regenerates the pictures and layout files under assets/ (Debian's python3-cairo),
#                         building the game first: the rooms' tables are read from it
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libstb-dev libcpp-httplib-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core
  openjdk-17-jdk-headless
  xvfb xdotool imagemagick x11-utils
  clang clang-format
)

# The browser build and its page tests (test and web): Debian's emscripten, and chromium for
# Playwright; node and npm come through node_and_npm.
WEB_PACKAGES=(emscripten chromium)

# What the measured runs in tools/ call: hyperfine (launch_cost.sh), valgrind (instructions.sh),
# GNU time (autoplay_speed.sh).
MEASURE_PACKAGES=(hyperfine valgrind time)

# Only for regenerating the committed sounds; playing and testing use the files as they are.
SOUND_PACKAGES=(festival festvox-us-slt-hts sox libsox-fmt-mp3 lame)

# Only for regenerating the committed pictures and layout files; Debian's own Python sees them.
PACK_PACKAGES=(python3 python3-cairo imagemagick fonts-dejavu-core)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# Node.js and npm by their commands: a machine may have them from elsewhere (nodesource's nodejs
# carries its own npm, which Debian's npm package conflicts with), so Debian's are installed
# only when a command is missing.
node_and_npm() {
  command -v node >/dev/null || install_missing nodejs
  command -v npm >/dev/null || install_missing npm
}

# The page tests' Node packages, exactly as package-lock.json has them.
node_packages() {
  node_and_npm
  if [ ! -d node_modules ] || [ package-lock.json -nt node_modules ]; then
    npm ci --no-audit --no-fund
    touch node_modules
  fi
}

BUILD_DIR=${BUILD_DIR:-build}
build() {
  # Warnings are errors for developers; a packager's plain cmake build leaves them warnings.
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIGHTKEEP_WERROR=ON >/dev/null
  cmake --build "$BUILD_DIR" -j "$(nproc)"
}

case "${1:-}" in
  play)
    install_missing "${PACKAGES[@]}"
    build
    shift
    exec "$BUILD_DIR/brightkeep" "$@"
    ;;
  test)
    install_missing "${PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    node_packages
    build
    cd "$BUILD_DIR" && ctest --output-on-failure -j "$(nproc)"
    ;;
  bench)
    install_missing "${PACKAGES[@]}"
    build
    exec "$BUILD_DIR/bench/brightkeep_bench" "${@:2}"
    ;;
  measure)
    name=${2:-}
    if [[ ! $name =~ ^[a-z0-9_]+$ || ! -f tools/$name.sh ]]; then
      echo "usage: scripts/dev.sh measure NAME [ARGS]: NAME one of:" \
        $(cd tools && grep -l '^source.*options.sh' ./*.sh | sed 's|^\./||; s|\.sh$||') >&2
      exit 2
    fi
    install_missing "${PACKAGES[@]}" "${MEASURE_PACKAGES[@]}"
    build
    exec bash "tools/$name.sh" "${@:3}"
    ;;
  web)
    install_missing "${WEB_PACKAGES[@]}"
    node_packages
    make -f engine/web/Makefile OUT=build-web -j "$(nproc)"
    exec node engine/web/serve.js build-web "${WEB_PORT:-8000}"
    ;;
  sounds)
    install_missing "${SOUND_PACKAGES[@]}"
    exec python3 tools/assets/make_sounds.py "${@:2}"
    ;;
  pack)
    # The rooms' tables come from the game itself (brightkeep --print-rooms): build it first.
    install_missing "${PACKAGES[@]}" "${PACK_PACKAGES[@]}"
    [ -f "$BUILD_DIR/CMakeCache.txt" ] ||
      cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIGHTKEEP_WERROR=ON >/dev/null
    cmake --build "$BUILD_DIR" -j "$(nproc)" --target brightkeep >/dev/null
    exec /usr/bin/python3 tools/assets/make_assets.py --game "$BUILD_DIR/brightkeep" "${@:2}"
    ;;
  *)
    echo "usage: scripts/dev.sh play|test|bench|measure|web|sounds|pack" >&2
    exit 2
    ;;
esac
