#!/usr/bin/env bash
# Rewrites the stored traces of the committed replays (tests/replays/*.trace)
# from the game as it is now. Run it when a change to the game alters a
# replay on purpose, then review the traces' diff before committing.
#   scripts/regenerate-replays.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target tumbletop resources -j"${JOBS:-$(nproc)}"
while read -r name frames; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  tests/replays/replay.sh record "$build/platform/tumbletop" "$build/resources" "$name" "$frames" \
    "$build/tests/replays"
done <tests/replays/replays.txt
