// Width, area and n of one property set of a cross section at a depth, by
// linear interpolation of width and n and trapezoidal integration of area.
#include "hydraulics/section_props.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "hydraulics/guards.h"

namespace flumex {
namespace {

// Written to the console only, whatever the debug level.
constexpr std::string_view kLevelsNotIncreasing =
    "' CHECK THE CROSS SECTION ELEVATIONS IN YOUR INPUT FILE.  TWO ELEVATIONS AT THE'/"
    "' SAME CROSS SECTION HAVE THE SAME VALUE OR THE ELEVATIONS ARE DECREASING UPWARD'/"
    "' INSTEAD OF INCREASING.  LOOK AT CROSS SECTION ',I2,', HS(',I2,') AND HS(',I2,').'";

}  // namespace

SetTables TablesOf(const Hydraulics& h, std::int32_t ISET) {
  const SectionTables& t = h.t;
  switch (ISET) {
    case kReachTotalSet:
      return {t.WBT, t.WAT, t.WCN};
    case kOwnActiveSet:
      return {h.ds.BS, t.AA, h.ds.CM};
    case kReachActiveSet:
      return {t.WBS, t.WAA, t.WCM};
    default:
      return {t.BT, t.AT, t.CN};
  }
}

Props SectionProps(Hydraulics& h, std::int32_t ISET, std::int32_t I, std::int32_t N, float Y) {
  const SetTables s = TablesOf(h, ISET);
  const LevelTable& HS = h.ds.HS;
  // A lookup needs one interval, so at least two levels.
  const int NL = std::clamp<int>(N, 2, kMaxLevels);

  int J = NL;
  for (int K = 2; K <= NL; ++K) {
    if (HS(K, I) >= Y) {
      J = K;
      break;
    }
  }

  const float DH = HS(J, I) - HS(J - 1, I);
  if (DH <= kMinLevelSpacing) {
    const Values values{I, J - 1, J};
    h.console.Write(kLevelsNotIncreasing, values);
    h.report.Warn(MakeWarning("section_levels_not_increasing",
                              {{"section", I}, {"lower_level", J - 1}, {"upper_level", J}},
                              ClassicText(kLevelsNotIncreasing, values)));
  }
  const float DY = Y - HS(J - 1, I);

  Props p;
  if (std::fabs(DH) <= kMinLevelSpacing) {
    // Levels at the same elevation give no slope: the lower level's width and
    // n hold across the interval.
    h.slopes.dWdy = 0.0f;
    h.slopes.dndy = 0.0f;
    p.W = s.Wt(J - 1, I);
    p.A = (p.W + s.Wt(J - 1, I)) * DY * 0.5f + s.At(J - 1, I);
    p.n = s.nt(J - 1, I);
  } else {
    h.slopes.dWdy = (s.Wt(J, I) - s.Wt(J - 1, I)) / DH;
    p.W = h.slopes.dWdy * DY + s.Wt(J - 1, I);
    p.A = (p.W + s.Wt(J - 1, I)) * DY * 0.5f + s.At(J - 1, I);
    h.slopes.dndy = (s.nt(J, I) - s.nt(J - 1, I)) / DH;
    p.n = s.nt(J - 1, I) + h.slopes.dndy * DY;
  }
  if (Y > HS(NL, I)) p.n = s.nt(NL, I);
  return p;
}

float ShapeExponent(Hydraulics& h, std::int32_t ISET, std::int32_t I, float Y, float W) {
  const int J = h.ds.HS(2, I) < Y ? 2 : 1;
  const float Y1 = h.ds.HS(J, I);
  // 1000 stands for the logarithm of a vanishing depth or width.
  const float LY1 = Y1 > 0.001f ? std::log10(Y1) : 1000.0f;
  float B1 = 0;
  if (ISET == kReachTotalSet) {
    B1 = h.t.WBT(J, I);
  } else if (ISET == kReachActiveSet) {
    B1 = h.t.WBS(J, I);
  } else {
    B1 = h.ds.BS(J, I);
  }
  const float LB1 = B1 > 1.001f ? std::log10(B1) : 1000.0f;
  const float FM = (LB1 - std::log10(W)) / (LY1 - std::log10(Y));
  // A depth or width that is not positive, or the depth of the reference level
  // itself, leaves no exponent: the section counts as rectangular.
  return hydraulics_detail::FiniteOr(FM, 0.0f);
}

}  // namespace flumex
