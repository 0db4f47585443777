#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How well the reader reads newspaper photos in a shadow: each photo of a
# folder (with its .dat) once under a hand's sharp shadow over its lower
# part, its edge at a slant across the grid, at 55 % of the light, and once
# with the light falling off to 40 % from one side to the other; both
# saved as JPEG of quality 90 and read by bench/reading_accuracy.py (its
# options passed on: --set-aside or --shaped-on take the folder's part).
#   bench/shadowed_photos.sh build/app/quendle [PHOTOS_FOLDER] [-v | -vv] [--set-aside | --shaped-on]
set -euo pipefail
program=$1
photos=${2:-$(dirname "$0")/../../shared/sudoku-photos}
shift $(($# < 2 ? $# : 2))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each kind in a folder of the photos' own name, which says what is set aside.
kept=$(basename "$(realpath "$photos")")
mkdir -p "$work/sharp/$kept" "$work/fading/$kept"
shade() { # PHOTO SHARP_DIR FADING_DIR
    local photo=$1 name size w h
    name=$(basename "${photo%.*}")
    size=$(identify -format '%wx%h' "$photo")
    w=${size%x*} h=${size#*x}
    convert "$photo" \( -size "$size" xc:white -fill '#8c8c8c' \
        -draw "polygon 0,$((h * 2 / 5)) $w,$((h * 3 / 5)) $w,$h 0,$h" -blur 0x3 \) \
        -compose multiply -composite -quality 90 "$2/$name.jpg"
    convert "$photo" \( -size "${h}x${w}" gradient:'#ffffff-#666666' -rotate 90 \) \
        -compose multiply -composite -quality 90 "$3/$name.jpg"
    cp "${photo%.*}.dat" "$2/"
    cp "${photo%.*}.dat" "$3/"
}
export -f shade
find "$photos" -maxdepth 1 -name '*.jpg' -print0 |
    xargs -0 -P "$(nproc)" -I{} bash -c 'shade "$@"' _ {} "$work/sharp/$kept" "$work/fading/$kept"
for kind in sharp fading; do
    echo "$kind shadow:"
    python3 "$(dirname "$0")/reading_accuracy.py" "$program" "$work/$kind/$kept" "$@"
done
