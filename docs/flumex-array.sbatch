#!/bin/bash
# A Slurm job array that screens a dam inventory with FLUMEX: task K of the
# array runs shard K of SHARDS of the list (tasks are numbered from 1), every
# task into the same folder; a last job joins the summaries (docs/batch.md).
#
#   sbatch flumex-array.sbatch                          # tasks 1 to 16
#   sbatch --array=2 flumex-array.sbatch                # shard 2 again, alone
#   sbatch --dependency=afterany:JOBID --wrap \
#     "flumex batch --merge results --summary summary.csv"
#
# Paths are taken from the folder sbatch was run in. flumex must be on the
# PATH of the job, or FLUMEX must name it (sbatch --export=ALL,FLUMEX=/opt/bin/flumex).
#
#SBATCH --job-name=flumex-screen
#SBATCH --array=1-16
#SBATCH --cpus-per-task=8
#SBATCH --time=02:00:00
#SBATCH --output=flumex-%A_%a.log
set -euo pipefail
# The number of shards: fixed, whatever part of the array runs (a resubmitted
# task runs its own shard of the same 16). Change it with --array together.
SHARDS=16
LIST=dams.txt
OUT=results
flumex="${FLUMEX:-flumex}"

cd "${SLURM_SUBMIT_DIR:-.}"
task="${SLURM_ARRAY_TASK_ID:?run this script with sbatch --array}"
if ! [[ "$task" =~ ^[0-9]+$ ]] || ((task < 1 || task > SHARDS)); then
  echo "flumex-array.sbatch: task $task is not a shard from 1 to $SHARDS;" \
    "submit with --array=1-$SHARDS (or a part of it)" >&2
  exit 2
fi
if ! command -v "$flumex" >/dev/null; then
  echo "flumex-array.sbatch: $flumex is not on the PATH of the job; set FLUMEX to its path" >&2
  exit 2
fi
exec "$flumex" batch --list "$LIST" --out "$OUT" --json --csv \
  --shard "$task/$SHARDS" --jobs "${SLURM_CPUS_PER_TASK:-1}" --resume
