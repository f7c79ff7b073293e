#!/usr/bin/env bash
# Installs the Debian packages Tumbletop builds and tests with.
#   scripts/deps.sh         what the desktop game needs to build, play and test
#   scripts/deps.sh --web   and the browser build's packages too
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config clang clang-format libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libpugixml-dev
  libpng-dev libvorbis-dev libogg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils appstream xvfb xauth
)
# The browser build and its test: emscripten (with acorn for its optimiser),
# stb's header-only decoders, and Chromium to play the page headless. Where
# they cannot be installed the web stage of the tests says so and is skipped.
WEB_PACKAGES=()
if [ "${1:-}" = "--web" ]; then
  WEB_PACKAGES=(emscripten node-acorn libstb-dev chromium)
fi

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}
missing=()
for p in "${PACKAGES[@]}"; do
  installed "$p" || missing+=("$p")
done
missing_web=()
for p in "${WEB_PACKAGES[@]}"; do
  installed "$p" || missing_web+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_web[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Tumbletop needs these Debian packages, and installing them takes root. As root, run:" >&2
    echo "  apt-get install -y --no-install-recommends ${missing[*]} ${missing_web[*]}" >&2
    [ ${#missing[@]} -eq 0 ] && exit 0
    exit 1
  fi
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ${#missing_web[@]} -gt 0 ] &&
  ! $SUDO apt-get install -y -qq --no-install-recommends "${missing_web[@]}"; then
  echo "deps.sh: could not install ${missing_web[*]}; the browser build and its test are skipped" >&2
fi
