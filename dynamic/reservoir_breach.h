// The reservoir behind the dam as a level pool draining through a breach that
// opens over the failure time, as the inflow of the valley's first node.
#pragma once

#include "core/units.h"
#include "dataset/dam_data_set.h"
#include "dynamic/saint_venant.h"

namespace flumex::dynamic {

struct BreachParameters {
  double HDE = 0;  // ft-msl, pool level and top of the breach when it starts
  double BME = 0;  // ft-msl, final elevation of the breach bottom
  double VOL = 0;  // acre-ft, reservoir volume above the breach bottom
  double SA = 0;   // acres, reservoir surface area at HDE
  double BW = 0;   // ft, final bottom width of the rectangular breach
  double TFM = 0;  // minutes, time for the breach to develop
};

// The breach of a data set (HDE, BME, VOL, SA, BW), opening over the given
// time in minutes.
BreachParameters DataSetBreach(const DamDataSet& ds, double opening_min);

// Prismatic storage consistent with VOL and SA: surface area SA (y / HD)^m at
// y above the breach bottom, m = SA HD / VOL - 1, at least 0.
class LevelPoolStorage {
 public:
  explicit LevelPoolStorage(const BreachParameters& b);
  double Volume(double level_ft) const;  // ft3 above the breach bottom
  double Area(double level_ft) const;    // ft2, surface area
  double exponent() const { return m_; }

 private:
  double BME_, HD_, SA_ft2_, m_;
};

// Breach opening at a time: the bottom falls linearly from HDE to BME and the
// width grows linearly to BW over TFM.
struct BreachOpening {
  double bottom_ft = 0;  // ft-msl
  double width_ft = 0;   // ft
};
BreachOpening OpeningAt(const BreachParameters& b, double t_s);

// Flow over the breach as a broad-crested weir, Q = 3.1 b H^1.5, reduced by
// the tailwater when it drowns the weir: ks = 1 - 27.8 (r - 0.67)^3 for
// r = (ht - hb) / (h - hb) above 0.67 (Fread 1988). With the derivatives by
// the pool level and by the tailwater.
struct WeirFlow {
  double Q = 0;     // cfs
  double dQdh = 0;  // cfs/ft of pool level
  double dQdt = 0;  // cfs/ft of tailwater level
};
WeirFlow BreachWeirFlow(const BreachOpening& o, double pool_ft, double tailwater_ft);

// The level pool with its breach; the flow into the valley is the breach flow
// plus a steady base flow that passes the dam untouched.
class ReservoirBreachInflow : public InflowBoundary {
 public:
  ReservoirBreachInflow(const BreachParameters& b, double base_flow_cfs, double theta);
  InflowValue At(double t_s, double dt_s, double h0_ft) override;
  void Accept(double t_s, double dt_s, double h0_ft) override;

  // cfs, the breach flow at the start of a step of dt_s as the step weighs
  // it: the flow of the last accepted time, cut so that its share of the
  // step, dt (1 - theta) Qb, never takes more water than the pool holds. The
  // valley's flow at the dam at the step's start is this plus the base flow,
  // so that the pool and the valley weigh the step alike.
  double StartFlow(double dt_s) const;

  double pool_ft() const { return level_; }
  double breach_flow_cfs() const { return Qb_; }
  double released_ft3() const { return storage_.Volume(b_.HDE) - storage_.Volume(level_); }
  const LevelPoolStorage& storage() const { return storage_; }

 private:
  struct Solution {
    double level = 0, Qb = 0, dQdh0 = 0;
  };
  // The pool level at the end of the step, S(h) - S_n + dt (theta Qb(h) +
  // (1 - theta) Qb_n) = 0 with the valley's time weight and Qb_n the start
  // flow, rising in h, solved by Newton inside a bracket. A pool that runs
  // dry within the step ends at the breach bottom with no flow.
  Solution Solve(double t_s, double dt_s, double h0_ft) const;

  BreachParameters b_;
  LevelPoolStorage storage_;
  double base_, theta_;
  double level_;   // ft-msl, pool level at the last accepted time
  double Qb_ = 0;  // cfs, breach flow then
};

}  // namespace flumex::dynamic
