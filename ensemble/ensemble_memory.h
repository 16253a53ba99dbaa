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

// The memory the system can give now (MemAvailable of /proc/meminfo, else
// the physical memory), 0 when neither can be read.
std::uint64_t AvailableMemoryBytes();

}  // namespace flumex
