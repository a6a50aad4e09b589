#!/usr/bin/env bash
# Installs the Debian packages Sluice builds on, when any is missing.
# Usage: tools/setup.sh [Release|Debug|Sanitize|Arm64]
# As root it runs apt-get itself; otherwise it prints the one line to run and stops.
# python3 is for the level, sound and gallery tools in tools/.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libbox2d-dev libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
  python3
)

# Arm64: the cross compiler, qemu to run what it builds, and the arm64 libraries beside the amd64
# ones (multiarch). Box2D for arm64 is built from Debian's source by tools/box2d_arm64.sh (dpkg-dev).
# SDL_mixer's MIDI library asks for a JACK: naming the arm64 JACK 1 keeps apt from swapping out the
# amd64 one.
arch_setup=""
if [ "${1:-}" = "Arm64" ]; then
  packages+=(g++-aarch64-linux-gnu qemu-user-static dpkg-dev
    libsdl2-dev:arm64 libsdl2-mixer-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-image-dev:arm64
    libjack-dev:arm64 libjack0:arm64 libgtest-dev:arm64 libgmock-dev:arm64)
  dpkg --print-foreign-architectures | grep -qx arm64 || arch_setup="dpkg --add-architecture arm64"
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  [ -n "$arch_setup" ] && $arch_setup
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run this once, then try again:"
  echo "  ${arch_setup:+sudo $arch_setup && }sudo apt-get update && sudo apt-get install -y ${missing[*]}"
  exit 1
fi
