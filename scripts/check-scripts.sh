#!/usr/bin/env bash
# Runs the project's scripts in a scratch copy with stand-ins for the tools
# they call (apt-get, dpkg-query, cmake, ctest, git, clang-format, the
# programs built), and checks what they asked for: JOBS=N reaches every
# build and test run; the example script installs only the build packages,
# sends the install and build output to the log it names, and shows the
# report; the test command installs every package of both lists.
#   check-scripts.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "check-scripts: $*" >&2; exit 1; }

tree="$work/tree"
mkdir -p "$tree/examples" "$work/bin"
cp -r "$source_dir/scripts" "$tree/"
cp "$source_dir/examples/earthdam.dat" "$tree/examples/"
calls="$work/calls"
: >"$calls"

# Stand-ins: each logs its command line; dpkg-query finds nothing installed.
stand_in() {
  printf '#!/usr/bin/env bash\necho "%s $*" >>"%s"\n%s\n' "$1" "$calls" "${2:-}" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}
stand_in apt-get 'echo "apt-get output line"'
stand_in dpkg-query 'exit 1'
stand_in git 'exit 0'
stand_in clang-format
stand_in ctest
# cmake --build makes the programs the scripts run next.
stand_in cmake 'echo "cmake output line"
if [ "$1" = --build ]; then
  mkdir -p build/release/app build/fuzz/fuzz
  printf "#!/usr/bin/env bash\necho FLOOD FORECAST REPORT\n" >build/release/app/flumex
  for t in records data_set_file flood_run console_dialog catalog_records terrain_options \
    members_file batch_files command_line saved_results; do
    printf "#!/usr/bin/env bash\necho stat::number_of_executed_units: 7\n" >build/fuzz/fuzz/fuzz_$t
  done
  chmod +x build/release/app/flumex build/fuzz/fuzz/fuzz_*
fi'
export PATH="$work/bin:$PATH"

# The example script.
out="$(cd "$tree" && JOBS=3 bash scripts/run-example.sh 2>&1)" || fail "run-example.sh failed: $out"
grep -q "FLOOD FORECAST REPORT" <<<"$out" || fail "run-example.sh does not show the report: $out"
grep -q "build/run-example.log" <<<"$out" || fail "run-example.sh does not name its log: $out"
! grep -q "apt-get output line\|cmake output line" <<<"$out" ||
  fail "run-example.sh shows install or build output: $out"
grep -q "apt-get output line" "$tree/build/run-example.log" || fail "the log lacks the install output"
installed="$(grep '^apt-get install' "$calls" || true)"
for p in build-essential cmake libpng-dev libtbb-dev libgdal-dev hershey-fonts-data; do
  grep -qw -- "$p" <<<"$installed" || fail "run-example.sh does not install $p: $installed"
done
for p in libgtest-dev libbenchmark-dev chromium clang xvfb parallel clang-format; do
  ! grep -qw -- "$p" <<<"$installed" || fail "run-example.sh installs $p, which a run does not need"
done
grep -q '^cmake --build .*-j 3' "$calls" || fail "run-example.sh ignores JOBS=3: $(cat "$calls")"

# The test command: every package of both lists, JOBS=2 everywhere.
: >"$calls"
(cd "$tree" && JOBS=2 bash scripts/test-all.sh >"$work/test-all.log" 2>&1) ||
  { cat "$work/test-all.log"; fail "test-all.sh failed"; }
installed="$(grep '^apt-get install' "$calls" || true)"
for p in build-essential libgtest-dev chromium strace libgdal-dev python3-pytest; do
  grep -qw -- "$p" <<<"$installed" || fail "test-all.sh does not install $p: $installed"
done
builds="$(grep -E '^(cmake --build|ctest)' "$calls")"
[ "$(grep -c . <<<"$builds")" -ge 4 ] || fail "test-all.sh ran too few builds: $builds"
if grep -v -- '-j 2' <<<"$builds"; then fail "a build or test run above ignores JOBS=2"; fi
# The Slurm array script: task K runs shard K of its fixed 16, a resubmitted
# task alone included; a task outside 1 to 16 (an array from 0) is refused.
sbatch_script="$source_dir/docs/flumex-array.sbatch"
stand_in flumex
: >"$calls"
for task in 1 2 16; do
  (cd "$work" && SLURM_ARRAY_TASK_ID=$task SLURM_ARRAY_TASK_COUNT=1 SLURM_CPUS_PER_TASK=4 \
    SLURM_SUBMIT_DIR="$work" bash "$sbatch_script") || fail "the array script failed for task $task"
  grep -q -- "--shard $task/16 --jobs 4 --resume" "$calls" ||
    fail "task $task did not run shard $task/16: $(cat "$calls")"
done
for task in 0 17; do
  if (cd "$work" && SLURM_ARRAY_TASK_ID=$task bash "$sbatch_script" 2>"$work/sbatch.err"); then
    fail "the array script ran task $task"
  fi
  grep -q "not a shard from 1 to 16" "$work/sbatch.err" || fail "task $task: $(cat "$work/sbatch.err")"
done
rm "$work/bin/flumex"
if (cd "$work" && PATH="$work/bin:/usr/bin:/bin" SLURM_ARRAY_TASK_ID=1 bash "$sbatch_script" \
  2>"$work/sbatch.err"); then
  fail "the array script ran without flumex"
fi
grep -q "not on the PATH of the job" "$work/sbatch.err" || fail "no flumex: $(cat "$work/sbatch.err")"
echo "check-scripts: JOBS honoured; the example installs the build packages only; the array runs its shards"
