#!/bin/sh
# Runs a command beside a private PulseAudio server whose only device is a silent sink (its
# monitor is the microphone), in a temporary home that goes when the command ends.
set -eu
home=$(mktemp -d)
export HOME="$home" XDG_RUNTIME_DIR="$home" XDG_CONFIG_HOME="$home/.config"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=file:"$home/log" \
  -L "module-null-sink sink_name=quiet" \
  -L "module-native-protocol-unix socket=$home/native auth-anonymous=1" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null || true; rm -rf "$home"' EXIT
# The socket appears once the server is ready; give it ten seconds.
tries=0
while [ ! -S "$home/native" ]; do
  tries=$((tries + 1))
  if [ $tries -gt 100 ] || ! kill -0 $server 2>/dev/null; then
    echo "with_sound_server: PulseAudio did not start" >&2
    cat "$home/log" >&2 || true
    exit 1
  fi
  sleep 0.1
done
export PULSE_SERVER="unix:$home/native"
"$@"
