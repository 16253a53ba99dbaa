// The one-dimensional Saint-Venant equations in conservative form on natural
// sections, U = (At, Q): a Godunov-type finite-volume scheme with HLL fluxes
// (Harten, Lax & van Leer 1983; Toro 2001), the hydrostatic reconstruction of
// Audusse, Bouchut, Bristeau, Klein & Perthame (2004) generalised to sections
// of any width (the pressure of the banks balanced at every face as in
// Sanders 2001 and Catella, Paris & Solari 2008), MUSCL slopes with the
// minmod limiter, SSP Runge-Kutta 2 in time (Shu & Osher 1988), friction
// implicit per cell and a time step by the CFL condition.
#pragma once

#include <vector>

#include "dynamic/fv_section.h"

namespace flumex::dynamic {

// A breach in a dam standing at one interior face: a contraction too short
// for any cell, its flow that of the weir (Fread 1988) from the energy head
// of the cell upstream, drowned by the water surface of the cell downstream,
// in place of the Riemann flux; reversed when the water below stands higher.
struct FvBreachFace {
  std::size_t face = 0;  // the face it stands at; 0: no breach
  double bottom_ft = 0;  // ft-msl, breach bottom
  double width_ft = 0;   // ft, breach width
  double base_cfs = 0;   // cfs passing the dam beside the breach while water stands above it
};

// Cells along the valley, each prismatic with its own section and bed, and
// the section of every face (face i is the upstream face of cell i, face N the
// downstream end).
struct FvGrid {
  std::vector<double> x_ft;        // ft, where each cell's section and bed stand
  std::vector<double> up_ft;       // ft, from there to the cell's upstream face
  std::vector<double> down_ft;     // ft, from there to its downstream face
  std::vector<double> dx_ft;       // ft, cell lengths, up_ft + down_ft
  std::vector<double> z_ft;        // ft-msl, cell beds
  std::vector<SectionTable> cell;  // cell sections
  std::vector<SectionTable> face;  // face sections, one more than cells
  bool outlet_open = true;         // false: a wall at the downstream end
  double outlet_slope = 1.0e-3;    // ft/ft, friction slope of the Manning rating at an open end
  FvBreachFace breach;             // a breach at an interior face, if any
  std::size_t size() const { return x_ft.size(); }
};

struct FvSettings {
  double cfl = 0.45;           // Courant number of the step (at most 0.5 with MUSCL)
  double dry_depth_ft = 0.01;  // ft, depth below which a cell has no velocity
  bool second_order = true;    // MUSCL slopes; false: first order
};

// Total area and flow of every cell, and the volume of a level pool feeding
// the first face.
struct FvState {
  std::vector<double> At;  // ft2, total area (active and dead storage)
  std::vector<double> Q;   // cfs, flow
  double store_ft3 = 0;    // ft3, water held upstream of the first face
};

// Flow into the first cell over a stage, and how fast the pool feeding it
// changes.
struct FvInflowRate {
  double Q_cfs = 0;        // cfs into the first cell
  double store_ft3_s = 0;  // ft3/s, change of the pool's volume
};

class FvInflow {
 public:
  virtual ~FvInflow() = default;
  // At time t_s of a stage of dt_s with this pool volume and the first
  // cell's water surface; a pool never gives more than it holds over dt_s.
  virtual FvInflowRate Rate(double t_s, double dt_s, double store_ft3,
                            double tailwater_ft) const = 0;
};

// What one step moved.
struct FvStepFigures {
  double inflow_ft3 = 0;     // ft3 through the first face
  double outflow_ft3 = 0;    // ft3 through the last face
  double max_courant = 0;    // largest wave speed x dt / dx of the step's faces
  double stable_step_s = 0;  // s, the step those waves allow at the settings' Courant number
};

// Cell values of a state at one time.
struct FvCellValues {
  double depth_ft = 0;
  double surface_ft = 0;
  double velocity_fps = 0;
};

class FvSolver {
 public:
  FvSolver(FvGrid grid, FvSettings settings);

  const FvGrid& grid() const { return grid_; }
  const FvSettings& settings() const { return s_; }

  // The state of these depths above each cell's bed and these flows.
  FvState StateOfDepths(const std::vector<double>& depth_ft, const std::vector<double>& Q) const;
  FvCellValues Cell(const FvState& u, std::size_t i) const;
  // ft-msl, the water surface of cell i.
  double Surface(const FvState& u, std::size_t i) const {
    return grid_.z_ft[i] + grid_.cell[i].DepthOfArea(u.At[i]);
  }
  // ft3 held in the cells.
  double Volume(const FvState& u) const;

  // The largest step the CFL condition allows; infinite for still, dry cells.
  double StableStep(const FvState& u) const;

  // Advances u from t_s over dt_s (SSP-RK2), inflow at the first face (none:
  // a wall).
  FvStepFigures Advance(FvState& u, double t_s, double dt_s, const FvInflow* inflow);

  // cfs, the flow through each face over the last step (its stages' mean).
  const std::vector<double>& face_flow() const { return face_flow_; }

 private:
  struct Stage {
    double inflow_cfs = 0, outflow_cfs = 0, store_rate = 0, max_speed_ratio = 0;
  };
  // Rates of change of every cell in dAt_, dQ_ and the stage's boundary flows.
  Stage Rates(const FvState& u, double t_s, double dt_s, const FvInflow* inflow);
  // u_out = u_in + dt rates, friction implicit, then cells below the dry
  // depth stop.
  void Apply(const FvState& u_in, double dt_s, const Stage& st, FvState& u_out);

  FvGrid grid_;
  FvSettings s_;
  // Work arrays: cell values, face values of each cell (a: upstream face,
  // b: downstream face), face fluxes and rates.
  std::vector<double> y_, eta_, vel_, A_, fric_, n_;
  std::vector<double> ya_, yb_, ea_, eb_, ua_, ub_, I1a_, I1b_;
  std::vector<double> mass_, mom_, corr_up_, corr_down_;
  std::vector<double> dAt_, dQ_, Sc_, I1c_;
  std::vector<double> dry_At_;  // ft2, total area at the dry depth of each cell
  FvState u1_, u2_;
  std::vector<double> face_flow_;
};

}  // namespace flumex::dynamic
