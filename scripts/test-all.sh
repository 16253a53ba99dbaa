#!/usr/bin/env bash
# Builds FLUMEX twice (release with warnings as errors, and debug with
# AddressSanitizer and UndefinedBehaviorSanitizer), runs every test in both,
# checks the formatting of every source file, and fuzzes every fuzz target
# for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="${JOBS:-$(nproc)}"

git ls-files -co --exclude-standard '*.cpp' '*.h' | xargs -r clang-format --dry-run --Werror

cmake --preset ci -G Ninja >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

cmake --preset sanitize -G Ninja >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

# A short run of every fuzz target at once (a clang build of its own).
bash scripts/fuzz.sh 25
