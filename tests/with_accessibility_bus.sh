#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command in a D-Bus session of its own with the accessibility
# (AT-SPI) bus up, the way a desktop with a screen reader has it.
# usage: with_accessibility_bus.sh COMMAND [ARG...]
set -euo pipefail
XDG_RUNTIME_DIR=$(mktemp -d)  # the bus socket of this run alone
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately </dev/null >/dev/null 2>&1 &
    bus=$!
    # Up once the launcher owns its name on the session bus.
    for _ in $(seq 300); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" && break
        sleep 0.1
    done
    "$@"; status=$?
    kill $bus 2>/dev/null
    exit $status' bash "$@"
