#!/usr/bin/env bash
# Builds FLUMEX and runs the bundled example data set from start to finish,
# printing the flood forecast report.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release -G Ninja >/dev/null
cmake --build --preset release -j "$(nproc)" --target flumex
./build/release/app/flumex run examples/earthdam.dat
