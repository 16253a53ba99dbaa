// What the dam-break routing judges at every cross section while the flood
// goes by (peaks, their times, the times the flood depth is crossed), the
// series kept for the hydrographs, and the result rows made from them. The
// same for every scheme.
#pragma once

#include <cstddef>
#include <vector>

#include "dynamic/channel.h"
#include "dynamic/dynamic_result.h"

namespace flumex::dynamic {

struct SectionTrack {
  int node = 0;           // channel node of the section
  double FLD = 0;         // ft, flood depth
  double offset = 0;      // ft, depth of the added base flow over that of QO
  bool judged = false;    // its flood depth lies above the depth of the starting flow
  bool above = false;     // judged depth at or above FLD now
  double last_depth = 0;  // judged depth at the last time
  double max_Q = -1e300, max_h = -1e300, t_max_h = 0, t_max_Q = 0;
  double t_flood = 0, t_deflood = 0;
  bool flooded = false;
  std::vector<double> Q, h;  // at every recorded time
};

class SectionTracks {
 public:
  // One track per cross section of the channel; start_h and start_Q hold the
  // stage and flow of every node at the start, offset_ft the depth of an
  // added base flow at every section (empty: none).
  SectionTracks(const DamDataSet& ds, const Channel& ch, const std::vector<double>& start_h,
                const std::vector<double>& start_Q, const std::vector<double>& offset_ft,
                double series_time_h);

  // The stage and flow of every section's node at time t_s, dt_s after the
  // last; false with the section at fault when one is not finite or below
  // its invert. series_time_h: the time the hydrographs show for it.
  struct Fault {
    int node = -1;
    bool finite = true;
  };
  Fault Record(const Channel& ch, double t_s, double dt_s, const std::vector<double>& h,
               const std::vector<double>& Q, double series_time_h);

  bool AnyFlooded() const;
  std::size_t size() const { return tracks_.size(); }
  const SectionTrack& operator[](std::size_t I) const { return tracks_[I]; }

  // The result rows and hydrographs (at most kReportPoints points, every
  // so many records), flows less the added base flow extra_cfs. Returns the
  // stride of the hydrograph points.
  std::size_t Fill(const Channel& ch, double extra_cfs, DynamicResult& r) const;

 private:
  std::vector<SectionTrack> tracks_;
  std::vector<double> times_h_;
};

}  // namespace flumex::dynamic
