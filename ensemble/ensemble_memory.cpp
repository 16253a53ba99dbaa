// The memory estimate of an ensemble and its refusal before any work.
#include "ensemble/ensemble_memory.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "ensemble/member_values.h"

namespace flumex {
namespace {

// Per section of each member: five floats and the flooded byte.
constexpr std::uint64_t kBytesPerSection = 5 * sizeof(float) + 1;
// Per member: the status byte and QDM.
constexpr std::uint64_t kBytesPerMember = 1 + sizeof(float);

std::string Megabytes(std::uint64_t bytes) {
  std::ostringstream text;
  text << (bytes + 999'999) / 1'000'000 << " MB";
  return text.str();
}

}  // namespace

std::uint64_t EnsembleMemoryBytes(std::uint64_t members, std::int32_t sections, bool members_file) {
  const std::uint64_t NS = sections < 0 ? 0 : static_cast<std::uint64_t>(sections);
  std::uint64_t per_member = kBytesPerMember + NS * kBytesPerSection;
  if (members_file) per_member += sizeof(MemberValues);
  return members * per_member;
}

std::optional<std::string> RefuseEnsembleSize(std::uint64_t members, std::int32_t sections,
                                              bool members_file, std::uint64_t available_bytes) {
  if (members == 0) return "an ensemble needs at least one member";
  if (members > kMaxMembers) {
    return std::to_string(members) + " members asked for; an ensemble has at most " +
           std::to_string(kMaxMembers);
  }
  const std::uint64_t need = EnsembleMemoryBytes(members, sections, members_file);
  if (available_bytes > 0 && need > available_bytes / 5 * 4) {
    return "the results of " + std::to_string(members) + " members need " + Megabytes(need) +
           " of memory, and " + Megabytes(available_bytes) + " are available";
  }
  return std::nullopt;
}

std::uint64_t AvailableMemoryBytes() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    std::istringstream fields(line);
    std::string key;
    std::uint64_t kilobytes = 0;
    if (fields >> key >> kilobytes && key == "MemAvailable:") return kilobytes * 1024;
  }
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
}

}  // namespace flumex
