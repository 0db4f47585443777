#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Large pictures, from the file to the reading, the whole program: time and
# peak memory of `quendle --read-image FILE` on a 12- and a 48-megapixel
# phone photo (JPEG) and on whole 4K and 8K desktops' screenshots (PNG, the
# puzzle's page in a browser window with its tabs and tool bar, other
# windows, icons and a task bar: bench/desktop_shots, several looks each,
# the board small or large on the page), each made here from the board's
# own picture (docs/exported-board.png). Prints the medians of RUNS runs
# each (default 9), the peak memory, and whether each read the board
# exactly: bench/large_pictures.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-9}"
scripts/setup --bench >/dev/null
cmake --build build-bench --target quendle quendle_reader desktop_shots >/dev/null
quendle=build-bench/app/quendle

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
board=docs/exported-board.png
# A photo: the board large in the middle of newsprint, a little grain.
photo() { # OUT WIDTH HEIGHT BOARD_SIDE
    convert -size "$2x$3" xc:'#ebe8e1' -attenuate 0.3 +noise Gaussian \
        \( "$board" -resize "$4x$4" \) -gravity center -composite -quality 90 "$work/$1"
}
# Desktops: VARIANTS looks, saved as NAME-0.png, NAME-1.png, ...
desktops() { # NAME WIDTH HEIGHT BOARD_SIDE VARIANTS
    QT_QPA_PLATFORM=offscreen build-bench/bench/desktop_shots "$board" "$work/$1" "$2" "$3" "$4" "$5" 2>/dev/null
}
photo photo-12mp.jpg 4000 3000 1500
photo photo-48mp.jpg 8000 6000 3000
desktops desktop-4k 3840 2160 648 3
desktops desktop-8k 7680 4320 450 3
desktops desktop-8k-large 7680 4320 900 2

expected=$("$quendle" --read-image "$board")
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-22s %10s %14s  %s\n' picture "median ms" "peak memory" reading
for picture in photo-12mp.jpg photo-48mp.jpg desktop-4k-{0,1,2}.png desktop-8k-{0,1,2}.png desktop-8k-large-{0,1}.png; do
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
    printf '%-22s %10s %11s MB  %s\n' "$picture" "$(printf '%s\n' "${times[@]}" | median)" $((peak / 1024)) "$verdict"
done
