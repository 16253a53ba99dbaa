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

SectionState SectionTable::At_depth(double depth_ft) const {
  const double yq = depth_ft > 0 ? depth_ft : 0.0;
  std::size_t k = 0;
  while (static_cast<int>(k) + 1 < intervals && y[k + 1] <= yq) ++k;
  const double d = yq - y[k];
  SectionState s;
  s.B = B[k] + sB[k] * d;
  s.Bt = Bt[k] + sBt[k] * d;
  s.A = A[k] + (B[k] + 0.5 * sB[k] * d) * d;
  s.At = At[k] + (Bt[k] + 0.5 * sBt[k] * d) * d;
  s.I1 = I1[k] + (A[k] + (0.5 * B[k] + sB[k] * d / 6.0) * d) * d;
  s.n = n[k] + sn[k] * d;
  return s;
}

double SectionTable::DepthOfArea(double At_ft2) const {
  if (!(At_ft2 > 0)) return 0;
  std::size_t k = 0;
  while (static_cast<int>(k) + 1 < intervals && At[k + 1] <= At_ft2) ++k;
  // At(y[k] + d) = At[k] + Bt d + sBt d^2 / 2, its root in the form that
  // keeps its digits when sBt is small.
  const double dA = At_ft2 - At[k];
  const double disc = Bt[k] * Bt[k] + 2.0 * sBt[k] * dA;
  const double den = Bt[k] + std::sqrt(std::max(disc, 0.0));
  return y[k] + (den > 0 ? 2.0 * dA / den : 0.0);
}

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
