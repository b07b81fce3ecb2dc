#!/bin/sh
# Runs a command on a private session bus with an unlocked keyring of its own, kept in a
# temporary home that goes when the command ends.
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home"
dbus-run-session -- sh -c '
  printf "tidemar" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$@"' sh "$@"
