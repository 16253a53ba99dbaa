// One time step of the one-dimensional Saint-Venant equations on a channel of
// nodes: the four-point implicit scheme (Preissmann 1961) solved by Newton
// iterations, each a double sweep over the 2 x 2 blocks of the reaches.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dynamic/channel.h"

namespace flumex::dynamic {

struct SchemeSettings {
  double theta = 0.6;                  // time weight of the spatial terms, 0.5..1
  bool partial_inertia = true;         // local partial inertia (Fread, Jin & Lewis 1996)
  double froude_exponent = 10.0;       // m of sigma = max(0, 1 - Fr^m)
  double least_depth_ft = 0.01;        // ft, depth below which no node falls
  int max_iterations = 30;             // Newton iterations of one step at most
  double depth_tolerance_ft = 1.0e-4;  // ft, largest stage correction of a converged step
};

// Stage and flow at every node at one time.
struct FlowState {
  std::vector<double> h;  // ft-msl, water surface
  std::vector<double> Q;  // cfs, flow
};

// Flow entering the first node at the end of a step, as a function of the
// stage there.
struct InflowValue {
  double Q = 0;     // cfs
  double dQdh = 0;  // cfs/ft
};

class InflowBoundary {
 public:
  virtual ~InflowBoundary() = default;
  // The inflow at time t_s (end of a step of dt_s) for stage h0_ft at the
  // first node; called during the iterations, changes nothing.
  virtual InflowValue At(double t_s, double dt_s, double h0_ft) = 0;
  // The step has been accepted with this stage at the first node.
  virtual void Accept(double t_s, double dt_s, double h0_ft) = 0;
};

// The downstream end: a Manning rating on a slope (normal depth), or a stage
// held fixed.
struct Outlet {
  enum class Kind { kManningRating, kFixedStage } kind = Kind::kManningRating;
  double slope = 0.001;  // ft/ft, friction slope of the rating
  double stage_ft = 0;   // ft-msl, for a fixed stage
};

struct StepOutcome {
  bool converged = false;
  int iterations = 0;
  int worst_node = 0;  // node of the largest correction, or of the fault
  std::string fault;   // why the step failed, empty when it converged
};

// Reusable work arrays of the step.
struct StepWork {
  std::vector<NodeProps> p_old, p_new;
  std::vector<double> sigma, E, F, dh, dQ;
  struct Elimination {
    double c = 0, d = 0, r = 0, p = 0;  // dh(i) = (r - c dh(i+1) - d dQ(i+1)) / p
  };
  std::vector<Elimination> back;
};

// Advances state from time level n (old) to n+1 over dt_s ending at t_s.
// On failure state keeps the last iterate; the caller restores the old state.
StepOutcome AdvanceStep(const Channel& ch, const SchemeSettings& s, const FlowState& old,
                        FlowState& state, double t_s, double dt_s, InflowBoundary& inflow,
                        const Outlet& outlet, StepWork& work);

// Inflow of a flow hydrograph (cfs at a time in seconds), whatever the stage.
class HydrographInflow : public InflowBoundary {
 public:
  explicit HydrographInflow(std::function<double(double)> flow) : flow_(std::move(flow)) {}
  InflowValue At(double t_s, double, double) override { return {flow_(t_s), 0.0}; }
  void Accept(double, double, double) override {}

 private:
  std::function<double(double)> flow_;
};

}  // namespace flumex::dynamic
