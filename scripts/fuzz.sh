#!/usr/bin/env bash
# Builds the libFuzzer programs (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes every target at once for SECONDS
# each (default 25), starting from the seeds, the bundled data sets, the test
# data and every kept regression input. The corpus grows in build/fuzz/corpus
# from run to run; an input that finds a fault is written to
# build/fuzz/findings and the script fails.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-25}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(records data_set_file flood_run console_dialog catalog_records terrain_options
    members_file batch_files command_line saved_results)
fi

cmake --preset fuzz -G Ninja >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}" >/dev/null

# Absolute: each fuzz program works in a scratch folder of its own.
corpus="$PWD/build/fuzz/corpus"
findings="$PWD/build/fuzz/findings"
mkdir -p "$findings"
for t in "${targets[@]}"; do
  mkdir -p "$corpus/$t"
  for d in "fuzz/seeds/$t" "fuzz/regressions/$t"; do
    [ -d "$d" ] && cp -n "$d"/* "$corpus/$t/" 2>/dev/null || true
  done
done
# Whole data set files: the examples and every data set of the tests.
cp -n examples/*.dat run/testdata/*.dat dataset/testdata/*.dat "$corpus/data_set_file/" 2>/dev/null || true

pids=()
for t in "${targets[@]}"; do
  build/fuzz/fuzz/fuzz_"$t" "$corpus/$t" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 \
    -artifact_prefix="$findings/$t-" >"build/fuzz/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for k in "${!targets[@]}"; do
  if wait "${pids[$k]}"; then
    echo "fuzz ${targets[$k]}: clean, $(grep -o 'stat::number_of_executed_units: *[0-9]*' \
      "build/fuzz/${targets[$k]}.log" | grep -o '[0-9]*$') inputs in ${seconds} s"
  else
    echo "fuzz ${targets[$k]}: FAULT FOUND (build/fuzz/${targets[$k]}.log)"
    grep -m3 -E 'FLUMEX FINDING|ERROR: |SUMMARY' "build/fuzz/${targets[$k]}.log" || true
    status=1
  fi
done
exit $status
