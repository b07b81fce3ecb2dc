#!/usr/bin/env bash
# Installs every Debian package the project needs. Quick when all are present.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev clang-format-14 lld
  # the include-layer check
  python3
  # tests and benchmarks; a private keyring for the secret-service test
  googletest libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev gnome-keyring dbus-daemon
  # platform/base
  libicu-dev nlohmann-json3-dev libplist-dev libcurl4-openssl-dev libssl-dev libexpat1-dev tzdata
  # platform/device: the desktop's secret service
  libsecret-1-dev
  # platform/device: the desktop's location service
  libgeoclue-2-dev
  # platform/graphics and platform/ui
  libcairo2-dev libpango1.0-dev libgtk-3-dev libjpeg-dev libpng-dev libgif-dev
  # platform/media/audio: the desktop's sound server and the voice codec; a private sound
  # server for the test of the desktop path
  libpulse-dev libopencore-amrnb-dev pulseaudio
  # platform/media/video: video files, export, playback and capture (the FFmpeg libraries)
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev libavdevice-dev
  # platform/media/qr: QR symbols and the bar-code reader
  libqrencode-dev
  libzbar-dev
  # platform/web: the embedded web view
  libwebkit2gtk-4.1-dev
  fonts-noto-cjk fonts-noto-color-emoji fonts-font-awesome fontconfig
  # desktop window under a virtual display
  xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The system font is pinned: text measured without a view must equal text drawn.
if ! fc-list :lang=zh family | grep -q "Noto Sans CJK"; then
  echo "setup: the Noto Sans CJK font is missing (package fonts-noto-cjk)" >&2
  exit 1
fi
