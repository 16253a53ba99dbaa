// The ensemble's size is refused before any work when it is too large.
#include "ensemble/ensemble_memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace flumex {
namespace {

TEST(EnsembleMemory, EstimateCountsEveryStoredValue) {
  // 5 + 50 x 21 bytes a member; 16 more with a members file.
  EXPECT_EQ(EnsembleMemoryBytes(1000, 50, false), 1000u * 1055u);
  EXPECT_EQ(EnsembleMemoryBytes(1000, 50, true), 1000u * 1071u);
}

TEST(EnsembleMemory, RefusalsBeforeAnyWork) {
  constexpr std::uint64_t kGigabyte = 1'000'000'000;
  EXPECT_FALSE(RefuseEnsembleSize(100000, 50, false, 8 * kGigabyte).has_value());
  EXPECT_FALSE(RefuseEnsembleSize(kMaxMembers, 12, false, 0).has_value());  // memory unknown
  EXPECT_EQ(RefuseEnsembleSize(0, 50, false, 8 * kGigabyte),
            "an ensemble needs at least one member");
  EXPECT_EQ(RefuseEnsembleSize(kMaxMembers + 1, 50, false, 100 * kGigabyte),
            "10000001 members asked for; an ensemble has at most 10000000");
  // 10^7 members of 50 sections need 10.55 GB; four fifths of 12 GB is too little.
  EXPECT_EQ(RefuseEnsembleSize(kMaxMembers, 50, false, 12 * kGigabyte),
            "the results of 10000000 members need 10550 MB of memory, and 12000 MB are available");
  EXPECT_FALSE(RefuseEnsembleSize(kMaxMembers, 50, false, 14 * kGigabyte).has_value());
}

// The least room of the limits in force is the memory there is: the
// system's, a ulimit -v on the address space, a cgroup's limit.
TEST(EnsembleMemory, TheLeastRoomOfEveryLimitInForce) {
  constexpr std::uint64_t kGigabyte = 1'000'000'000;
  const struct {
    MemoryRoom room;
    std::uint64_t least;
  } cases[] = {
      {{8 * kGigabyte, std::nullopt, std::nullopt}, 8 * kGigabyte},
      {{8 * kGigabyte, 2 * kGigabyte, std::nullopt}, 2 * kGigabyte},
      {{8 * kGigabyte, std::nullopt, 3 * kGigabyte}, 3 * kGigabyte},
      {{8 * kGigabyte, 5 * kGigabyte, 4 * kGigabyte}, 4 * kGigabyte},
      {{std::nullopt, 5 * kGigabyte, std::nullopt}, 5 * kGigabyte},
      {{std::nullopt, std::nullopt, std::nullopt}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(LeastRoom(c.room), c.least);
}

// Under ulimit -v the ensemble is refused with a sentence before any work,
// not ended by the allocator.
TEST(EnsembleMemory, AnAddressSpaceLimitIsTheMemoryThereIs) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // One GiB of address space beyond what the process has mapped already
    // (much, under the address sanitizer).
    const std::uint64_t mapped = [] {
      std::ifstream status("/proc/self/status");
      std::string key;
      std::uint64_t kilobytes = 0;
      while (status >> key) {
        if (key == "VmSize:" && status >> kilobytes) return kilobytes * 1024;
      }
      return std::uint64_t{0};
    }();
    constexpr std::uint64_t kRoom = 1ULL << 30;
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = mapped + kRoom;
    if (mapped == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    const std::uint64_t available = AvailableMemoryBytes();
    if (available == 0 || available > kRoom) _exit(4);
    const auto refusal = RefuseEnsembleSize(kMaxMembers, 50, false, available);
    _exit(refusal && refusal->find("of memory, and") != std::string::npos ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace flumex
