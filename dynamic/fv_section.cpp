// Level tables of the finite-volume scheme: evaluation at a depth by the
// closed forms of linear widths, and the inverse from a total area.
#include "dynamic/fv_section.h"

#include <algorithm>
#include <cmath>

namespace flumex::dynamic {
namespace {

constexpr double kLeastTopWidth = 1.0;  // ft, width the top interval opens to at least

// Fills the areas and pressure integrals at the foot of every interval from
// the depths, widths and slopes.
void Integrate(SectionTable& t) {
  t.A[0] = t.At[0] = t.I1[0] = 0;
  for (int k = 1; k < t.intervals; ++k) {
    const auto j = static_cast<std::size_t>(k);
    const double d = t.y[j] - t.y[j - 1];
    t.A[j] = t.A[j - 1] + (t.B[j - 1] + 0.5 * t.sB[j - 1] * d) * d;
    t.At[j] = t.At[j - 1] + (t.Bt[j - 1] + 0.5 * t.sBt[j - 1] * d) * d;
    t.I1[j] = t.I1[j - 1] + (t.A[j - 1] + (0.5 * t.B[j - 1] + t.sB[j - 1] * d / 6.0) * d) * d;
  }
}

// Slopes of every interval from the widths at the levels; the last interval
// keeps the top one's slopes, never narrowing, and opens when the top has no
// width at all.
void Slopes(SectionTable& t) {
  const int top = t.intervals - 1;
  for (int k = 0; k < top; ++k) {
    const auto j = static_cast<std::size_t>(k);
    const double d = t.y[j + 1] - t.y[j];
    t.sB[j] = d > 0 ? (t.B[j + 1] - t.B[j]) / d : 0.0;
    t.sBt[j] = d > 0 ? (t.Bt[j + 1] - t.Bt[j]) / d : 0.0;
    t.sn[j] = d > 0 ? (t.n[j + 1] - t.n[j]) / d : 0.0;
  }
  const auto j = static_cast<std::size_t>(top);
  t.sB[j] = top > 0 ? std::max(0.0, t.sB[j - 1]) : 0.0;
  t.sBt[j] = top > 0 ? std::max(t.sB[j], t.sBt[j - 1]) : 0.0;
  t.sn[j] = 0;
  if (t.Bt[j] < kLeastTopWidth && t.sBt[j] <= 0) {
    t.sB[j] = t.sBt[j] = 1.0;
  }
}

}  // namespace

SectionTable TableOfNode(const ChannelNode& node) {
  SectionTable t;
  t.intervals = std::clamp(node.levels, 1, SectionTable::kIntervals);
  for (int k = 0; k < t.intervals; ++k) {
    const auto j = static_cast<std::size_t>(k);
    t.y[j] = node.y[j];
    t.B[j] = std::max(0.0, node.B[j]);
    t.Bt[j] = t.B[j] + std::max(0.0, node.Bd[j]);
    t.n[j] = std::max(0.0, node.n[j]);
  }
  Slopes(t);
  Integrate(t);
  return t;
}

SectionTable RectangleTable(double width_ft, double n) {
  SectionTable t;
  t.intervals = 1;
  t.B[0] = t.Bt[0] = width_ft;
  t.n[0] = n;
  return t;
}

SectionTable BlendTables(const SectionTable& a, const SectionTable& b, double w) {
  if (a.intervals != b.intervals) return w < 0.5 ? a : b;
  SectionTable t;
  t.intervals = a.intervals;
  for (std::size_t j = 0; j < static_cast<std::size_t>(t.intervals); ++j) {
    t.y[j] = a.y[j] + w * (b.y[j] - a.y[j]);
    t.B[j] = a.B[j] + w * (b.B[j] - a.B[j]);
    t.Bt[j] = a.Bt[j] + w * (b.Bt[j] - a.Bt[j]);
    t.n[j] = a.n[j] + w * (b.n[j] - a.n[j]);
  }
  Slopes(t);
  Integrate(t);
  return t;
}

}  // namespace flumex::dynamic
