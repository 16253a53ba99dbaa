// Level-pool storage, the opening breach and its weir flow with tailwater
// submergence, solved implicitly over each time step.
#include "dynamic/reservoir_breach.h"

#include <algorithm>
#include <cmath>

namespace flumex::dynamic {

// The opening time comes from the caller in minutes, not from the data set.
BreachParameters DataSetBreach(const DamDataSet& ds, double opening_min) {
  BreachParameters bp;
  bp.HDE = ds.HDE;
  bp.BME = ds.BME;
  bp.VOL = ds.VOL;
  bp.SA = ds.SA;
  bp.BW = ds.BW;
  bp.TFM = opening_min;
  return bp;
}
namespace {

constexpr double kDrownedRatio = 0.67;  // tailwater ratio above which the weir is drowned
// At r = 1, the largest ratio used, the factor is 1 - 27.8 * 0.33^3, about 0.001, so the flow
// nearly stops but does not turn negative.
constexpr double kSubmergenceCoef = 27.8;

}  // namespace

LevelPoolStorage::LevelPoolStorage(const BreachParameters& b)
    : BME_(b.BME), HD_(b.HDE - b.BME), SA_ft2_(b.SA * kSquareFeetPerAcre), m_(0) {
  // Chosen so that the full pool holds VOL: HD 100, SA 1100 and VOL 45000 give m = 1.44. A VOL
  // above SA * HD would need a negative m; it is held at 0 and the pool then stores SA * HD, less
  // than VOL.
  if (b.VOL > 0 && HD_ > 0) m_ = std::max(0.0, b.SA * HD_ / b.VOL - 1.0);
}

double LevelPoolStorage::Volume(double level_ft) const {
  const double y = level_ft - BME_;
  if (!(y > 0) || !(HD_ > 0)) return 0;
  return SA_ft2_ * HD_ / (m_ + 1) * std::pow(y / HD_, m_ + 1);
}

double LevelPoolStorage::Area(double level_ft) const {
  const double y = level_ft - BME_;
  // Without this guard an exponent of 0 would give an empty pool its full area, since pow(0, 0) is
  // 1.
  if (!(y > 0) || !(HD_ > 0)) return 0;
  return SA_ft2_ * std::pow(y / HD_, m_);
}

BreachOpening OpeningAt(const BreachParameters& b, double t_s) {
  const double TF = b.TFM * kSecondsPerMinute;
  // A failure time of zero means fully open from the start.
  const double f = TF > 0 ? std::clamp(t_s / TF, 0.0, 1.0) : 1.0;
  return {b.HDE - (b.HDE - b.BME) * f, b.BW * f};
}

WeirFlow BreachWeirFlow(const BreachOpening& o, double pool_ft, double tailwater_ft) {
  WeirFlow w;
  const double H = pool_ft - o.bottom_ft;
  if (!(H > 0) || !(o.width_ft > 0)) return w;
  const double r = std::min((tailwater_ft - o.bottom_ft) / H, 1.0);
  double ks = 1, dks = 0;
  if (r > kDrownedRatio) {
    const double d = r - kDrownedRatio;
    ks = 1 - kSubmergenceCoef * d * d * d;
    // Once the tailwater stands above the pool, r is held at 1 and no longer changes with either
    // level, so its derivative must vanish.
    dks = (tailwater_ft - o.bottom_ft) / H < 1.0 ? -3 * kSubmergenceCoef * d * d : 0.0;
  }
  const double root = std::sqrt(H);
  const double c = kWeirCoefficient * o.width_ft;
  w.Q = c * H * root * ks;
  // From r = (tailwater - bottom) / H, dr/dH = -r / H and dr/dt = 1 / H, which give the dks terms
  // here and below.
  w.dQdh = c * root * (1.5 * ks - r * dks);
  w.dQdt = c * root * dks;
  return w;
}

ReservoirBreachInflow::ReservoirBreachInflow(const BreachParameters& b, double base_flow_cfs,
                                             double theta)
    : b_(b), storage_(b), base_(base_flow_cfs), theta_(theta), level_(b.HDE) {}

double ReservoirBreachInflow::StartFlow(double dt_s) const {
  const double share = dt_s * (1 - theta_);
  const double S_n = storage_.Volume(level_);
  // With a share of 24 s, 2400 ft3 in the pool and 200 cfs, the flow is cut to 100 cfs.
  return share > 0 && Qb_ * share > S_n ? S_n / share : Qb_;
}

ReservoirBreachInflow::Solution ReservoirBreachInflow::Solve(double t_s, double dt_s,
                                                             double h0_ft) const {
  const BreachOpening o = OpeningAt(b_, t_s);
  const double S_n = storage_.Volume(level_);
  const double th = theta_;
  const double carried = (1 - th) * StartFlow(dt_s);
  auto residual = [&](double h, WeirFlow& w) {
    w = BreachWeirFlow(o, h, h0_ft);
    return storage_.Volume(h) - S_n + dt_s * (th * w.Q + carried);
  };
  Solution s;
  WeirFlow w;
  // The root lies between these: at the breach bottom the residual is at most zero because
  // StartFlow limits the carried volume, and at the old level it is at least zero.
  double lo = b_.BME, hi = level_;
  double h = hi;
  double f = residual(h, w);
  const double tolerance = 1e-12 * std::max(S_n, 1.0);
  for (int it = 0; it < 100 && std::fabs(f) > tolerance && hi - lo > 1e-10; ++it) {
    if (f > 0) {
      hi = h;
    } else {
      lo = h;
    }
    const double slope = storage_.Area(h) + dt_s * th * w.dQdh;
    double next = slope > 0 ? h - f / slope : 0.5 * (lo + hi);
    // A Newton step that leaves the bracket is replaced by bisection.
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    h = next;
    f = residual(h, w);
  }
  s.level = h;
  s.Qb = w.Q;
  // The pool answers a higher tailwater by falling more slowly.
  const double dfdh = storage_.Area(h) + dt_s * th * w.dQdh;
  // Implicit differentiation of the residual; an empty pool has no slope and gets 0.
  const double dhdh0 = dfdh > 0 ? -dt_s * th * w.dQdt / dfdh : 0.0;
  s.dQdh0 = w.dQdt + w.dQdh * dhdh0;
  return s;
}

// Leaves the stored level and flow alone, so it can be repeated with trial stages until Accept
// commits the step.
InflowValue ReservoirBreachInflow::At(double t_s, double dt_s, double h0_ft) {
  const Solution s = Solve(t_s, dt_s, h0_ft);
  return {s.Qb + base_, s.dQdh0};
}

void ReservoirBreachInflow::Accept(double t_s, double dt_s, double h0_ft) {
  const Solution s = Solve(t_s, dt_s, h0_ft);
  level_ = s.level;
  Qb_ = s.Qb;
}

}  // namespace flumex::dynamic
