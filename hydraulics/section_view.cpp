// The lookup of SectionProps on the levels of one section, the same float
// operations in the same order.
#include "hydraulics/section_view.h"

#include <algorithm>

namespace flumex {

bool SectionView::Load(const Hydraulics& h, std::int32_t ISET, std::int32_t I, std::int32_t N) {
  if (I < 1 || I > kMaxSections) return false;
  const SetTables s = TablesOf(h, ISET);
  HS_ = h.ds.HS.Column(I);
  Wt_ = s.Wt.Column(I);
  At_ = s.At.Column(I);
  nt_ = s.nt.Column(I);
  NL_ = std::clamp<int>(N, 2, kMaxLevels);
  known_ = 0;
  for (int J = 2; J <= NL_; ++J) {
    const float DH = HS_[J - 1] - HS_[J - 2];
    if (!(DH > kMinLevelSpacing)) return false;
  }
  return true;
}

}  // namespace flumex
