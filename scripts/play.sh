#!/usr/bin/env bash
# Installs what is needed, builds the game and starts it in a window.
# Extra arguments go to the game (see `tumbletop --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target tumbletop resources
exec build/platform/tumbletop --resources build/resources "$@"
