// The number of cores this process may run on: its affinity mask, as a
// scheduler's allocation (a Slurm job, taskset, a container) sets it.
#pragma once

namespace flumex {

// At least 1.
unsigned UsableCores();

}  // namespace flumex
