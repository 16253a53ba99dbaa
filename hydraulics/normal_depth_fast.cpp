// Fast normal depth. Every float the plain solve computes is computed here the
// same way, on a lookup table of the section that needs no checks. A Newton
// step needs the exact float power of the hydraulic radius, and the step
// from the start depth, which every solve of a section shares, is kept with
// the tables. Each halving test of the plain solve compares Manning's flow
// with the wanted flow: it is decided from a double-precision cube of their
// ratio, free of any power, whenever that ratio lies clear of the test's
// bounds by more than every rounding of the float evaluation; only a ratio
// close to a bound is evaluated in floats.
#include "hydraulics/normal_depth_fast.h"

#include <bit>
#include <cmath>

#include "hydraulics/guards.h"
#include "hydraulics/normal_depth_rules.h"
#include "hydraulics/section_view.h"

namespace flumex {
namespace {

using namespace normal_depth_rules;

// R^(2/3) exactly as Manning's relation computes it.
float RadiusPower(float R) {
  return std::pow(R, 2.0f / 3.0f);
}

bool Carries(const IntervalProps& p) {
  return p.A > 0.0f && p.W > 0.0f && p.n > 0.0f;
}

// Makes x be computed at this point of the program: an empty instruction that
// reads it, which the compiler keeps in its place.
inline void KeepBeforeCall(const float& x) {
  asm volatile("" : : "m"(x));
}

// The factor of Manning's flow in its derivative with depth.
float GrowthFactor(const IntervalProps& p) {
  return (5.0f / 3.0f) * p.W / p.A - (2.0f / 3.0f) * p.dWdy / p.W - p.dndy / p.n;
}

// The next depth of the plain solve's Newton step from Y.
float NewtonStep(const IntervalProps& p, float Y, float Q, float s) {
  const float X = GrowthFactor(p);
  float QN = 0.0f;
  if (Carries(p)) {
    const float C = (kManningCoefUs / p.n) * p.A;
    const float R = p.A / p.W;
    // C and X are worked out before the power function is called, so their
    // divisions run while it does instead of after it returns.
    KeepBeforeCall(C);
    KeepBeforeCall(X);
    QN = C * RadiusPower(R) * s;
  }
  const float dQdy = QN * X;
  return Y - (QN - Q) / dQdy;
}

bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The first Newton step, from the start depth every solve of the section
// shares: its flow at unit slope root and growth factor taken from the entry
// when the properties are those the entry was made with.
float FirstNewtonStep(NewtonStart& e, const IntervalProps& p, float Y, float Q, float s) {
  if (!(e.known && SameBits(e.W, p.W) && SameBits(e.A, p.A) && SameBits(e.n, p.n) &&
        SameBits(e.dWdy, p.dWdy) && SameBits(e.dndy, p.dndy))) {
    e = NewtonStart{true, p.W, p.A, p.n, p.dWdy, p.dndy, 0.0f, GrowthFactor(p)};
    if (Carries(p)) e.K = (kManningCoefUs / p.n) * p.A * RadiusPower(p.A / p.W);
  }
  const float QN = Carries(p) ? e.K * s : 0.0f;
  const float dQdy = QN * e.X;
  return Y - (QN - Q) / dQdy;
}

// a when take, otherwise b, without a branch.
float Choose(bool take, float a, float b) {
  const std::uint32_t mask = 0u - static_cast<std::uint32_t>(take);
  return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & mask) |
                              (std::bit_cast<std::uint32_t>(b) & ~mask));
}

// The outcome of one halving test: settled, or which bound moves.
enum Outcome : std::uint8_t { kLower = 1, kRaise = 2, kSettled = 4 };

std::uint8_t Test(float QN, float Q, float TOL) {
  std::uint8_t o = 0;
  if (std::fabs(QN - Q) / Q * 100.0f < TOL) o |= kSettled;
  if (QN > Q) o |= kLower;
  if (Q > QN) o |= kRaise;
  return o;
}

// The halving test decided from rho^3 = (C s / Q)^3 R^2, rho being the ratio
// of Manning's flow C R^(2/3) s to Q. The float flow differs from Q rho by the
// float power (within two units in the last place), two float products, and
// the float exponent's excess over 2/3 (R^2e-8, within 2.1e-6 for any float
// R): together below kSlack.
class HalvingTest {
 public:
  HalvingTest(float Q, float s, float TOL) : Q_(Q), s_(s), TOL_(TOL) {
    constexpr double kSlack = 1.0e-5;
    const double t = static_cast<double>(TOL) / 100.0;
    s_over_Q_ = static_cast<double>(s) / static_cast<double>(Q);
    raise_below_ = Cube((1.0 - t) * (1.0 - kSlack));
    settled_above_ = Cube((1.0 - t) * (1.0 + kSlack));
    settled_below_ = Cube((1.0 + t) * (1.0 - kSlack));
    lower_above_ = Cube((1.0 + t) * (1.0 + kSlack));
    // Far from the float range's ends, where no product overflows.
    usable_ = Q > 1.0e-20f && Q < 1.0e20f && s > 0.0f && t > 2.0 * kSlack;
  }

  std::uint8_t Outcome(const IntervalProps& p) const {
    if (!Carries(p)) return Test(0.0f, Q_, TOL_);
    const float C = (kManningCoefUs / p.n) * p.A;
    const float R = p.A / p.W;
    if (usable_ && C < 1.0e20f && R > 1.0e-20f && R < 1.0e20f) {
      const double x = static_cast<double>(C) * s_over_Q_;
      const double r = static_cast<double>(R);
      const double rho3 = x * x * x * (r * r);
      if (rho3 <= raise_below_) return kRaise;
      if (rho3 >= lower_above_) return kLower;
      if (rho3 >= settled_above_ && rho3 <= settled_below_) return kSettled;
    }
    return Test(C * RadiusPower(R) * s_, Q_, TOL_);
  }

 private:
  static double Cube(double x) { return x * x * x; }
  float Q_, s_, TOL_;
  double s_over_Q_ = 0;
  double raise_below_ = 0, settled_above_ = 0, settled_below_ = 0, lower_above_ = 0;
  bool usable_ = false;
};

}  // namespace

bool FastNormalDepth(Hydraulics& h, std::int32_t ISET, std::int32_t I, std::int32_t N, float Q,
                     float S, DepthResult& r) {
  if (h.ds.JNK > 2 || !(Q > 0.0f)) return false;
  SectionView view;
  if (!view.Load(h, ISET, I, N)) return false;

  float TOL = kNewtonTol;
  const DepthBracket bracket = StartingBracket(h, I, N);
  const int NL = bracket.NL;
  float YMAX = bracket.YMAX;
  float YMIN = bracket.YMIN;
  const bool near_base_flow = std::fabs(Q - h.depth.QO) <= kNearBaseFlow;
  if (near_base_flow) YMAX = h.ds.HS(NL, I);
  if (!std::isfinite(YMAX) || !std::isfinite(YMIN)) return false;

  const bool notices = h.ds.JNK > 1;
  const float s = hydraulics_detail::SlopeRoot(S);
  std::int32_t LC = 0;
  float Y = (YMAX + YMIN) * 0.5f;
  IntervalProps p;

  if (near_base_flow) {
    TOL = kBisectTolCoarse;
  } else {
    for (;;) {
      p = view.At(Y);
      const float YN =
          LC == 0 ? FirstNewtonStep(h.t.starts.Of(ISET, I), p, Y, Q, s) : NewtonStep(p, Y, Q, s);
      if (!std::isfinite(YN)) break;
      if (std::fabs(Y - YN) <= TOL) {
        r.Y = YN;
        r.A = p.A;
        r.W = p.W;
        r.LC = LC;
        h.slopes.dWdy = p.dWdy;
        h.slopes.dndy = p.dndy;
        return true;
      }
      LC = LC + 1;
      Y = std::fabs(YN);
      if (LC > kNewtonLast) break;
    }
    if (notices) {
      h.report.Line(kNotConverged, {LC});
      h.report.Line(kBisectionNow);
    }
    LC = 0;
    TOL = kBisectTolFine;
  }

  const HalvingTest test(Q, s, TOL);
  bool settled = false;
  for (;;) {
    Y = (YMIN + YMAX) * 0.5f;
    p = view.At(Y);
    const std::uint8_t o = test.Outcome(p);
    r.Y = Y;
    r.A = p.A;
    r.W = p.W;
    r.LC = LC;
    if (o & kSettled) {
      settled = true;
      break;
    }
    // Which bound moves is as likely one way as the other: chosen by masks,
    // not by a jump the processor would guess wrong half the time.
    YMAX = Choose((o & kLower) != 0, Y, YMAX);
    YMIN = Choose((o & kRaise) != 0, Y, YMIN);
    LC = LC + 1;
    if (LC > kBisectLast) break;
  }
  h.slopes.dWdy = p.dWdy;
  h.slopes.dndy = p.dndy;
  if (!settled) {
    r.LC = LC;
    if (notices) h.report.Line(kNotConverged, {LC});
  }
  return true;
}

}  // namespace flumex
