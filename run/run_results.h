// The per-section results of one flood run and the point-of-interest data
// that the plot screens draw.
#pragma once

#include <cstdint>
#include <string>

#include "core/one_based.h"

namespace flumex {

struct RunResults {
  Array1<float, 50> D;     // river mile of each section
  Array1<float, 50> ELMX;  // ft-msl, maximum water-surface elevation
  Array1<float, 50> HBOT;  // ft-msl, invert elevation
  Array1<float, 50> QMX;   // cfs, maximum flow
  float HDE = 0;           // ft-msl, dam breach elevation
  float TWMXP = 0;         // ft, top width of the point-of-interest section at its maximum depth
  float TWFLP = 0;         // ft, top width of the point-of-interest section at its flood depth
  Array1<float, 50> FLD;   // ft, flood depth of each section
  Array1<float, 8> BS;     // ft, active top width of each level of the point-of-interest section
  Array1<float, 8> HS;     // ft, depth of each level above the invert, same section
  std::string dam_name;    // trailing blanks removed
  std::string poi_name;    // trailing blanks removed, "POINT OF INTEREST" when blank
  std::string river_name;  // trailing blanks removed
  Array1<float, 50> TFLD;  // hours, time of flooding
  Array1<float, 50> TDFL;  // hours, time of deflooding
  Array1<float, 50> TMXD;  // hours, time to maximum depth
  std::int32_t poi_index = 0;  // zero-based: NPOI - 1
  std::int32_t NS = 0;
  std::int32_t NCS = 0;
};

}  // namespace flumex
