// Fuzz target of the members file: the bytes read as one, every member
// accepted checked for values the ensemble can run, every refusal for text a
// terminal shows.
#include <cmath>
#include <string>

#include "core/record_format.h"
#include "ensemble/members_file.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_targets.h"

namespace flumex::fuzz {

std::string FuzzMembersFile(Bytes bytes) {
  constexpr std::uint64_t kMostMembers = 1000;
  const MemberValues centre{100.0f, 30.0f, 1.0f, 5000.0f};
  TextLineSource in(AsText(bytes.data(), bytes.size()));
  std::string error;
  const auto members = ReadMembersFile(in, "members.csv", centre, kMostMembers, error);
  if (!members) {
    if (error.empty()) return "a members file refused without a message";
    if (std::string byte = NonPrintableByte(error); !byte.empty()) {
      return "the refusal echoes the byte " + byte;
    }
    return {};
  }
  if (members->empty() || members->size() > kMostMembers) {
    return "a members file accepted with " + std::to_string(members->size()) + " members";
  }
  for (const MemberValues& m : *members) {
    if (!std::isfinite(m.bw_ft) || !std::isfinite(m.tfm_min) || !std::isfinite(m.n_factor) ||
        !std::isfinite(m.vol_acre_ft)) {
      return "a member accepted with a value that is not a finite number";
    }
    if (m.tfm_min < 0.0f || !(m.n_factor > 0.0f)) {
      return "a member accepted with a negative failure time or a Manning n factor not positive";
    }
  }
  return {};
}

}  // namespace flumex::fuzz
