// Width, area and Manning n of a cross section at any depth, and the exponent
// of a power-law width relation through a table level and the current depth.
#pragma once

#include <cstdint>

#include "hydraulics/section_tables.h"

namespace flumex {

// Property sets: which tables stand for width, cumulative area and n.
constexpr std::int32_t kOwnTotalSet = 0;     // BT, AT, CN (any value but 1, 2, 3)
constexpr std::int32_t kReachTotalSet = 1;   // WBT, WAT, WCN
constexpr std::int32_t kOwnActiveSet = 2;    // BS, AA, CM
constexpr std::int32_t kReachActiveSet = 3;  // WBS, WAA, WCM

// Level spacing (ft) at or below which an interval does not increase.
constexpr float kMinLevelSpacing = 0.000001f;

// The width, cumulative area and n tables of one property set.
struct SetTables {
  const LevelTable& Wt;
  const LevelTable& At;
  const LevelTable& nt;
};

SetTables TablesOf(const Hydraulics& h, std::int32_t ISET);

struct Props {
  float W = 0;  // ft, top width
  float A = 0;  // ft2, area
  float n = 0;  // Manning n
};

// Properties of set ISET of section I (1..NS) at depth Y (ft above the lowest
// level), using levels 1..N (the run passes NCS). Updates h.slopes. An
// interval whose levels do not increase is reported on the console.
Props SectionProps(Hydraulics& h, std::int32_t ISET, std::int32_t I, std::int32_t N, float Y);

// Exponent FM of width = k * depth^FM between a reference level of section I
// and depth Y, where the caller's width is W. ISET 1 and 3 pick the reference
// width from WBT and WBS; every other set from BS. Always finite.
float ShapeExponent(Hydraulics& h, std::int32_t ISET, std::int32_t I, float Y, float W);

}  // namespace flumex
