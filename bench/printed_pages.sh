#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How well the reader reads printed pages photographed or scanned badly:
# each photo of a folder (with its .dat) made into one picture of each kind
# below, and each kind read by bench/reading_accuracy.py (its options passed
# on: --set-aside or --shaped-on take the folder's part, -v names each).
#   faded     low contrast on yellowed paper, the ink worn in places
#   jpeg      saved as JPEG of quality 20 to 60
#   beside    the next photo's page, cut in half, beside it (a second grid;
#             the next of the same part, set aside or shaped on)
#   shadows   a shadow of one of three shapes (a corner, a round one, a
#             band across), at 45 % of the light
#   slant     photographed at a slant (its sides 12 % shorter one way), on a
#             table's brown
#   curved    the page curved (a slow wave across it), on the same table
#   bench/printed_pages.sh build/app/quendle [PHOTOS_FOLDER] [KIND...] [-v | -vv] [--set-aside | --shaped-on]
set -euo pipefail
program=$1
photos=${2:-$(dirname "$0")/../../shared/sudoku-photos}
shift $(($# < 2 ? $# : 2))
kinds=()
while (($#)) && [[ $1 != -* ]]; do kinds+=("$1"); shift; done
((${#kinds[@]})) || kinds=(faded jpeg beside shadows slant curved)
work=$(mktemp -d)
# KEEP=DIR keeps the pictures made there.
[[ -n ${KEEP:-} ]] && work=$KEEP || trap 'rm -rf "$work"' EXIT
kept=$(basename "$(realpath "$photos")")
for kind in "${kinds[@]}"; do mkdir -p "$work/$kind/$kept"; done
aside=$(awk -v kept="$kept" '$1 == kept { print $2 }' "$(dirname "$0")/set_aside.txt")
mapfile -t all < <(find "$photos" -maxdepth 1 -name '*.jpg' | sort)
part_of() { grep -qxF "$(basename "$1")" <<<"$aside" && echo aside || echo shaped; }
page() { # KIND PHOTO NEXT_PHOTO NUMBER OUT_DIR
    local kind=$1 photo=$2 next=$3 n=$4 out=$5 name size w h
    name=$(basename "${photo%.*}")
    size=$(identify -format '%wx%h' "$photo")
    w=${size%x*} h=${size#*x}
    case $kind in
    faded)
        convert "$photo" -colorspace gray +level 40%,97% \
            \( -size "$size" xc: +noise Random -colorspace gray -blur 0x1.2 -level 55%,75% +level 0,85% \) \
            -compose lighten -composite -colorspace sRGB \( -size "$size" xc:'#f3e2b0' \) \
            -compose multiply -composite -type TrueColor -quality 92 "$out/$name.jpg" ;;
    jpeg)
        convert "$photo" -quality $((20 + n % 5 * 10)) "$out/$name.jpg" ;;
    beside)
        convert "$photo" \( "$next" -resize "x$h!" -gravity east -crop 50%x100%+0+0 +repage \) \
            $( ((n % 2)) && echo +swap) -gravity center +append -quality 90 "$out/$name.jpg" ;;
    shadows)
        local shape
        case $((n % 3)) in
        0) shape="polygon 0,0 $((w * 3 / 5)),0 0,$((h * 3 / 5))" ;;
        1) shape="ellipse $((w * 2 / 3)),$((h / 2)) $((w / 4)),$((h / 3)) 0,360" ;;
        2) shape="polygon 0,$((h * 2 / 5)) $w,$((h / 4)) $w,$((h / 2)) 0,$((h * 13 / 20))" ;;
        esac
        convert "$photo" \( -size "$size" xc:white -fill '#737373' -draw "$shape" -blur 0x$((n % 2 ? 2 : 8)) \) \
            -compose multiply -composite -quality 90 "$out/$name.jpg" ;;
    slant)
        local d=$((w * 12 / 100))
        if ((n % 2)); then
            convert "$photo" -virtual-pixel background -background '#5a5046' -distort Perspective \
                "0,0 $d,0  $w,0 $((w - d)),0  $w,$h $w,$h  0,$h 0,$h" -quality 90 "$out/$name.jpg"
        else
            convert "$photo" -virtual-pixel background -background '#5a5046' -distort Perspective \
                "0,0 0,$d  $w,0 $w,0  $w,$h $w,$h  0,$h 0,$((h - d))" -quality 90 "$out/$name.jpg"
        fi ;;
    curved)
        convert "$photo" -background '#5a5046' -wave "$((h / 60))x$((w * 2))" -gravity center -crop "$size+0+0" +repage \
            -quality 90 "$out/$name.jpg" ;;
    esac
    cp "${photo%.*}.dat" "$out/"
}
export -f page
for kind in "${kinds[@]}"; do
    for i in "${!all[@]}"; do
        # The next photo of the same part.
        next=$i
        while :; do
            next=$(((next + 1) % ${#all[@]}))
            [[ $(part_of "${all[next]}") == $(part_of "${all[i]}") ]] && break
        done
        printf '%s\0%s\0%s\0%s\0%s\0' "$kind" "${all[i]}" "${all[next]}" "$i" "$work/$kind/$kept"
    done
done | xargs -0 -n 5 -P "$(($(nproc) > 4 ? 4 : $(nproc)))" bash -c 'page "$@"' _
for kind in "${kinds[@]}"; do
    echo "$kind:"
    python3 "$(dirname "$0")/reading_accuracy.py" "$program" "$work/$kind/$kept" "$@"
done
