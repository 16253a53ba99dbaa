#!/usr/bin/env bash
# Installs the Debian packages FLUMEX needs to build, test and show its plots,
# skipping those already present. Run as root on Debian.
set -euo pipefail
packages=(
  build-essential cmake ninja-build
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcli11-dev libpng-dev libsdl2-dev hershey-fonts-data
  clang-format xvfb xauth
  nlohmann-json3-dev libtbb-dev libpcg-cpp-dev
  clang libclang-rt-14-dev
  chromium parallel dpkg-dev
  libgdal-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
