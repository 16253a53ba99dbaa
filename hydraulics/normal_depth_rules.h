// The constants and notices of the normal-depth iteration, shared by the
// reference solve and the fast one.
#pragma once

#include <cstdint>
#include <string_view>

#include "dataset/dam_data_set.h"
#include "hydraulics/hydraulic_constants.h"
#include "hydraulics/section_tables.h"

namespace flumex::normal_depth_rules {

constexpr std::string_view kNewtonTrace =
    "3X,'I=',I2,3X,'LC=',I2,3X,'YN,Y=',2F10.2,5X,'Q,QN=',2F12.0";
constexpr std::string_view kNotConverged = "10X,'DEPTH DID NOT CONVERGE IN',I4,' ITERATIONS'";
constexpr std::string_view kBisectionNow =
    "3X,' USING NEWTON-SCHEME... BISECTION METHOD NOW BEING',' USED.'";
constexpr std::string_view kBisectionHeading =
    "' I  LC  YMAX   YMIN      Y       QN         Q   CMM         B'";
constexpr std::string_view kBisectionTrace = "I2,I3,3F7.2,2F10.0,F6.3,F12.1";

constexpr float kNewtonTol = 0.01f;       // ft, Newton settles when the step is this small
constexpr std::int32_t kNewtonLast = 15;  // corrections counted 0..15: 16 evaluations
constexpr std::int32_t kBisectLast = 30;  // halvings counted 0..30: 31 evaluations
constexpr float kNearBaseFlow = 1.0f;     // cfs, closeness to QO for bisection alone
constexpr float kBisectTolFine = 0.01f;   // percent of the flow, after Newton
constexpr float kBisectTolCoarse = 1.0f;  // percent of the flow, near QO

// Where the search for the normal depth of section I starts. YMIN is the
// section's lowest level; YMAX is the head on the dam above the bottom of
// section 1 (HH) at section 1, and further down HH added to the larger of HH
// and the section's highest level used.
struct DepthBracket {
  float YMAX;  // ft
  float YMIN;  // ft
  int NL;      // the highest level used, N held to 1 .. kMaxLevels
};

inline DepthBracket StartingBracket(const Hydraulics& h, std::int32_t I, std::int32_t N) {
  const float HH = h.depth.HDE - h.t.HBOT(1);
  const int NL = N < 1 ? 1 : (N > kMaxLevels ? kMaxLevels : N);
  float YMAX = h.ds.HS(NL, I);
  if (YMAX < HH) YMAX = HH;
  if (I > 1) {
    YMAX = HH + YMAX;
  } else {
    YMAX = HH;
  }
  return {YMAX, h.ds.HS(1, I), NL};
}

}  // namespace flumex::normal_depth_rules
