#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time and peak memory of quendle beside the floor program (a bare
# Qt main window with one Japanese menu caption), started alternately on a
# private Xvfb, each until its window is mapped: bench/startup.sh [RUNS]
# (default 31 each). Prints the medians and the ratios to the floor.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-31}"
scripts/setup --bench >/dev/null
cmake --build build-bench --target quendle startup_floor startup_probe >/dev/null

Xvfb -displayfd 3 -screen 0 1024x800x24 -nolisten tcp 3>/tmp/quendle-bench-display.$$ 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f /tmp/quendle-bench-display.$$' EXIT
for _ in $(seq 100); do [ -s /tmp/quendle-bench-display.$$ ] && break; sleep 0.05; done
export DISPLAY=":$(cat /tmp/quendle-bench-display.$$)"
export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE XDG_CURRENT_DESKTOP DESKTOP_SESSION

probe=build-bench/bench/startup_probe
floor_out=$(mktemp) quendle_out=$(mktemp)
"$probe" build-bench/bench/startup_floor >/dev/null 2>&1  # warm the caches once
"$probe" build-bench/app/quendle >/dev/null 2>&1
for _ in $(seq "$runs"); do
    "$probe" build-bench/bench/startup_floor 2>/dev/null >>"$floor_out"
    "$probe" build-bench/app/quendle 2>/dev/null >>"$quendle_out"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
floor_us=$(cut -d' ' -f1 "$floor_out" | median)
floor_kib=$(cut -d' ' -f2 "$floor_out" | median)
quendle_us=$(cut -d' ' -f1 "$quendle_out" | median)
quendle_kib=$(cut -d' ' -f2 "$quendle_out" | median)
rm -f "$floor_out" "$quendle_out"
awk -v fu="$floor_us" -v qu="$quendle_us" -v fk="$floor_kib" -v qk="$quendle_kib" -v n="$runs" 'BEGIN {
    printf "start-up to window mapped, median of %d runs each:\n", n
    printf "  floor   %7.1f ms  VmHWM %6.1f MiB\n", fu / 1000, fk / 1024
    printf "  quendle %7.1f ms  VmHWM %6.1f MiB\n", qu / 1000, qk / 1024
    printf "  ratio: time %.2f, memory %.2f (target 1.10 or less for both)\n", qu / fu, qk / fk
}'
