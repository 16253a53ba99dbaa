// How much memory an ensemble's results take, and the limits checked before
// any member is computed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace flumex {

inline constexpr std::uint64_t kMaxMembers = 10'000'000;

// Bytes held while the ensemble runs: per member its status, QDM and, per
// section, peak flow, maximum elevation, maximum depth, the two times and
// the flooded mark; plus the members file's values when there is one.
std::uint64_t EnsembleMemoryBytes(std::uint64_t members, std::int32_t sections, bool members_file);

// The reason an ensemble is refused before any work (too many members, or
// results larger than `available_bytes`, of which at most four fifths are
// used), or nullopt when it may run.
std::optional<std::string> RefuseEnsembleSize(std::uint64_t members, std::int32_t sections,
                                              bool members_file, std::uint64_t available_bytes);

// What each limit on the memory leaves this process now, nullopt for a
// limit not in force or not known.
struct MemoryRoom {
  std::optional<std::uint64_t> system;         // MemAvailable of /proc/meminfo
  std::optional<std::uint64_t> address_space;  // RLIMIT_AS (ulimit -v) less the process's size
  std::optional<std::uint64_t> control_group;  // the cgroup's limit less its use (a Slurm
                                               // job, a container)
};
MemoryRoom ReadMemoryRoom();

// The least room of those known, 0 when none is.
std::uint64_t LeastRoom(const MemoryRoom& room);

// The memory the process can have now: the least of MemAvailable, the
// address space RLIMIT_AS leaves and the room its cgroup's limit leaves
// (memory.max, or memory.limit_in_bytes of the first version), else the
// physical memory; 0 when nothing can be read.
std::uint64_t AvailableMemoryBytes();

}  // namespace flumex
