// The ensemble's size is refused before any work when it is too large.
#include "ensemble/ensemble_memory.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace flumex
