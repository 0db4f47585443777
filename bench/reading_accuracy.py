#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How well the picture reader reads a folder of pictures with their truth.

    bench/reading_accuracy.py build/app/quendle FOLDER [-v | -vv] [--marks | --marks-only]
                              [--set-aside | --shaped-on]

Each picture (.png, .jpg, .jpeg, .webp) beside a .dat of the same name is
read with `quendle --read-image`; the .dat holds the true numbers on its
lines 3 to 11 (nine per line, 0 for an empty cell). It prints, for the
folder, how many pictures read with every cell right, how many were
refused, and of the wrong cells how many the reader named doubtful and
how many it did not (the ones a user would not be told about), and how
many right cells it named doubtful all the same (each one a needless
check for the user).

With --marks, every picture is read with `quendle --read-image --marks`,
and a cell is right when its number and its marks are: the position is
the .pm beside the picture where it shows marks (nine lines of nine
entries, a number, marks joined as "389", a lone mark as "{3}", "." for
neither), else the .dat's numbers, with no mark anywhere. With
--marks-only, only the pictures beside a .pm. -v names each picture's
result, -vv each wrong cell too.

With --set-aside, only the folder's pictures that bench/set_aside.txt sets
aside (the reader is measured on them, never shaped on them); with
--shaped-on, only the others.
"""
import os
import subprocess
import sys


def truth_of(dat):
    with open(dat) as f:
        rows = f.read().splitlines()[2:11]
    return "".join(r.split()[c] if r.split()[c] != "0" else "." for r in rows for c in range(9))


def entries_of(grid):
    """The 81 entries of a pencilmark grid, its frame passed over."""
    entries = []
    for line in grid.splitlines():
        for word in line.replace("|", " ").split():
            if word.strip(".-':+") == "" and word != ".":
                continue
            entries.append(word if word != "." else "")
    return entries


def position_of(pm):
    with open(pm) as f:
        words = " ".join(line for line in f if not line.startswith("#")).split()
    return [w if w != "." else "" for w in words]


def set_aside_in(folder):
    """The names of the folder's pictures that bench/set_aside.txt sets aside."""
    listed = os.path.join(os.path.dirname(os.path.abspath(__file__)), "set_aside.txt")
    kept = os.path.basename(os.path.normpath(folder))
    with open(listed) as f:
        return {line.split()[1] for line in f if line.strip() and not line.startswith("#") and line.split()[0] == kept}


def cell_name(i):
    return "r%dc%d" % (i // 9 + 1, i % 9 + 1)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    program, folder = sys.argv[1], sys.argv[2]
    verbose = "-v" in sys.argv[3:] or "-vv" in sys.argv[3:]
    cells = "-vv" in sys.argv[3:]
    marks_only = "--marks-only" in sys.argv[3:]
    marks = "--marks" in sys.argv[3:] or marks_only
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    aside = set_aside_in(folder)
    only_aside, only_shaped = "--set-aside" in sys.argv[3:], "--shaped-on" in sys.argv[3:]
    pictures = exact = refused = named = unnamed = needless = 0
    for name in sorted(os.listdir(folder)):
        stem, ext = os.path.splitext(name)
        dat, pm = os.path.join(folder, stem + ".dat"), os.path.join(folder, stem + ".pm")
        if ext.lower() not in (".png", ".jpg", ".jpeg", ".webp") or not os.path.exists(dat):
            continue
        if marks_only and not os.path.exists(pm):
            continue
        if (only_aside and name not in aside) or (only_shaped and name in aside):
            continue
        pictures += 1
        if not marks:
            truth = truth_of(dat)
        elif os.path.exists(pm):
            truth = position_of(pm)
        else:
            truth = [d if d != "." else "" for d in truth_of(dat)]
        run = subprocess.run([program, "--read-image"] + (["--marks"] if marks else []) + [os.path.join(folder, name)],
                             env=env, capture_output=True, text=True)
        if marks:
            lines = run.stdout.splitlines()
            reading = entries_of("\n".join(lines[:13]))
            doubtful = set(" ".join(lines[13:]).split())
        else:
            lines = run.stdout.split()
            reading = lines[0] if lines else ""
            doubtful = set(lines[1:])
        if run.returncode != 0 or len(reading) != 81:
            refused += 1
            if verbose:
                print("%-50s refused" % name)
            continue
        wrong = [i for i in range(81) if reading[i] != truth[i]]
        told = sum(1 for i in wrong if cell_name(i) in doubtful)
        named += told
        unnamed += len(wrong) - told
        needless += len(doubtful) - told
        exact += not wrong
        if verbose:
            print("%-50s %s%s" % (name, "exact" if not wrong else
                                  "%d wrong, %d of them unnamed" % (len(wrong), len(wrong) - told),
                                  ", %d right named doubtful" % (len(doubtful) - told) if len(doubtful) > told else ""))
        if cells:
            for i in wrong:
                print("    %s read %s for %s%s" % (cell_name(i), reading[i] or ".", truth[i] or ".",
                                                 "" if cell_name(i) in doubtful else ", unnamed"))
    print("%d pictures: %d exact, %d refused; wrong cells named doubtful %d, unnamed %d; right cells named doubtful %d"
          % (pictures, exact, refused, named, unnamed, needless))


if __name__ == "__main__":
    main()
