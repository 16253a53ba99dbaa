#!/usr/bin/env bash
# Installs the Debian packages FLUMEX needs, skipping those already present.
# Run as root on Debian.
#   bash scripts/setup.sh          everything: build, run, test, fuzz, package
#   bash scripts/setup.sh --build  only what building and running the program needs
set -euo pipefail
# Building and running the program: the compiler and build tools, the
# libraries it links and the fonts its plots read. A library the program
# comes to link belongs here.
build_packages=(
  build-essential cmake ninja-build
  libcli11-dev libpng-dev libsdl2-dev hershey-fonts-data
  nlohmann-json3-dev libtbb-dev libpcg-cpp-dev
  libgdal-dev
  pybind11-dev python3-dev python3-numpy python3-pytest
)
# Testing, fuzzing, formatting and packaging on top of that (the test
# command installs these too).
packages=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang-format xvfb xauth
  clang libclang-rt-14-dev
  chromium poppler-utils parallel dpkg-dev strace
  gdal-bin python3-gdal
  python3-dev pybind11-dev python3-numpy python3-pytest
)
wanted=("${build_packages[@]}")
case "${1:-}" in
  --build) ;;
  "") wanted+=("${packages[@]}") ;;
  *) echo "usage: setup.sh [--build]" >&2; exit 2 ;;
esac
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
