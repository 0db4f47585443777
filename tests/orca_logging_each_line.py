# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts Orca for a test: its debug log written out line by line, and
alongside any Orca the user already runs.

Orca opens its --debug-file as an ordinary buffered file, so the log on disk
lags what Orca has done by up to a buffer's worth of lines; a test that reads
Orca's words while Orca runs needs each line on disk as it is written.
Orca also refuses to start while another Orca of the same user runs; this
one has its own display and accessibility bus, so it disturbs no other.
usage: /usr/bin/python3 orca_logging_each_line.py [orca's arguments]
"""
import builtins
import runpy
import shutil
import sys

log = sys.argv[sys.argv.index("--debug-file") + 1]
_open = builtins.open


def _open_log_line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == log and "w" in mode:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


builtins.open = _open_log_line_buffered
orca = shutil.which("orca")
sys.argv[0] = orca
launcher = runpy.run_path(orca, run_name="orca_for_a_test")  # defines, does not start
main = launcher["main"]
main.__globals__["otherOrcas"] = lambda: []
sys.exit(main())
