// Dimensionless routing curves: the peak at a distance as a share of the
// dam's peak, read by log-log interpolation and weighted between Froude
// families and volume curves. The logarithms of the table are taken once, and
// that of the distance once for the four curves read at it.
#include "hydraulics/routing_curve.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "hydraulics/guards.h"
#include "hydraulics/routing_curve_detail.h"

namespace flumex {
namespace {

using routing_curve_detail::kColumns;
using routing_curve_detail::kDistance10;
using routing_curve_detail::kFullPercent;
using routing_curve_detail::kLogFloor;
using routing_curve_detail::kMaxRatio;
using routing_curve_detail::kPeakPercent;
using routing_curve_detail::kRows;

float Distance10(int r) {
  return kDistance10[static_cast<std::size_t>(r - 1)];
}

// The logarithms of the table, taken once with the same function the
// interpolation would call.
struct CurveLogs {
  std::array<std::array<float, kColumns>, kRows> percent;
  std::array<float, kRows> distance10;
  float full;  // ln 100
};

const CurveLogs& Logs() {
  static const CurveLogs logs = [] {
    CurveLogs l{};
    for (std::size_t r = 0; r < kRows; ++r) {
      l.distance10[r] = std::log(kDistance10[r]);
      for (std::size_t c = 0; c < kColumns; ++c) l.percent[r][c] = std::log(kPeakPercent[r][c]);
    }
    l.full = std::log(kFullPercent);
    return l;
  }();
  return logs;
}

float LogPercent(const CurveLogs& logs, int c, int r) {
  return logs.percent[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
}
float LogDistance10(const CurveLogs& logs, int r) {
  return logs.distance10[static_cast<std::size_t>(r - 1)];
}

// Where XS falls among the rows, and ln(10 XS) when the curves are read
// between rows, shared by every curve read at that distance.
struct CurvePoint {
  int KP = kRows;  // first row at or beyond XS
  float LX = 0;    // ln(10 XS), when KP > 1 and XS is a number
};

CurvePoint PointAt(float XS) {
  CurvePoint p;
  for (int r = 1; r <= kRows; ++r) {
    if (Distance10(r) / 10.0f >= XS) {
      p.KP = r;
      break;
    }
  }
  if (!(p.KP == 1 || !(XS == XS))) p.LX = std::log(10.0f * XS);
  return p;
}

float CurveAt(float XS, const CurvePoint& at, std::int32_t IFAM, std::int32_t& IV, float QB,
              float F) {
  const CurveLogs& logs = Logs();
  const int KP = at.KP;
  // Curve numbers above 5 read curve 5; below 1 (a section without volume
  // parameter) curve 1.
  const float FV = static_cast<float>(IV);
  IV = std::clamp<std::int32_t>(IV, 1, 5);
  int c = IV;
  if (IFAM == 2) {
    c = IV + 5;
  } else if (IFAM >= 3) {
    c = IV + 10;
  }

  float L = 0.0f;
  if (KP == 1 || !(XS == XS)) {
    // At or before the first abscissa (or without a distance) the peak is the
    // dam's: 100 percent.
    L = logs.full;
  } else {
    const int KM = KP - 1;
    const float PM = LogPercent(logs, c, KM);
    const float PP = LogPercent(logs, c, KP);
    const float XM = LogDistance10(logs, KM);
    const float XP = LogDistance10(logs, KP);
    const float LX = at.LX;
    L = PM + (LX - XM) * (PP - PM) / (XP - XM);
  }
  if (!(L >= kLogFloor)) L = kLogFloor;
  float R = std::exp(L) / 100.0f;
  if (F > 0.75f) R = R + std::min(2.0f * FV * std::sqrt(F - 0.75f), 2.0f * FV) / 100.0f;
  if (FV > 5.0f) R = R + std::min(25.0f * F * std::sqrt(FV - 5.0f), 100.0f * F) / 100.0f;
  R = std::min(R, kMaxRatio);
  return QB * R;
}

}  // namespace

float RoutingCurve(float XS, std::int32_t IFAM, std::int32_t& IV, float QB, float F) {
  return CurveAt(XS, PointAt(XS), IFAM, IV, QB, F);
}

float RoutedPeak(float F, float VS, float XC, float X, float QB) {
  // Without a distance parameter the peak is not attenuated.
  const float XS = XC > 0.0f ? X / XC : 0.0f;
  std::int32_t IV = hydraulics_detail::TruncToInt(VS);
  const std::int32_t IV1 = hydraulics_detail::TruncToInt(VS + 1.0f);
  if (VS <= 1.0f) IV = 1;
  std::int32_t IF = hydraulics_detail::TruncToInt(4.0f * F);
  std::int32_t IF1 = hydraulics_detail::TruncToInt(4.0f * F + 1.0f);
  if (F < 0.25f) IF = IF1;
  if (F > 0.75f) {
    IF = 3;
    IF1 = 3;
  }
  const float FF = IF == IF1 ? 0.0f : (F - static_cast<float>(IF) / 4.0f) / 0.25f;

  // The curve read may clip its curve number: it gets copies.
  const CurvePoint at = PointAt(XS);
  std::int32_t iv = IV;
  const float Q1 = CurveAt(XS, at, IF, iv, QB, F);
  iv = IV;
  const float Q2 = CurveAt(XS, at, IF1, iv, QB, F);
  const float QA = Q1 + (Q2 - Q1) * FF;
  iv = IV1;
  const float Q3 = CurveAt(XS, at, IF, iv, QB, F);
  iv = IV1;
  const float Q4 = CurveAt(XS, at, IF1, iv, QB, F);
  const float QBB = Q3 + (Q4 - Q3) * FF;
  float QP = QA + (QBB - QA) * (VS - static_cast<float>(IV));
  if (VS < 1.0f) QP = QA;
  return QP;
}

}  // namespace flumex
