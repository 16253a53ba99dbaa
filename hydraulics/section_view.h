// One property set of one cross section read as a lookup table: the same
// width, area and n as SectionProps at every depth, for a section whose levels
// all increase, without the checks and shared records of the general lookup.
#pragma once

#include <cstdint>

#include "hydraulics/section_props.h"
#include "hydraulics/section_tables.h"

namespace flumex {

// Properties at a depth with the slopes of the interval they come from.
struct IntervalProps {
  float W = 0;     // ft, top width
  float A = 0;     // ft2, area
  float n = 0;     // Manning n
  float dWdy = 0;  // ft/ft, width change per foot of depth in the interval
  float dndy = 0;  // 1/ft, change of n per foot of depth in the interval
};

class SectionView {
 public:
  // False, and nothing to look up, when two of the levels SectionProps would
  // use (1..N, at least two) are not more than kMinLevelSpacing apart or are
  // not numbers: SectionProps then writes a notice on the console, so such a
  // section is left to it.
  bool Load(const Hydraulics& h, std::int32_t ISET, std::int32_t I, std::int32_t N);

  // What SectionProps(h, ISET, I, N, Y) returns and leaves in h.slopes, for
  // any depth that is a number.
  IntervalProps At(float Y) {
    // The first level at or above Y, or the top one; for increasing levels
    // the same as SectionProps's search (a depth that is not a number ends
    // that one at the top and this one at the bottom, hence "a number").
    int J = 2;
    while (J < NL_ && HS_[J - 1] < Y) ++J;
    const auto j = static_cast<std::size_t>(J - 1);
    if ((known_ & (1u << j)) == 0) Learn(J);
    IntervalProps p;
    const float DY = Y - HS_[J - 2];
    p.dWdy = dWdy_[j];
    p.dndy = dndy_[j];
    p.W = p.dWdy * DY + Wt_[J - 2];
    p.A = (p.W + Wt_[J - 2]) * DY * 0.5f + At_[J - 2];
    p.n = nt_[J - 2] + p.dndy * DY;
    if (Y > HS_[NL_ - 1]) p.n = nt_[NL_ - 1];
    return p;
  }

 private:
  void Learn(int J) {
    const auto j = static_cast<std::size_t>(J - 1);
    const float DH = HS_[J - 1] - HS_[J - 2];
    dWdy_[j] = (Wt_[J - 1] - Wt_[J - 2]) / DH;
    dndy_[j] = (nt_[J - 1] - nt_[J - 2]) / DH;
    known_ |= 1u << j;
  }

  const float* HS_ = nullptr;
  const float* Wt_ = nullptr;
  const float* At_ = nullptr;
  const float* nt_ = nullptr;
  int NL_ = 2;
  // Interval slopes (index J - 1 for the interval below level J), worked out
  // when an interval is first used.
  float dWdy_[kMaxLevels] = {};
  float dndy_[kMaxLevels] = {};
  std::uint32_t known_ = 0;
};

}  // namespace flumex
