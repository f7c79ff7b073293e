#!/bin/sh
# Draws the box sheet through the practice mode: every written minigame alone in a 77 x 90
# window (one screen pixel per design pixel), shot GAME_FRAME game frames after its first
# round starts, then laid out in colour and grey with its mean hue and lightness.
#   boxsheet.sh TUMBLETOP RESOURCES BOXSHEET_TOOL OUT_DIR GAME_FRAME
set -eu
game=$1 resources=$2 composer=$3 out=$4 frame=$5
mkdir -p "$out/boxes"
rm -f "$out/boxes/"*.png
run() {
  name=$1
  shift
  "$game" --practice "$name" --headless --size 77x90 --seed 1 --resources "$resources" \
    --save-file "$out/boxes/practice.save" "$@"
}
for name in $("$game" --practice list | awk '$3 == "written" { print $2 }'); do
  start=$(run "$name" --frames 400 --trace | awk '$2 == "start" { print $1; exit }')
  # Four display frames of flicker, then 30 display frames to every 25 game frames.
  at=$((start + 4 + frame * 6 / 5))
  run "$name" --frames $((at + 1)) --screenshot "$out/boxes/$name.png" --at "$at"
done
rm -f "$out/boxes/practice.save"
"$composer" "$out/boxes.png" "$out"/boxes/*.png
