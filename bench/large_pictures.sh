#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Large pictures, from the file to the reading, the whole program: time and
# peak memory of `quendle --read-image FILE` on a 12- and a 48-megapixel
# phone photo (JPEG) and on a whole 4K and 8K desktop's screenshot (PNG, the
# puzzle's page in a window of ordinary size), each made here from the
# board's own picture (docs/exported-board.png). Prints the medians of RUNS
# runs each (default 9), the peak memory, and whether each read the board
# exactly: bench/large_pictures.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-9}"
scripts/setup --bench >/dev/null
cmake --build build-bench --target quendle quendle_reader >/dev/null
quendle=build-bench/app/quendle

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
board=docs/exported-board.png
# A photo: the board large in the middle of newsprint, a little grain.
photo() { # OUT WIDTH HEIGHT BOARD_SIDE
    convert -size "$2x$3" xc:'#ebe8e1' -attenuate 0.3 +noise Gaussian \
        \( "$board" -resize "$4x$4" \) -gravity center -composite -quality 90 "$work/$1"
}
# A desktop: wallpaper, a top bar with the time, a browser window with a
# line of text and the board in it.
desktop() { # OUT WIDTH HEIGHT BOARD_SIDE
    local x=$(($2 / 5)) y=$(($3 / 6))
    convert -size "$2x$3" gradient:'#3a5f8a-#1b2a3d' -depth 8 \
        -fill '#282828' -draw "rectangle 0,0 $2,32" \
        -fill '#f8f8f8' -draw "rectangle $x,$y $((x + 1400)),$((y + 1000))" \
        -fill '#e0e0e0' -draw "rectangle $x,$y $((x + 1400)),$((y + 40))" \
        -fill '#202020' -pointsize 18 -annotate "+$((x + 20))+$((y + 70))" 'Daily Sudoku 2026-12-18   Level 3   Time 03:21' \
        \( "$board" -resize "$4x$4" \) -geometry "+$((x + 60))+$((y + 100))" -composite \
        -define png:color-type=2 "$work/$1"
}
photo photo-12mp.jpg 4000 3000 1500
photo photo-48mp.jpg 8000 6000 3000
desktop desktop-4k.png 3840 2160 648
desktop desktop-8k.png 7680 4320 450

expected=$("$quendle" --read-image "$board")
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-16s %10s %14s  %s\n' picture "median ms" "peak memory" reading
for picture in photo-12mp.jpg photo-48mp.jpg desktop-4k.png desktop-8k.png; do
    "$quendle" --read-image "$work/$picture" >/dev/null 2>&1 || true  # warm the caches once
    times=() peak=0
    for _ in $(seq "$runs"); do
        /usr/bin/time -f '%e %M' -o "$work/time" "$quendle" --read-image "$work/$picture" >"$work/out" 2>&1 || true
        read -r seconds kilobytes <"$work/time"
        times+=("$(awk -v s="$seconds" 'BEGIN { print int(s * 1000 + 0.5) }')")
        [ "$kilobytes" -gt "$peak" ] && peak=$kilobytes
    done
    verdict=exact
    [ "$(cat "$work/out")" = "$expected" ] || verdict="WRONG: $(tr '\n' ' ' <"$work/out")"
    printf '%-16s %10s %11s MB  %s\n' "$picture" "$(printf '%s\n' "${times[@]}" | median)" $((peak / 1024)) "$verdict"
done
