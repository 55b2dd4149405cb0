#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, play and test Halfboard, and the
# Debian packages named as arguments (scripts/web.sh names what the web build needs).
# Does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev clang clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig-dev fonts-wqy-microhei fonts-dejavu-core fonts-arphic-ukai
  nlohmann-json3-dev libcli11-dev
  libcairo2-dev libpango1.0-dev libjpeg-dev libmp3lame-dev
  xvfb xauth xdotool
  desktop-file-utils appstream dpkg-dev file groff-base
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq "${missing[@]}"
