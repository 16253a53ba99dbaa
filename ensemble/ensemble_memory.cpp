// The memory estimate of an ensemble and its refusal before any work.
#include "ensemble/ensemble_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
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

namespace {

// The number of a file of one number ("max" or a value beyond any memory:
// no limit), nullopt when there is none.
std::optional<std::uint64_t> NumberIn(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  if (!(in >> text) || text == "max") return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  constexpr std::uint64_t kNoLimit = std::uint64_t{1} << 62;  // how the first version says "none"
  if (value >= kNoLimit) return std::nullopt;
  return value;
}

// The value in kilobytes of a "Key: N kB" line of a /proc file, in bytes.
std::optional<std::uint64_t> KilobytesOf(const std::string& path, const std::string& key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    std::uint64_t kilobytes = 0;
    if (fields >> name >> kilobytes && name == key) return kilobytes * 1024;
  }
  return std::nullopt;
}

std::uint64_t Less(std::uint64_t limit, std::uint64_t used) {
  return limit > used ? limit - used : 0;
}

// The room of the process's cgroup and of every cgroup above it, the least.
std::optional<std::uint64_t> ControlGroupRoom() {
  std::ifstream groups("/proc/self/cgroup");
  std::string line;
  std::optional<std::uint64_t> least;
  auto take = [&](const std::string& folder, const char* limit_file, const char* use_file) {
    for (std::string path = folder;; path = path.substr(0, path.find_last_of('/'))) {
      if (const auto limit = NumberIn(path + "/" + limit_file)) {
        const std::uint64_t room = Less(*limit, NumberIn(path + "/" + use_file).value_or(0));
        least = least ? std::min(*least, room) : room;
      }
      if (path.find_last_of('/') == std::string::npos || path.ends_with("cgroup") ||
          path.ends_with("/memory") || path.ends_with("/unified")) {
        break;
      }
    }
  };
  while (std::getline(groups, line)) {
    const std::size_t first = line.find(':');
    const std::size_t second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    std::string where = line.substr(second + 1);
    if (where == "/") where.clear();
    if (controllers.empty()) {
      take("/sys/fs/cgroup" + where, "memory.max", "memory.current");
      take("/sys/fs/cgroup/unified" + where, "memory.max", "memory.current");
    } else if (controllers == "memory") {
      take("/sys/fs/cgroup/memory" + where, "memory.limit_in_bytes", "memory.usage_in_bytes");
    }
  }
  return least;
}

}  // namespace

MemoryRoom ReadMemoryRoom() {
  MemoryRoom room;
  room.system = KilobytesOf("/proc/meminfo", "MemAvailable:");
  struct rlimit limit {};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    room.address_space = Less(static_cast<std::uint64_t>(limit.rlim_cur),
                              KilobytesOf("/proc/self/status", "VmSize:").value_or(0));
  }
  room.control_group = ControlGroupRoom();
  return room;
}

std::uint64_t LeastRoom(const MemoryRoom& room) {
  std::optional<std::uint64_t> least;
  for (const std::optional<std::uint64_t>& r :
       {room.system, room.address_space, room.control_group}) {
    if (r) least = least ? std::min(*least, *r) : *r;
  }
  return least.value_or(0);
}

std::uint64_t AvailableMemoryBytes() {
  MemoryRoom room = ReadMemoryRoom();
  if (!room.system) {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && page_size > 0) {
      room.system = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
    }
  }
  const std::uint64_t least = LeastRoom(room);
  // Nothing left at all is still an answer: 0 would read as "not known".
  return least == 0 && (room.address_space || room.control_group) ? 1 : least;
}

}  // namespace flumex
