#!/bin/bash
# A Slurm job array that screens a dam inventory with FLUMEX: each task of the
# array takes its share of the list, and a last step joins the summaries.
#
#   sbatch flumex-array.sbatch            # 16 tasks, one share each
#   flumex batch --merge results --summary summary.csv   # when all are done
#
#SBATCH --job-name=flumex-screen
#SBATCH --array=1-16
#SBATCH --cpus-per-task=8
#SBATCH --time=02:00:00
#SBATCH --output=flumex-%A_%a.log
set -euo pipefail
flumex batch --list dams.txt --out results --json --csv \
  --shard "${SLURM_ARRAY_TASK_ID}/${SLURM_ARRAY_TASK_COUNT}" \
  --jobs "${SLURM_CPUS_PER_TASK}" --resume
