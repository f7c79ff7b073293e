#!/usr/bin/env bash
# Installs what is needed, builds the game (Release, in build-play/) and starts
# it in a window. Extra arguments go to the game (see `tumbletop --help`).
#   scripts/play.sh --install   installs the game into ~/.local instead (no root
#                               needed): `tumbletop` on ~/.local/bin, a menu entry
#                               and an icon.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build-play
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF \
  -DCMAKE_INSTALL_PREFIX="$HOME/.local" >/dev/null
if [ "${1:-}" = "--install" ]; then
  cmake --build "$build" -j"$(nproc)"
  cmake --install "$build"
  echo "Installed: $HOME/.local/bin/tumbletop (make sure ~/.local/bin is on your PATH)."
  exit 0
fi
cmake --build "$build" -j"$(nproc)" --target tumbletop resources
exec "$build/platform/tumbletop" --resources "$build/resources" "$@"
