// The constants and notices of the normal-depth iteration, shared by the
// reference solve and the fast one.
#pragma once

#include <cstdint>
#include <string_view>

namespace flumex::normal_depth_rules {

constexpr std::string_view kNewtonTrace =
    "3X,'I=',I2,3X,'LC=',I2,3X,'YN,Y=',2F10.2,5X,'Q,QN=',2F12.0";
constexpr std::string_view kNotConverged = "10X,'DEPTH DID NOT CONVERGE IN',I4,' ITERATIONS'";
constexpr std::string_view kBisectionNow =
    "3X,' USING NEWTON-SCHEME... BISECTION METHOD NOW BEING',' USED.'";
constexpr std::string_view kBisectionHeading =
    "' I  LC  YMAX   YMIN      Y       QN         Q   CMM         B'";
constexpr std::string_view kBisectionTrace = "I2,I3,3F7.2,2F10.0,F6.3,F12.1";

constexpr float kManningCoefUs = 1.486f;  // ft^(1/3)/s, Manning coefficient in feet units
constexpr float kNewtonTol = 0.01f;       // ft, Newton settles when the step is this small
constexpr std::int32_t kNewtonLast = 15;  // corrections counted 0..15: 16 evaluations
constexpr std::int32_t kBisectLast = 30;  // halvings counted 0..30: 31 evaluations
constexpr float kNearBaseFlow = 1.0f;     // cfs, closeness to QO for bisection alone
constexpr float kBisectTolFine = 0.01f;   // percent of the flow, after Newton
constexpr float kBisectTolCoarse = 1.0f;  // percent of the flow, near QO

}  // namespace flumex::normal_depth_rules
