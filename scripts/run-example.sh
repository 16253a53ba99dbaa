#!/usr/bin/env bash
# Builds FLUMEX and runs the bundled example data set from start to finish,
# printing the flood forecast report. Installs only what building and running
# the program needs (scripts/test-all.sh installs the rest); the install and
# build output goes to build/run-example.log, named on the way.
#   JOBS=N bash scripts/run-example.sh   (N parallel compile jobs, default all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
mkdir -p build
log="$PWD/build/run-example.log"
: >"$log"
echo "Installing the build packages and building the program (output in $log) ..."
if ! { bash scripts/setup.sh --build &&
  cmake --preset release -G Ninja -DBUILD_TESTING=OFF -DFLUMEX_BENCHMARKS=OFF &&
  cmake --build --preset release -j "$jobs" --target flumex; } >>"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "run-example: the install or the build failed; the whole output is in $log" >&2
  exit 1
fi
./build/release/app/flumex run examples/earthdam.dat
