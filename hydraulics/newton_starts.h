// Every normal-depth solve of one property set of one section starts Newton's
// method at the same depth, whatever the flow and slope: the properties found
// there and the parts of the first step that do not depend on flow or slope
// are kept for the next solve.
#pragma once

#include <array>
#include <cstdint>

#include "dataset/dam_data_set.h"

namespace flumex {

struct NewtonStart {
  bool known = false;
  // The properties at the start depth, bit for bit the key of the entry.
  float W = 0, A = 0, n = 0, dWdy = 0, dndy = 0;
  float K = 0;  // cfs, Manning's flow at unit slope root ((1.486 / n) A R^(2/3)); 0 carries nothing
  float X = 0;  // 1/ft, the factor of the flow in its derivative with depth
};

// One entry per property set (0 to 3) and section. An entry is used only when
// the properties looked up at the start depth equal its key, so tables that
// change under it cost a new first step, never a wrong one.
struct NewtonStarts {
  std::array<NewtonStart, 4 * kMaxSections> entries{};

  NewtonStart& Of(std::int32_t ISET, std::int32_t I) {
    const std::int32_t set = ISET >= 1 && ISET <= 3 ? ISET : 0;
    return entries[static_cast<std::size_t>(set * kMaxSections + (I - 1))];
  }
};

}  // namespace flumex
