#!/usr/bin/env bash
# Plays one committed replay headless.
#   replay.sh check  TUMBLETOP RESOURCES NAME FRAMES WORKDIR
#     plays it twice: both traces must equal NAME.trace (checksums included)
#     and the last frame's screenshots must be byte-identical.
#   replay.sh record TUMBLETOP RESOURCES NAME FRAMES WORKDIR
#     writes NAME.trace from a run.
set -euo pipefail
mode="$1" tumbletop="$2" resources="$3" name="$4" frames="$5" work="$6"
here="$(cd "$(dirname "$0")" && pwd)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$work"

play() {
  local save="$work/$name.save"
  rm -f "$save" "$save.tmp"
  "$tumbletop" --headless --frames "$frames" --events "$here/$name.events" \
    --resources "$resources" --save-file "$save" --checksum-every 30 "$@"
}

case "$mode" in
record)
  play --trace >"$here/$name.trace"
  echo "wrote $here/$name.trace"
  ;;
check)
  for run in 1 2; do
    if ! play --verify-trace "$here/$name.trace" \
      --screenshot "$work/$name.$run.png" --at $((frames - 1)); then
      echo "replay $name (run $run) does not give its stored trace." >&2
      echo "If the game changed on purpose, run scripts/regenerate-replays.sh and review the diff." >&2
      exit 1
    fi
  done
  if ! cmp -s "$work/$name.1.png" "$work/$name.2.png"; then
    echo "replay $name: two runs drew different last frames" >&2
    exit 1
  fi
  ;;
*)
  echo "usage: replay.sh check|record TUMBLETOP RESOURCES NAME FRAMES WORKDIR" >&2
  exit 2
  ;;
esac
