#!/bin/sh
# Boot to first presented frame and peak memory, the game beside a bare SDL
# window with the same renderer, and beside that window showing the game's
# sprite sheets (uploaded and drawn once), alternating, RUNS times each; prints
# every run and the medians and ratios. Run it under a display:
#   xvfb-run -a benchmarks/boot_to_first_frame.sh build [RUNS [GAME]]
# GAME is the game's binary (build/platform/tumbletop), say another build's to
# compare two versions.
set -eu
build=${1:?build folder}
runs=${2:-7}
game=${3:-$build/platform/tumbletop}
clock=$build/benchmarks/libfirst_present_clock.so
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: "BOOT_MS PEAK_KB", the boot from just before the start to the first present.
measure() {
    start=$(date +%s%N)
    rm -f "$work/present"
    FIRST_PRESENT_FILE=$work/present LD_PRELOAD=$clock /usr/bin/time -v "$@" >/dev/null \
        2>"$work/err" || true
    present=$(sed -n 's/^first present at //p' "$work/present")
    peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/err")
    echo "$(( (present - start) / 1000000 )) $peak"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

i=0
while [ "$i" -lt "$runs" ]; do
    measure "$build/benchmarks/bare_window" >>"$work/bare"
    measure "$build/benchmarks/bare_window" "$build"/resources/*.png >>"$work/sheets"
    measure "$game" --frames 90 >>"$work/game"
    i=$((i + 1))
done
for who in bare sheets game; do
    echo "$who runs (ms, KB):" $(tr '\n' ';' <"$work/$who")
done
# "WHO FIELD": the median of one column of one's runs.
medianOf() { cut -d' ' -f"$2" "$work/$1" | median; }
ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }
gameMs=$(medianOf game 1)
gameKb=$(medianOf game 2)
for who in bare sheets; do
    ms=$(medianOf "$who" 1)
    kb=$(medianOf "$who" 2)
    [ "$who" = bare ] && name="bare window" || name="bare window showing the sheets"
    echo "boot to first frame: game ${gameMs} ms, $name ${ms} ms, ratio $(ratio "$gameMs" "$ms")"
    echo "peak memory: game $((gameKb / 1024)) MB, $name $((kb / 1024)) MB," \
        "ratio $(ratio "$gameKb" "$kb")"
done
